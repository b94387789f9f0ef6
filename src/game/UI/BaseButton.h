#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {
class ScrollRect;
}

namespace Vorplex {

// A pointer-driven button: a press that is released on the button, without leaving it or dragging,
// is a click. Drags are handed on to a parent scroll view so lists of buttons still scroll.
class BaseButton : public Engine::Component, public Engine::PointerHandler {
public:
    BaseButton();

    Engine::Weak<Engine::ScrollRect> parentScrollRect;
    bool isInteractive = true;
    // A drag during the press cancels the click.
    bool dragCheck = true;

    Engine::Event<>& OnClickUp() { return onClicked; }
    Engine::Event<>& OnClickDown() { return onClickDown; }
    bool IsClicked() const { return isClicked; }
    void SetIsClicked(bool clicked) { isClicked = clicked; }
    void SetScrollRect(Engine::ScrollRect* scrollRect);

    std::uint32_t HandledPointerEvents() const override {
        return Engine::kPointerDown | Engine::kPointerUp | Engine::kPointerEnter | Engine::kPointerExit |
               Engine::kBeginDrag | Engine::kDrag | Engine::kEndDrag;
    }
    void OnPointerDown(const Engine::PointerEventData& e) override;
    void OnPointerUp(const Engine::PointerEventData& e) override;
    void OnPointerExit(const Engine::PointerEventData& e) override;
    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnEndDrag(const Engine::PointerEventData& e) override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    // Visual hooks.
    virtual void Down() = 0;
    virtual void Up() = 0;
    virtual void FailedUp() = 0;
    virtual void FailedInactiveUp() = 0;
    virtual void ToInteractive() = 0;
    virtual void ToNonInteractive() = 0;

    // Applies a changed isInteractive to the visuals.
    void Update() override;

    Engine::Event<> onClicked;
    Engine::Event<> onClickDown;
    bool isInteractiveChanged = true;
    bool isHovered = false;
    bool isDragged = false;
    bool isClicked = false;

private:
    Engine::ScrollRect* LiveScrollRect() const;
};

}  // namespace Vorplex

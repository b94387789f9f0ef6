#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
}  // namespace Engine

namespace Vorplex {

class IInputController;

// A hint that goes once the player has held the pointer down long enough, in all (the time held is
// added up over presses and never reset).
class TutorialViewHold : public Engine::Component {
    ENGINE_COMPONENT(TutorialViewHold)

    TutorialViewHold() { UseCallbacks(Engine::kUpdate); }

    Engine::Weak<Engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.2f;
    float holdDuration = 1.f;
    bool autoHide = false;
    float currentHoldDuration = 0.f;

    // Hides the hint at once when it hides by itself.
    void Construct(IInputController* inputController);
    void Show();
    void ShowNow();
    void Hide();
    void HideNow();
    bool IsHidden() const { return isHidden; }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    IInputController* inputController = nullptr;
    bool isHidden = false;
};

}  // namespace Vorplex

#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

// A screen of the game. Opening one window closes every other open one (through the class-wide OnOpen);
// a window's event wiring lives exactly while it is open, so buttons of a closing window are dead.
// Open and close animate alpha and scale on real time.
class UIWindow : public Engine::Component {
    ENGINE_COMPONENT(UIWindow)

    float animTime = 0.3f;
    bool closeOnStart = false;

    // Found on the window's own object when it is created.
    Engine::Weak<Engine::CanvasGroup> canvasGroup;
    Engine::Weak<Engine::RectTransform> baseRect;

    // Raised with the window that opens; every window listens.
    static Engine::Event<UIWindow*> OnOpen;

    // Open or opening.
    bool IsOpen() const { return isOpen; }

    virtual void OpenNow();
    virtual void OpenAnimated();
    virtual void CloseNow();
    virtual void CloseAnimated();

    // Animates from the current alpha and scale, replacing a running animation.
    void StartMenuAnimation(float endAlpha, const Engine::Vector3& endScale);
    void StopMenuAnimation();
    bool IsAnimating() const;

    void RemapReferences(const Engine::CloneMap& map) override;

    static constexpr float kClosedScale = 0.9f;

protected:
    // Hooks for the concrete windows.
    virtual void Open() {}
    virtual void Close() {}
    virtual void SignEvents() {}
    virtual void RemoveEvents() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine MenuAnimation(float endAlpha, Engine::Vector3 endScale);
    void SetAlpha(float alpha);
    float Alpha() const;

    bool isOpen = false;
    bool toldBeforeStart = false;
    Engine::RoutineHandle menuAnimation;
    Engine::EventToken onOpenToken = 0;
};

}  // namespace Vorplex

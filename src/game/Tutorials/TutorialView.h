#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
class Component;
class RectTransform;
}  // namespace Engine

namespace Vorplex {

class IInputController;

// The base of the finger hints: fades in and out, starts its motion whenever it becomes active and stops
// it whenever it becomes inactive. Each kind adds its own motion in Play. Every motion is tagged with the
// hint's own transform, so Stop ends them all and a new Play never piles onto an old one.
class TutorialView : public Engine::Component {
public:
    TutorialView() { UseCallbacks(Engine::kLateUpdate); }

    // The finger picture; its anchored position and scale are animated.
    Engine::Weak<Engine::RectTransform> finger;
    float duration = 1.f;
    float fadeDuration = 0.2f;
    bool autoPlay = true;
    // Hide when the player presses anywhere on the scene.
    bool autoClose = false;
    Engine::Weak<Engine::CanvasGroup> canvasGroup;

    bool IsPlaying() const { return isPlaying; }
    bool IsHidden() const { return isHidden; }

    void Show();
    void ShowNow();
    void Hide();
    void HideNow();

    virtual void Initialize();
    virtual void Play();
    virtual void Stop();

    void RemapReferences(const Engine::CloneMap& map) override;

    // Where a target shows on the screen, in window pixels from the bottom left: the centre of a
    // user-interface element, or the camera's view of a scene object. False when it cannot be seen.
    static bool ScreenPointOf(const Engine::Component& target, Engine::Vector2& screenPoint);
    // A screen point as an anchored position under `space`: an offset from the centre of its rectangle,
    // in its units.
    static Engine::Vector2 ToCanvasPoint(const Engine::RectTransform& space, Engine::Vector2 screenPoint);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The rectangle the finger moves in (the hint's own).
    Engine::RectTransform* Space() const;
    // The points' centres as anchored positions in the hint's rectangle, for the path hints.
    std::vector<Engine::Vector2> PathThrough(
        const std::vector<Engine::Weak<Engine::RectTransform>>& points) const;

    IInputController* inputController = nullptr;
    bool isPlaying = false;
    bool isHidden = false;
};

}  // namespace Vorplex

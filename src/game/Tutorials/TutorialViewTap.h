#pragma once

#include "Tutorials/TutorialView.h"

namespace Vorplex {

// A finger tapping on one spot, with a ring that pops while the finger is pressed down.
class TutorialViewTap : public TutorialView {
    ENGINE_COMPONENT(TutorialViewTap)

    Engine::Weak<Engine::RectTransform> clickSplash;
    float fingerScaleMultiplier = 0.8f;
    float circleScaleMultiplier = 1.f;

    // The hint moves onto that spot of the screen (window pixels from the bottom left).
    void SetPosition(Engine::Vector2 screenPoint);
    // Onto the centre of a user-interface element or the camera's view of a scene object.
    void SetPosition(const Engine::Component& target);

    void Initialize() override;
    void Play() override;
    void Stop() override;

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex

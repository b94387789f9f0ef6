#pragma once

#include "UI/Loader.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex {

// The full-screen curtain over the start-up: opaque at once, fading out when the game is ready.
class LoadingCurtain : public Engine::Component {
    ENGINE_COMPONENT(LoadingCurtain)

    Engine::CanvasGroup* canvasGroup = nullptr;
    Loader* loader = nullptr;
    float hideSeconds = 0.2f;

    void ShowNow();
    void Hide();

    void RemapReferences(const Engine::CloneMap& map) override;
};

}  // namespace Vorplex

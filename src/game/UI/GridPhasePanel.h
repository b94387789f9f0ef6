#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
}

namespace Vorplex {

class UIWindow;

// A panel of the grid phase that lives outside the windows (the shop): shown while the main menu or the
// settings window is the open window, faded out and deaf to touches while any other one is (the run's
// HUD, the result windows).
class GridPhasePanel : public Engine::Component {
    ENGINE_COMPONENT(GridPhasePanel)

    static constexpr float kFadeSeconds = 0.2f;

    GridPhasePanel() = default;
    GridPhasePanel(const GridPhasePanel& other) : Engine::Component(other), canvasGroup(other.canvasGroup) {}

    // Set in the scene: the group that fades the panel.
    Engine::Weak<Engine::CanvasGroup> canvasGroup;

    bool IsShown() const { return isShown; }
    void Show();
    void Hide();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UIWindow_OnOpen(UIWindow* window);
    void Fade(float alpha);

    Engine::EventToken onOpenToken = 0;
    bool isShown = true;
};

}  // namespace Vorplex

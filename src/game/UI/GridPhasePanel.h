#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
}

namespace Vorplex {

class UIWindow;

// A panel that lives outside the windows (the shop, the top bar): shown while one of the windows it
// shows with is the open window (by default the main menu and the settings window, the grid phase),
// faded out and deaf to touches while any other one is (the run's HUD, the result windows).
class GridPhasePanel : public Engine::Component {
    ENGINE_COMPONENT(GridPhasePanel)

    static constexpr float kFadeSeconds = 0.2f;

    GridPhasePanel() = default;
    GridPhasePanel(const GridPhasePanel& other)
        : Engine::Component(other),
          canvasGroup(other.canvasGroup),
          shownWith(other.shownWith),
          deactivateWhenHidden(other.deactivateWhenHidden) {}

    // Set in the scene: the group that fades the panel.
    Engine::Weak<Engine::CanvasGroup> canvasGroup;
    // Type names of the windows the panel shows with; one more window is one more name.
    std::vector<std::string> shownWith{"MainMenu", "SettingsWindow"};
    // Switched off once faded out, so a hidden panel costs nothing and is left out of the layout dump; it
    // still follows the windows while off.
    bool deactivateWhenHidden = false;

    bool IsShown() const { return isShown; }
    bool ShowsWith(const UIWindow& window) const;
    void Show();
    void Hide();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen();
    void StopListening();
    void UIWindow_OnOpen(UIWindow* window);
    void Fade(float alpha);

    Engine::EventToken onOpenToken = 0;
    bool isShown = true;
};

}  // namespace Vorplex

#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Engine {
struct GuiRect;
}  // namespace Engine

namespace Vorplex {

// The developer's overlay: a "DevMenu" button at the top right of the screen that shows and hides a box
// of named buttons. The game puts one in it, "Logs", which shows and hides the in-game log console. Drawn
// in the immediate-mode GUI's passes; it exists only in a game started with the developer tools.
class DeveloperMenu : public Engine::Component {
    ENGINE_COMPONENT(DeveloperMenu)

    bool isVisible = false;
    std::vector<std::pair<std::string, std::function<void()>>> buttons;

    void AddButton(std::string name, std::function<void()> code);

    // One pass of the GUI.
    void OnGUI();

    // Where the overlay puts things on a screen of that size (window pixels, origin top left).
    static Engine::GuiRect ToggleRect(int screenWidth);
    static Engine::GuiRect BoxRect(int screenWidth, int screenHeight);
    static Engine::GuiRect ButtonRect(int screenWidth, int screenHeight, std::size_t index, std::size_t count,
                                      std::size_t nameLength);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription<> guiPass;
};

}  // namespace Vorplex

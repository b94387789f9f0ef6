/*
 * Draws a toggle button and, while it is on, a box with one button per registered action. Each GUI
 * pass lays everything out again from the current screen size, so a resize needs no handling.
 * Drawing and click handling happen in the same calls, and the pass is listened to only between
 * OnEnable and OnDisable.
 */
#include "Utilities/DeveloperMenu.h"

#include "engine/input/Input.h"
#include "engine/platform/ImmediateGui.h"

namespace Vorplex {

namespace {
constexpr float kBoxHeight = 200.f;
}  // namespace

void DeveloperMenu::Start() {
    AddButton("Logs", [] { Engine::ImmediateGui::Current().ToggleLogConsole(); });
}

void DeveloperMenu::OnEnable() {
    guiPass.Listen(Engine::ImmediateGui::Current().OnGui, nullptr, [this] { OnGUI(); });
}

void DeveloperMenu::OnDisable() {
    guiPass.Stop();
}

void DeveloperMenu::AddButton(std::string name, std::function<void()> code) {
    buttons.emplace_back(std::move(name), std::move(code));
}

Engine::GuiRect DeveloperMenu::ToggleRect(int screenWidth) {
    return {static_cast<float>(screenWidth) - 100.f, 50.f, 100.f, 50.f};
}

// The box takes a third of the width, centred, and starts a tenth of the way down. On 1200 by 800
// that gives x 400, y 80, width 400 and height 200.
Engine::GuiRect DeveloperMenu::BoxRect(int screenWidth, int screenHeight) {
    const float a = static_cast<float>(screenWidth) - static_cast<float>(screenWidth) / 1.5f;
    const float b = a / 2.f;
    const int c = screenHeight / 10;
    const int m = screenWidth / 2;
    return {static_cast<float>(m) - b, static_cast<float>(c), a, kBoxHeight};
}

// Buttons share the fixed box height equally and are 10 units wide per character of the name. On
// 1200 by 800, index 1 of 2 with a 4-letter name gets x 580, y 230, width 40 and height 100. The
// count must not be zero; OnGUI calls this only from inside its loop, where it is at least 1.
Engine::GuiRect DeveloperMenu::ButtonRect(int screenWidth, int screenHeight, std::size_t index,
                                          std::size_t count, std::size_t nameLength) {
    const int c = screenHeight / 10;
    const int m = screenWidth / 2;
    const float width = 10.f * static_cast<float>(nameLength);
    const float height = kBoxHeight / static_cast<float>(count);
    return {static_cast<float>(m) - width / 2.f,
            static_cast<float>(c) + 50.f + static_cast<float>(index) * height, width, height};
}

void DeveloperMenu::OnGUI() {
    Engine::ImmediateGui& gui = Engine::ImmediateGui::Current();
    const Engine::Input& input = Engine::Input::State();
    const int w = input.ScreenWidth(), h = input.ScreenHeight();
    // Handled before the visibility check, so the toggle stays reachable while the box is hidden.
    if (gui.Button(ToggleRect(w), "DevMenu")) isVisible = !isVisible;
    if (!isVisible) return;
    const Engine::GuiRect box = BoxRect(w, h);
    gui.Box(box, "Developer Menu");
    gui.Label({box.x, box.y + 20.f, box.width, 20.f}, "DONT USE IF DONT KNOW!",
              Engine::GuiAlignment::UpperCenter);
    // An action may add buttons: walk by index over the count of this pass.
    const std::size_t n = buttons.size();
    for (std::size_t i = 0; i < n; ++i)
        if (gui.Button(ButtonRect(w, h, i, n, buttons[i].first.size()), buttons[i].first) &&
            buttons[i].second)
            buttons[i].second();
}

}  // namespace Vorplex

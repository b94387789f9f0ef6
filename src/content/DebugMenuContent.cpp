/*
 * Builds the developer tools as one object tree under a canvas of its own, with a frame-rate
 * label, a shaded screen and a panel of level and command buttons. The menu component sits on an
 * inactive child while its references are filled in, and that child is switched on at the end.
 * Nothing here handles a press: the buttons are only created, placed and stored in the menu's
 * fields. The two level button templates are shared by every tree built, while the rest is made
 * anew on each call.
 */
#include "DebugMenuContent.h"

#include <string>

#include "Services/DebugMenu/DebugMenu.h"
#include "UI/HyperCasualButton.h"
#include "UiStyle.h"
#include "Utilities/DeveloperMenu.h"
#include "engine/platform/FrameRateCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// Over the game's windows, the counters and the loading curtain.
constexpr int kSortingOrder = 100;
// Positions on the panel count from its centre, so it runs from y 750 down to -750. The title and
// close button sit at 680, and the lowest row ends at -525.
constexpr Vector2 kPanelSize{1000.f, 1500.f};
constexpr Vector2 kCommandSize{300.f, 110.f};
constexpr Vector2 kLevelButton{104.f, 104.f};

// A level button template: detached, so it is only ever copied.
std::unique_ptr<GameObject> LevelButtonTemplate(const char* name, const Engine::Color& color) {
    auto holder = GameObject::Create("Templates");
    holder->AddComponent<Engine::RectTransform>();
    AddButton(holder.get(), name, "0", color, kLevelButton, {}, 52.f);
    // The clone has no parent, so it outlives the holder, which is destroyed on return together
    // with the button first made in it.
    return holder->GetChild(0)->CloneTree();
}

}  // namespace

std::unique_ptr<GameObject> BuildDeveloperTools() {
    DefineShapes();
    auto root = GameObject::Create("DeveloperTools");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<Vorplex::DeveloperMenu>();

    GameObject* menuObject = AddStretched(root.get(), "DebugMenu")->gameObject();
    // Wired before it wakes.
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<Vorplex::DebugMenu>();

    // The frame-rate counter stays up while the panel is closed.
    Engine::Text* fps = AddLabel(menuObject, "FPSCounter", "FPS", 44.f, Palette::Red, {260.f, 60.f});
    Anchor(fps->rectTransform(), {0.f, 0.f}, {0.f, 0.f});
    fps->rectTransform()->anchoredPosition = {30.f, 30.f};
    // The label can stay up during play, so it must not catch presses meant for what lies under
    // it.
    fps->raycastTarget = false;
    fps->gameObject()->AddComponent<Engine::FrameRateCounter>()->text = fps;
    menu->FPSCounter = fps->gameObject();

    GameObject* content = AddStretched(menuObject, "Content")->gameObject();
    content->AddComponent<Engine::Image>()->color = Palette::Shade;
    menu->content = content;
    GameObject* panel = AddImage(content, "Panel", "Panel", Palette::Panel, kPanelSize)->gameObject();
    AddLabel(panel, "Title", "Debug", 64.f, Palette::Ink, {600.f, 90.f}, {0.f, 680.f});
    menu->closeButton =
        AddButton(panel, "CloseButton", "X", Palette::Red, {110.f, 110.f}, {420.f, 680.f}, 60.f);

    AddLabel(panel, "LevelsTitle", "Levels (starting, then random)", 40.f, Palette::InkSoft, {900.f, 60.f},
             {0.f, 590.f});
    // Eight buttons of 104 and seven gaps of 8 make the width of 888, matching the 112 column step
    // set below. Two rows at the 116 step take 220 of the 260 height.
    Engine::RectTransform* levels =
        AddRect(panel, "LevelButtons", {8.f * kLevelButton.x + 56.f, 260.f}, {0.f, 420.f});
    menu->levelButtonsContainer = levels;
    menu->levelButtonColumns = 8;
    menu->levelButtonCell = {kLevelButton.x + 8.f, kLevelButton.y + 12.f};
    // Static, because the menu only refers to the templates and needs them after this function
    // returns. They are built on the first call and reused later.
    static const std::unique_ptr<GameObject> levelTemplate =
        LevelButtonTemplate("LevelButton", Palette::Blue);
    static const std::unique_ptr<GameObject> randomTemplate =
        LevelButtonTemplate("RandomLevelButton", Palette::Orange);
    menu->levelButtonPrefab = levelTemplate->GetComponent<Vorplex::HyperCasualButton>();
    menu->levelRandomButtonPrefab = randomTemplate->GetComponent<Vorplex::HyperCasualButton>();

    // Two columns of commands.
    struct Command {
        const char* name;
        const char* label;
        // The address of the menu field that receives the button, so one loop can fill them all.
        Engine::Weak<Vorplex::HyperCasualButton>* field;
        Engine::Color color;
    };
    const Command commands[] = {
        {"NextLevelButton", "NEXT", &menu->nextLevelButton, Palette::Blue},
        {"RestartLevelButton", "RESTART", &menu->restartLevelButton, Palette::Blue},
        {"CompleteLevelButton", "WIN", &menu->completeLevelButton, Palette::Green},
        {"LoseLevelButton", "LOSE", &menu->loseLevelButton, Palette::Red},
        {"AddGoldButton", "+5000 GOLD", &menu->addGoldButton, Palette::Gold},
        {"ClearGoldButton", "NO GOLD", &menu->clearGoldButton, Palette::Inactive},
        {"AddGemsButton", "+5000 GEMS", &menu->addGemsButton, Palette::Pink},
        {"ClearGemsButton", "NO GEMS", &menu->clearGemsButton, Palette::Inactive},
    };
    // The bound must match the table's length, and the 4 rows counted in `lowest` must follow it.
    for (int i = 0; i < 8; ++i) {
        const float x = (i % 2 == 0 ? -1.f : 1.f) * (kCommandSize.x * 0.5f + 20.f);
        // Halving the index gives the row: entries 0 and 1 sit at y 180, 2 and 3 at 50, and the
        // last pair at -210. The columns are at x -170 and 170, which leaves 40 between them.
        const float y = 180.f - static_cast<float>(i / 2) * (kCommandSize.y + 20.f);
        *commands[i].field = AddButton(panel, commands[i].name, commands[i].label, commands[i].color,
                                       kCommandSize, {x, y}, 42.f);
    }
    const float lowest = 180.f - 4.f * (kCommandSize.y + 20.f);
    menu->clearSavesButton = AddButton(panel, "ClearSavesButton", "CLEAR SAVES", Palette::Red,
                                       {620.f, kCommandSize.y}, {0.f, lowest}, 42.f);
    // Same place and size as the button before it, so showing one in place of the other reads as a
    // single button changing its label. The frame-rate pair below is stacked the same way.
    menu->clearSavesDoneButton = AddButton(panel, "ClearSavesDoneButton", "SAVES CLEARED", Palette::Inactive,
                                           {620.f, kCommandSize.y}, {0.f, lowest}, 42.f);
    const float fpsRow = lowest - kCommandSize.y - 20.f;
    menu->showFPSButton = AddButton(panel, "ShowFPSButton", "SHOW FPS", Palette::Blue,
                                    {620.f, kCommandSize.y}, {0.f, fpsRow}, 42.f);
    menu->hideFPSButton = AddButton(panel, "HideFPSButton", "HIDE FPS", Palette::InkSoft,
                                    {620.f, kCommandSize.y}, {0.f, fpsRow}, 42.f);
    menuObject->SetActive(true);
    return root;
}

}  // namespace Content

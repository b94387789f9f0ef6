/*
 * Runs a hidden panel whose buttons drive the game's services directly. Start fetches the services
 * and passes them to Construct, which hides the panel and builds the level buttons. OnEnable ties
 * the fixed buttons to their commands, while Update checks each frame for the opening gesture or
 * keys. Commands that pick a level spawn it first and then enter the assembling state; currency
 * commands change the amount and then copy it into the progress record.
 */
#include "Services/DebugMenu/DebugMenu.h"

#include <string>

#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Infrastructure/States/LevelCompletedState.h"
#include "Infrastructure/States/LevelFailedState.h"
#include "Infrastructure/States/RobotAssemblingState.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "UI/HyperCasualButton.h"
#include "engine/input/Input.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorplex {

void DebugMenu::Start() {
    ServicesLocator* s = ServicesLocator::Instance();
    // Without a locator Construct does not run, so no level buttons are made and the content keeps
    // the active state it had.
    if (!s) return;
    Construct(s->GetService<GameStateMachine>(), s->GetService<ILevelsGenerator>(),
              s->GetService<ICurrencyController>(), s->GetService<ISaveLoadManager>());
}

void DebugMenu::Construct(GameStateMachine* gameStateMachine_, ILevelsGenerator* levelsGenerator_,
                          ICurrencyController* currencyController_, ISaveLoadManager* saveLoadManager_) {
    gameStateMachine = gameStateMachine_;
    levelsGenerator = levelsGenerator_;
    currencyController = currencyController_;
    saveLoadManager = saveLoadManager_;
    Initialize();
}

void DebugMenu::Initialize() {
    // Hidden directly and not through Close, which returns early because isOpen is still false at
    // this point.
    if (Engine::GameObject* c = content.Get()) c->SetActive(false);
    if (HyperCasualButton* done = clearSavesDoneButton.Get()) done->gameObject()->SetActive(false);
    GenerateLevelButtons();
    HideFPS();
}

void DebugMenu::Wire(HyperCasualButton* button, void (DebugMenu::*command)()) {
    // A button that is not set in the scene is skipped, and its command simply has no button.
    if (!button) return;
    listeners.emplace_back().Listen(button->OnClickUp(), button, [this, command] { (this->*command)(); });
}

void DebugMenu::OnEnable() {
    // Starting from an empty list keeps one listener per button, so a click cannot run its command
    // twice.
    listeners.clear();
    Wire(closeButton.Get(), &DebugMenu::Close);
    Wire(nextLevelButton.Get(), &DebugMenu::ChooseNextLevel);
    Wire(restartLevelButton.Get(), &DebugMenu::RestartLevel);
    Wire(completeLevelButton.Get(), &DebugMenu::CompleteLevel);
    Wire(loseLevelButton.Get(), &DebugMenu::LoseLevel);
    Wire(addGoldButton.Get(), &DebugMenu::AddGold);
    Wire(clearGoldButton.Get(), &DebugMenu::ClearGold);
    Wire(addGemsButton.Get(), &DebugMenu::AddGems);
    Wire(clearGemsButton.Get(), &DebugMenu::ClearGems);
    Wire(clearSavesButton.Get(), &DebugMenu::ClearSaves);
    Wire(showFPSButton.Get(), &DebugMenu::ShowFPS);
    Wire(hideFPSButton.Get(), &DebugMenu::HideFPS);
}

void DebugMenu::OnDisable() {
    // The level buttons' listeners stay, because they are made in GenerateLevelButtons and
    // OnEnable would not bring them back.
    listeners.clear();
}

void DebugMenu::Update() {
    DetectOpenCombination();
}

bool DebugMenu::IsOpenCombination() {
    const Engine::Input& input = Engine::Input::State();
    const float w = static_cast<float>(input.ScreenWidth()), h = static_cast<float>(input.ScreenHeight());
    // Exactly three touches count as the gesture; with two or four the keys decide.
    if (input.TouchCount() == 3) {
        // Origin at the bottom left, y upwards.
        bool topLeft = false, topRight = false, bottomLeft = false;
        for (int i = 0; i < 3; ++i) {
            const Engine::Vector2 p = input.GetTouch(i).position;
            // On a 1000 x 2000 screen, left is x below 150, right is x from 850, top is y from
            // 1700 and bottom is y below 300.
            const bool left = p.x >= 0.f && p.x < kCorner * w;
            const bool right = p.x >= w - kCorner * w && p.x < w;
            const bool top = p.y >= h - kCorner * h && p.y < h;
            const bool bottom = p.y >= 0.f && p.y < kCorner * h;
            // The flags add up over the touches, so the order of the fingers does not matter. The
            // corners do not overlap, so three flags from three touches mean one finger in each
            // corner.
            topLeft = topLeft || (left && top);
            topRight = topRight || (right && top);
            bottomLeft = bottomLeft || (left && bottom);
        }
        // With three fingers down the keys are not looked at.
        return topLeft && topRight && bottomLeft;
    }
    return input.GetKey("q") && input.GetKey("f") && input.GetKey("j");
}

void DebugMenu::DetectOpenCombination() {
    if (IsOpenCombination()) Open();
}

void DebugMenu::Open() {
    // Keys held down ask for the panel again on each frame, and this makes the repeats do nothing.
    if (isOpen) return;
    isOpen = true;
    if (Engine::GameObject* c = content.Get()) c->SetActive(true);
}

void DebugMenu::Close() {
    if (!isOpen) return;
    isOpen = false;
    if (Engine::GameObject* c = content.Get()) c->SetActive(false);
}

// The index gives the label, counted from 1, and the slot gives the place in the grid. They differ
// for random levels, which are numbered afresh but placed below the starting levels. Returns null
// when no button could be made.
HyperCasualButton* DebugMenu::AddLevelButton(const HyperCasualButton* prefab, int index, int slot) {
    Engine::RectTransform* container = levelButtonsContainer.Get();
    if (!prefab || !container) return nullptr;
    HyperCasualButton* button = Engine::Instantiate(*prefab, container->transform());
    if (!button) return nullptr;
    if (Engine::Text* text = button->Text())
        text->text = Engine::FormatText("{0}", {std::to_string(index + 1)});
    if (auto* rect = button->gameObject()->GetComponent<Engine::RectTransform>()) {
        // Row by row from the container's top left.
        rect->anchorMin = rect->anchorMax = {0.f, 1.f};
        rect->pivot = {0.f, 1.f};
        // A column count of zero or less would break the division below, so it counts as one.
        const int columns = levelButtonColumns > 0 ? levelButtonColumns : 1;
        // With 8 columns and 120-unit cells, slot 10 is column 2 of row 1, at (240, -120). The y
        // is negative because rows run down from the top anchor.
        rect->anchoredPosition = {levelButtonCell.x * static_cast<float>(slot % columns),
                                  -levelButtonCell.y * static_cast<float>(slot / columns)};
    }
    return button;
}

void DebugMenu::GenerateLevelButtons() {
    Engine::RectTransform* container = levelButtonsContainer.Get();
    if (!container || !levelsGenerator) return;
    Engine::GameObject* parent = container->gameObject();
    // Going from the last child to the first keeps the remaining indices valid even if a child
    // leaves its parent as it is destroyed. The test comes before the decrement takes effect, so
    // the unsigned counter ends cleanly at zero children.
    for (std::size_t i = parent->childCount(); i-- > 0;) Engine::Destroy(parent->GetChild(i));
    // These listeners belonged to the buttons just removed.
    levelListeners.clear();
    int slot = 0;
    // The slot advances even when no button was made, which leaves a gap and keeps the others in
    // place.
    for (int i = 0; i < levelsGenerator->StartingLevelPrefabsCount(); ++i, ++slot)
        if (HyperCasualButton* b = AddLevelButton(levelButtonPrefab, i, slot))
            levelListeners.emplace_back().Listen(b->OnClickUp(), b, [this, i] {
                // The index is captured by value, so each button keeps its own level after the
                // loop has moved on.
                levelsGenerator->SpawnStartingLevel(i);
                gameStateMachine->Enter<RobotAssemblingState>();
            });
    // The random levels start on a row of their own.
    const int columns = levelButtonColumns > 0 ? levelButtonColumns : 1;
    // Rounds up to a full row: with 8 columns, slot 5 becomes 8, while 0 and 8 stay as they are.
    slot = (slot + columns - 1) / columns * columns;
    for (int r = 0; r < levelsGenerator->RandomLevelPrefabsCount(); ++r, ++slot)
        if (HyperCasualButton* b = AddLevelButton(levelRandomButtonPrefab, r, slot))
            levelListeners.emplace_back().Listen(b->OnClickUp(), b, [this, r] {
                levelsGenerator->SpawnRandomLevel(r);
                gameStateMachine->Enter<RobotAssemblingState>();
            });
}

void DebugMenu::ChooseNextLevel() {
    levelsGenerator->SpawnNextLevel();
    gameStateMachine->Enter<RobotAssemblingState>();
}

void DebugMenu::RestartLevel() {
    // Enters the state without spawning a level, unlike ChooseNextLevel.
    gameStateMachine->Enter<RobotAssemblingState>();
}

void DebugMenu::CompleteLevel() {
    gameStateMachine->Enter<LevelCompletedState>();
}

void DebugMenu::LoseLevel() {
    gameStateMachine->Enter<LevelFailedState>();
}

void DebugMenu::AddGold() {
    currencyController->Gold().Add(kCurrencyStep);
    currencyController->SaveGold();
}

void DebugMenu::ClearGold() {
    currencyController->ResetGold();
    currencyController->SaveGold();
}

void DebugMenu::AddGems() {
    currencyController->Gems().Add(kCurrencyStep);
    currencyController->SaveGems();
}

void DebugMenu::ClearGems() {
    currencyController->ResetGems();
    currencyController->SaveGems();
}

void DebugMenu::ClearSaves() {
    saveLoadManager->ClearAllSaves();
    // The done button takes the clear button's place as the sign that the command ran.
    if (HyperCasualButton* b = clearSavesButton.Get()) b->gameObject()->SetActive(false);
    if (HyperCasualButton* b = clearSavesDoneButton.Get()) b->gameObject()->SetActive(true);
}

void DebugMenu::ShowFPS() {
    if (HyperCasualButton* b = showFPSButton.Get()) b->gameObject()->SetActive(false);
    if (HyperCasualButton* b = hideFPSButton.Get()) b->gameObject()->SetActive(true);
    if (Engine::GameObject* counter = FPSCounter.Get()) counter->SetActive(true);
}

// Mirror of ShowFPS: only one of the two buttons is active at a time. Initialize calls it to set
// the starting state, with the counter off.
void DebugMenu::HideFPS() {
    if (HyperCasualButton* b = showFPSButton.Get()) b->gameObject()->SetActive(true);
    if (HyperCasualButton* b = hideFPSButton.Get()) b->gameObject()->SetActive(false);
    if (Engine::GameObject* counter = FPSCounter.Get()) counter->SetActive(false);
}

// Points a cloned menu at its own copies of these objects. The two level button prefabs are left
// out because they are templates outside the cloned hierarchy.
void DebugMenu::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(closeButton);
    map.Remap(content);
    map.Remap(levelButtonsContainer);
    for (auto* b : {&nextLevelButton, &restartLevelButton, &completeLevelButton, &loseLevelButton,
                    &addGoldButton, &clearGoldButton, &addGemsButton, &clearGemsButton, &clearSavesButton,
                    &clearSavesDoneButton, &showFPSButton, &hideFPSButton})
        map.Remap(*b);
    map.Remap(FPSCounter);
}

}  // namespace Vorplex

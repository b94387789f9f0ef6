#pragma once

#include <list>

#include "engine/core/Subscription.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Vorplex {

class GameStateMachine;
class HyperCasualButton;
class ICurrencyController;
class ILevelsGenerator;
class ISaveLoadManager;

// The testers' hidden panel: closed at start, opened by three fingers on three corners of the screen
// (top left, top right, bottom left) or by Q, F and J held together. It jumps to any level, moves the
// game between its states, adds or clears currencies, clears every save and shows a frame-rate counter.
// The panel stays open after a command; only its close button closes it. It exists only in a game
// started with the developer tools.
class DebugMenu : public Engine::Component {
    ENGINE_COMPONENT(DebugMenu)

    DebugMenu() { UseCallbacks(Engine::kUpdate); }

    // The share of the screen's width and height that makes a corner.
    static constexpr float kCorner = 0.15f;
    static constexpr std::uint64_t kCurrencyStep = 5000;

    Engine::Weak<HyperCasualButton> closeButton;
    // Active exactly while the panel is open.
    Engine::Weak<Engine::GameObject> content;
    Engine::Weak<Engine::RectTransform> levelButtonsContainer;
    // Templates (detached objects) of the level buttons.
    const HyperCasualButton* levelButtonPrefab = nullptr;
    const HyperCasualButton* levelRandomButtonPrefab = nullptr;
    Engine::Weak<HyperCasualButton> nextLevelButton;
    Engine::Weak<HyperCasualButton> restartLevelButton;
    Engine::Weak<HyperCasualButton> completeLevelButton;
    Engine::Weak<HyperCasualButton> loseLevelButton;
    Engine::Weak<HyperCasualButton> addGoldButton;
    Engine::Weak<HyperCasualButton> clearGoldButton;
    Engine::Weak<HyperCasualButton> addGemsButton;
    Engine::Weak<HyperCasualButton> clearGemsButton;
    Engine::Weak<HyperCasualButton> clearSavesButton;
    Engine::Weak<HyperCasualButton> clearSavesDoneButton;
    Engine::Weak<HyperCasualButton> showFPSButton;
    Engine::Weak<HyperCasualButton> hideFPSButton;
    Engine::Weak<Engine::GameObject> FPSCounter;
    // The level buttons' grid inside the container, in its units: columns, and each cell's size.
    int levelButtonColumns = 8;
    Engine::Vector2 levelButtonCell{120.f, 120.f};

    void Construct(GameStateMachine* gameStateMachine, ILevelsGenerator* levelsGenerator,
                   ICurrencyController* currencyController, ISaveLoadManager* saveLoadManager);
    void Initialize();
    void Open();
    void Close();
    bool IsOpen() const { return isOpen; }
    void GenerateLevelButtons();

    void ChooseNextLevel();
    void RestartLevel();
    void CompleteLevel();
    void LoseLevel();
    void AddGold();
    void ClearGold();
    void AddGems();
    void ClearGems();
    void ClearSaves();
    void ShowFPS();
    void HideFPS();

    // Whether this frame's touches or keys ask for the panel (the gesture, else the chord).
    static bool IsOpenCombination();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DetectOpenCombination();
    void Wire(HyperCasualButton* button, void (DebugMenu::*command)());
    HyperCasualButton* AddLevelButton(const HyperCasualButton* prefab, int index, int slot);

    GameStateMachine* gameStateMachine = nullptr;
    ILevelsGenerator* levelsGenerator = nullptr;
    ICurrencyController* currencyController = nullptr;
    ISaveLoadManager* saveLoadManager = nullptr;
    bool isOpen = false;
    // A list, so listeners never move once they listen.
    std::list<Engine::Subscription<>> listeners;
    std::list<Engine::Subscription<>> levelListeners;
};

}  // namespace Vorplex

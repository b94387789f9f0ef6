#pragma once

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/TutorialManager/ITutorialManager.h"
#include "Shop/ShopItemData.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

namespace Vorplex::Grid {
class Cell;
class CellItem;
}  // namespace Vorplex::Grid

namespace Vorplex {

class IUIFactory;
class ICoroutineRunner;
class ILevelsGenerator;
class AssemblingSystemAdapter;
class ITimeController;
class TutorialViewVideo;

// The first-level tutorials: building the first robot step by step (drag a body, open the heads tab,
// drag a head, open the legs tab, drag two legs, press Start), then a clip on turning the robot back
// shortly after the first launch and a clip on the head once only the body is left, each with the game
// paused until the player closes it. Each runs as a routine on the long-lived coroutine runner, so it
// keeps running across state changes; starting one again begins it from its first step. Only the
// building tutorial's completion is stored.
class TutorialManager : public ITutorialManager {
public:
    using Type = Vorplex::Shop::ShopItemData::Type;

    TutorialManager(IUIFactory* uiFactory, ICoroutineRunner* coroutineRunner,
                    ILevelsGenerator* levelsGenerator, IPlayerProgressManager* playerProgressManager,
                    AssemblingSystemAdapter* assemblingSystemAdapter, ITimeController* timeController)
        : uiFactory(uiFactory),
          coroutineRunner(coroutineRunner),
          levelsGenerator(levelsGenerator),
          playerProgressManager(playerProgressManager),
          assemblingSystemAdapter(assemblingSystemAdapter),
          timeController(timeController) {}

    // Seconds of game time between the launch and the spin hint.
    static constexpr double kSpinHintDelay = 0.7;
    // Seconds of game time after a tab step, before the next step.
    static constexpr double kAfterTabDelay = 0.3;

    bool IsAssemblingTutorialCompleted() const override { return isAssemblingTutorialCompleted; }
    bool IsSpinTutorialCompleted() const { return isSpinTutorialCompleted; }
    bool IsHeadTutorialCompleted() const { return isHeadTutorialCompleted; }

    void TryToStartAssemblingTutorial() override;
    void TryToStartSpinTutorial() override;
    void TryToStartHeadTutorial() override;
    // Stopping leaves what the routine has shown in place.
    void StopAssemblingTutorial();
    void StopSpinTutorial();
    void StopHeadTutorial();

    void Load() override {
        isAssemblingTutorialCompleted = playerProgressManager->GetPlayerProgress().IsTutorialCompleted;
    }
    void Save() override {
        playerProgressManager->GetPlayerProgress().IsTutorialCompleted = isAssemblingTutorialCompleted;
    }

private:
    bool OnFirstLevel() const;
    Engine::Routine AssemblingTutorial();
    Engine::Routine SpinTutorial();
    Engine::Routine HeadTutorial();
    static bool IsOfType(const Vorplex::Grid::CellItem* item, Type type);

    IUIFactory* uiFactory;
    ICoroutineRunner* coroutineRunner;
    ILevelsGenerator* levelsGenerator;
    IPlayerProgressManager* playerProgressManager;
    AssemblingSystemAdapter* assemblingSystemAdapter;
    ITimeController* timeController;

    Engine::RoutineHandle assemblingTutorial;
    Engine::RoutineHandle spinTutorial;
    Engine::RoutineHandle headTutorial;
    bool isAssemblingTutorialCompleted = false;
    bool isSpinTutorialCompleted = false;
    bool isHeadTutorialCompleted = false;

    // The flags the steps wait for; the listeners that set them are replaced, never doubled, when a
    // tutorial starts again.
    bool isItemPlaced = false;
    bool isItemAttached = false;
    bool isMenuSelected = false;
    bool isStartButtonClicked = false;
    Engine::Subscription<Vorplex::Grid::CellItem*, Vorplex::Grid::Cell*, bool> droppedListener;
    Engine::Subscription<Vorplex::Grid::CellItem*, Vorplex::Grid::Cell*> attachedListener;
    Engine::Subscription<int> menuListener;
    Engine::Subscription<> startListener;
};

}  // namespace Vorplex

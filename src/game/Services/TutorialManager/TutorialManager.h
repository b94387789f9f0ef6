#pragma once

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/TutorialManager/ITutorialManager.h"

namespace Vorplex {

class IUIFactory;
class ICoroutineRunner;
class ILevelsGenerator;
class AssemblingSystemAdapter;
class ITimeController;

// The first-level tutorials. What is here is the stored flag; the tutorials themselves come with the
// tutorial work, so starting any of them shows nothing yet.
class TutorialManager : public ITutorialManager {
public:
    TutorialManager(IUIFactory* uiFactory, ICoroutineRunner* coroutineRunner,
                    ILevelsGenerator* levelsGenerator, IPlayerProgressManager* playerProgressManager,
                    AssemblingSystemAdapter* assemblingSystemAdapter, ITimeController* timeController)
        : uiFactory(uiFactory),
          coroutineRunner(coroutineRunner),
          levelsGenerator(levelsGenerator),
          playerProgressManager(playerProgressManager),
          assemblingSystemAdapter(assemblingSystemAdapter),
          timeController(timeController) {}

    bool IsAssemblingTutorialCompleted() const override { return isAssemblingTutorialCompleted; }
    void TryToStartAssemblingTutorial() override {}
    void TryToStartSpinTutorial() override {}
    void TryToStartHeadTutorial() override {}
    void Load() override {
        isAssemblingTutorialCompleted = playerProgressManager->GetPlayerProgress().IsTutorialCompleted;
    }
    void Save() override {
        playerProgressManager->GetPlayerProgress().IsTutorialCompleted = isAssemblingTutorialCompleted;
    }

private:
    IUIFactory* uiFactory;
    ICoroutineRunner* coroutineRunner;
    ILevelsGenerator* levelsGenerator;
    IPlayerProgressManager* playerProgressManager;
    AssemblingSystemAdapter* assemblingSystemAdapter;
    ITimeController* timeController;
    bool isAssemblingTutorialCompleted = false;
};

}  // namespace Vorplex

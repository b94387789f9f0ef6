#pragma once

#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// The save file's front for the progress record and the record flag; saves every saveable service
// whenever the app loses focus, except while the game is still starting.
class SaveLoadManager : public Engine::Component, public ISaveLoadManager {
    ENGINE_COMPONENT(SaveLoadManager)

    SaveLoadManager() { UseCallbacks(Engine::kFocus); }

    void Construct(GameStateMachine* gameStateMachine, ServicesLocator* servicesLocator,
                   IPlayerProgressManager* playerProgressManager) override;
    void ClearAllSaves() override;

protected:
    Engine::SaveFile& Store() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    GameStateMachine* gameStateMachine = nullptr;
    ServicesLocator* servicesLocator = nullptr;
    IPlayerProgressManager* playerProgressManager = nullptr;
};

}  // namespace Vorplex

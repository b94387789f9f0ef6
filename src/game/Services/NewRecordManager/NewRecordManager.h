#pragma once

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class IPlayerProgressManager;
class IEffectsFactory;

// Places and stores the best-distance flag. The stored position and when it moves are here; the flag
// object itself (its model, pop-up and fireworks) comes with the effects, so ShowFlag places nothing yet.
class NewRecordManager : public Engine::Component, public IService, public ISaveable {
    ENGINE_COMPONENT(NewRecordManager)

    static constexpr const char* FlagPositionKey = "currentFlagPositionX";

    void Construct(IPlayerProgressManager* playerProgressManager_, IEffectsFactory* effectsFactory_,
                   ISaveLoadManager* saveLoadManager_) {
        playerProgressManager = playerProgressManager_;
        effectsFactory = effectsFactory_;
        saveLoadManager = saveLoadManager_;
    }
    void Load() override { currentFlagPositionX = saveLoadManager->Load<float>(FlagPositionKey, 0.f); }
    void Save() override { saveLoadManager->Save<float>(FlagPositionKey, currentFlagPositionX); }
    // World x of the flag; 0 or less means there is no flag to show.
    float CurrentFlagPositionX() const { return currentFlagPositionX; }
    void Clear() { currentFlagPositionX = 0.f; }
    // Shows the flag at the stored position, when there is one.
    void ShowFlag() {}
    // While this run holds the best distance, a point farther along x moves the flag there.
    void TryToShowFlagAt(float positionX);

private:
    IPlayerProgressManager* playerProgressManager = nullptr;
    IEffectsFactory* effectsFactory = nullptr;
    ISaveLoadManager* saveLoadManager = nullptr;
    float currentFlagPositionX = 0.f;
};

}  // namespace Vorplex

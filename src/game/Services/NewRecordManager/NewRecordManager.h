#pragma once

#include <array>
#include <string_view>

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"
#include "Services/SaveLoadManager/ISaveLoadManager.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex {

class IPlayerProgressManager;
class IEffectsFactory;
class NewRecordFlag;

// Places and stores the best-distance flag: it pops up where a record-holding run was last hit, shows the
// best distance and sets off fireworks above it; its x is kept for the next run.
class NewRecordManager : public Engine::Component, public IService, public ISaveable {
    ENGINE_COMPONENT(NewRecordManager)

    static constexpr const char* FlagPositionKey = "currentFlagPositionX";
    static constexpr const char* GroundTag = "Ground";
    // The ray that finds the ground under the flag starts this high and this far behind the road.
    static constexpr float RayStartY = 32.f;
    static constexpr float RayStartZ = 12.f;
    // The fireworks go off this far above the flag.
    static constexpr float FireworksHeight = 20.f;

    // The flag to make on first show, set in the scene.
    const NewRecordFlag* flagGroupPrefab = nullptr;

    void Construct(IPlayerProgressManager* playerProgressManager_, IEffectsFactory* effectsFactory_,
                   ISaveLoadManager* saveLoadManager_) {
        playerProgressManager = playerProgressManager_;
        effectsFactory = effectsFactory_;
        saveLoadManager = saveLoadManager_;
    }
    void Load() override;
    void Save() override { saveLoadManager->Save<float>(FlagPositionKey, currentFlagPositionX); }
    // World x of the flag; 0 or less means there is no flag to show.
    float CurrentFlagPositionX() const { return currentFlagPositionX; }
    void Clear() { currentFlagPositionX = 0.f; }
    // Pops the flag up on the ground at the stored x, when there is one and ground under it.
    void ShowFlag();
    // While this run holds the best distance, a point farther along x moves the flag there.
    void TryToShowFlagAt(float positionX);
    // The flag once made (it is then only moved and shown again).
    NewRecordFlag* CurrentFlag() const { return currentFlag.Get(); }

    // The flag's text for a best distance: its whole metres and "M".
    std::string_view FlagText(float bestDistance);

private:
    void StartFireworksOverFlag();

    IPlayerProgressManager* playerProgressManager = nullptr;
    IEffectsFactory* effectsFactory = nullptr;
    ISaveLoadManager* saveLoadManager = nullptr;
    Engine::Weak<NewRecordFlag> currentFlag;
    float currentFlagPositionX = 0.f;
    std::array<char, 32> flagText{};
};

}  // namespace Vorplex

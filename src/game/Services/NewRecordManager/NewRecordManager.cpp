#include "Services/NewRecordManager/NewRecordManager.h"

#include <charconv>
#include <cmath>

#include "Models/Fireworks.h"
#include "Services/EffectsFactory/IEffectsFactory.h"
#include "Services/NewRecordManager/NewRecordFlag.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void NewRecordManager::Load() {
    // The save file gives finite numbers only: one that is not (or is not a float at all) is logged
    // with its key there and comes back as the default, which shows no flag.
    currentFlagPositionX = saveLoadManager->Load<float>(FlagPositionKey, 0.f);
}

void NewRecordManager::TryToShowFlagAt(float positionX) {
    const PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    if (progress.DistanceTraveled < progress.MaxDistanceTraveled || !(positionX > currentFlagPositionX))
        return;
    currentFlagPositionX = positionX;
    ShowFlag();
}

void NewRecordManager::ShowFlag() {
    if (!(currentFlagPositionX > 0.f)) return;
    Engine::RaycastHit hit;
    const Engine::Vector3 origin{currentFlagPositionX, RayStartY, RayStartZ};
    if (!Engine::Physics::Raycast(origin, Engine::Vector3{0.f, -1.f, 0.f}, hit)) return;
    if (!hit.collider || !hit.collider->gameObject()->CompareTag(GroundTag)) return;

    NewRecordFlag* flag = currentFlag.Get();
    if (!flag) {
        if (!flagGroupPrefab) return;
        flag = Engine::Instantiate(*flagGroupPrefab, transform());
        currentFlag = flag;
        if (!flag) return;
    } else {
        flag->gameObject()->SetActive(true);
    }
    flag->transform()->SetPosition({hit.point.x, hit.point.y, 0.f});
    flag->PlayPopupAnimation([this] { StartFireworksOverFlag(); });
    const float best = playerProgressManager->GetPlayerProgress().MaxDistanceTraveled;
    flag->SetText(FlagText(best));
}

std::string_view NewRecordManager::FlagText(float bestDistance) {
    // "{0}M" with the whole metres, written into a fixed buffer: a record hit builds no new string.
    const long long metres =
        std::isfinite(bestDistance) ? static_cast<long long>(std::trunc(bestDistance)) : 0;
    auto [end, ec] = std::to_chars(flagText.data(), flagText.data() + flagText.size() - 1, metres);
    if (ec != std::errc()) return "0M";
    *end++ = 'M';
    return {flagText.data(), static_cast<std::size_t>(end - flagText.data())};
}

void NewRecordManager::StartFireworksOverFlag() {
    NewRecordFlag* flag = currentFlag.Get();
    Fireworks* fireworks = effectsFactory ? effectsFactory->Fireworks() : nullptr;
    if (!flag || !fireworks) return;
    fireworks->transform()->SetPosition(flag->FlagPosition() + Engine::Vector3{0.f, FireworksHeight, 0.f});
    fireworks->StartFireworksWorld(0.f);
}

}  // namespace Vorplex

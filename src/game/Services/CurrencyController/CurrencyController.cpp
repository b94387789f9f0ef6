/*
 * Copies gold and gems between the live currencies and the player's progress record, and computes
 * and pays the level reward. Construct has to come before loading, saving or generating a reward,
 * since these read the progress manager. Paying a reward changes only the live gold; the record
 * follows when SaveGold or Save is called.
 */
#include "Services/CurrencyController/CurrencyController.h"

#include <string>

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Vorplex {

Engine::Event<>& CurrencyController::OnReward() {
    // Created on the first call and shared by all controllers, so listeners need no instance.
    static Engine::Event<> event;
    return event;
}

void CurrencyController::Load() {
    PlayerProgress& progress = playerProgressManager->GetPlayerProgress();
    gold.Set(progress.GoldAmount);
    gems.Set(progress.GemsAmount);
}

void CurrencyController::Save() {
    SaveGold();
    SaveGems();
}

void CurrencyController::SaveGold() {
    playerProgressManager->GetPlayerProgress().GoldAmount = gold.Amount;
}
void CurrencyController::SaveGems() {
    playerProgressManager->GetPlayerProgress().GemsAmount = gems.Amount;
}

void CurrencyController::GenerateLevelReward(std::uint64_t multiplier) {
    float d = playerProgressManager->GetPlayerProgress().DistanceTraveledNormalized;
    // The share is 0..1 by construction; a stray value (NaN, or outside the range from an edited save)
    // must not turn into a huge or undefined reward.
    if (!(d > 0.f)) d = 0.f;
    if (d > 1.f) d = 1.f;
    auto r = static_cast<std::uint64_t>(Engine::Random::Range(levelReward.x, levelReward.y));
    auto p = static_cast<std::uint64_t>(d * 50.f);
    // With r = 40, multiplier 2 and d = 0.5, p is 25 and the reward is 105.
    levelRewardValue = r * multiplier + p;
    Engine::Log::Info(std::to_string(p));
}

void CurrencyController::AddLevelReward(std::uint64_t multiplier) {
    gold.Add(multiplier * levelRewardValue);
    OnReward().Raise();
}

void CurrencyController::ApplyCollectedOnLevelGold() {
    gold.Add(collectedGoldOnLevel.Amount);
    // Emptied once paid, so a second call does not pay the same gold again.
    collectedGoldOnLevel.Reset();
}

}  // namespace Vorplex

#pragma once

#include <cstdint>
#include "Data/IntPair.h"

#include "Services/CurrencyController/ICurrencyController.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// Keeps gold and gems in step with the progress record and computes the level reward.
class CurrencyController : public Engine::Component, public ICurrencyController {
    ENGINE_COMPONENT(CurrencyController)

    // Range of the reward's random base, upper bound excluded; the scene may override it.
    IntPair levelReward{30, 50};

    Currency& Gold() override { return gold; }
    Currency& Gems() override { return gems; }
    std::uint64_t LevelReward() const override { return levelRewardValue; }

    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void Load() override;
    void Save() override;
    void SaveGold() override;
    void SaveGems() override;

    // LevelReward = random base x multiplier + a share for the distance covered (0..50, not multiplied).
    void GenerateLevelReward(std::uint64_t multiplier) override;
    void AddLevelReward(std::uint64_t multiplier) override;
    void AddCollectedGoldOnLevel(std::uint64_t amount) override { collectedGoldOnLevel.Add(amount); }
    void ApplyCollectedOnLevelGold() override;
    void ResetGold() override { gold.Reset(); }
    void ResetGems() override { gems.Reset(); }

    // Raised after every paid level reward, for any listener.
    static Engine::Event<>& OnReward();

private:
    Currency gold;
    Currency gems;
    Currency collectedGoldOnLevel;
    std::uint64_t levelRewardValue = 0;
    IPlayerProgressManager* playerProgressManager = nullptr;
};

}  // namespace Vorplex

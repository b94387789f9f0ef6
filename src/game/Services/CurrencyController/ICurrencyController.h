/*
 * Interface to the player's gold and gems, their saving, and the gold earned on a level. A level
 * reward is generated first and paid afterwards.
 */
#pragma once

#include <cstdint>

#include "Data/Currency.h"
#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"

namespace Vorplex {

class IPlayerProgressManager;

class ICurrencyController : public IService, public ISaveable {
public:
    virtual Currency& Gold() = 0;
    virtual Currency& Gems() = 0;
    virtual std::uint64_t LevelReward() const = 0;
    virtual void Construct(IPlayerProgressManager* playerProgressManager) = 0;
    virtual void GenerateLevelReward(std::uint64_t multiplier) = 0;
    // Pays from the value the last GenerateLevelReward stored.
    virtual void AddLevelReward(std::uint64_t multiplier) = 0;
    // Held apart from Gold until ApplyCollectedOnLevelGold moves it over.
    virtual void AddCollectedGoldOnLevel(std::uint64_t amount) = 0;
    virtual void ApplyCollectedOnLevelGold() = 0;
    virtual void ResetGold() = 0;
    virtual void ResetGems() = 0;
    virtual void SaveGold() = 0;
    virtual void SaveGems() = 0;
};

}  // namespace Vorplex

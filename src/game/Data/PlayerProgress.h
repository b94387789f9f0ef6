#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/platform/SaveFile.h"

namespace Vorplex {

// The one record of the player's progress and settings, stored whole under "progress".
struct PlayerProgress {
    std::int32_t CurrentLevelNumber = 1;
    std::int32_t CurrentLevelIndex = 0;
    bool IsVibroEnabled = true;
    bool IsSoundEnabled = false;
    std::uint64_t GoldAmount = 0;
    std::uint64_t GemsAmount = 0;
    float DistanceTraveled = 0.f;
    float MaxDistanceTraveled = 0.f;
    float DistanceTraveledNormalized = 0.f;
    bool IsTutorialCompleted = false;

    PlayerProgress() = default;
    explicit PlayerProgress(std::int32_t currentLevel) : CurrentLevelNumber(currentLevel) {}

    bool operator==(const PlayerProgress&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlayerProgress, CurrentLevelNumber, CurrentLevelIndex, IsVibroEnabled,
                                   IsSoundEnabled, GoldAmount, GemsAmount, DistanceTraveled,
                                   MaxDistanceTraveled, DistanceTraveledNormalized, IsTutorialCompleted)

}  // namespace Vorplex

ENGINE_SAVE_TYPE_NAMED(Vorplex::PlayerProgress, "PlayerProgress");

#pragma once

#include <cstdint>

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

    // The stored form, field by field. A stored value outside its field's range is unreadable: levels
    // count from 1 and their index from 0, distances are never negative, the share of the way is 0..1.
    template <class Self, class Fields>
    static void SaveFields(Self& self, Fields& fields) {
        using Int = Engine::SaveFieldOptions<std::int32_t>;
        using Float = Engine::SaveFieldOptions<float>;
        fields("CurrentLevelNumber", self.CurrentLevelNumber, Int{.min = 1});
        fields("CurrentLevelIndex", self.CurrentLevelIndex, Int{.min = 0});
        fields("IsVibroEnabled", self.IsVibroEnabled);
        fields("IsSoundEnabled", self.IsSoundEnabled);
        fields("GoldAmount", self.GoldAmount);
        fields("GemsAmount", self.GemsAmount);
        fields("DistanceTraveled", self.DistanceTraveled, Float{.min = 0.f});
        fields("MaxDistanceTraveled", self.MaxDistanceTraveled, Float{.min = 0.f});
        fields("DistanceTraveledNormalized", self.DistanceTraveledNormalized, Float{.min = 0.f, .max = 1.f});
        fields("IsTutorialCompleted", self.IsTutorialCompleted);
    }
};

}  // namespace Vorplex

ENGINE_SAVE_RECORD(Vorplex::PlayerProgress, "PlayerProgress");

#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Data/IntPair.h"

#include "FakeLeaderboard/PlayerInfo.h"
#include "engine/math/Color.h"

namespace Vorplex {

// The leaderboard's data asset: the player's name, the pools of other players' names and flags, the
// rank-change icons and the ranks and timings of the animation. Filled by the content from its data file.
class LeaderBoardData {
public:
    std::string playerName;
    // The other players' names, one per line.
    std::string usernamesText;
    // Flag sprite names.
    std::vector<std::string> countries;
    std::string rankUpSprite;
    Engine::Color rankUpColor;
    std::string rankDownSprite;
    Engine::Color rankDownColor;
    float rankCounterAnimationDuration = 0.f;
    float popupAppearDuration = 0.f;
    float popupDisappearDuration = 0.f;
    // The starting rank is drawn from min (included) to max (excluded).
    std::int32_t minInitialRankPosition = 0;
    std::int32_t maxInitialRankPosition = 0;
    // Bounds of the change per level, in either order; both bounds can be drawn.
    IntPair rankDecrement;

    const std::string& PlayerName() const { return playerName; }
    const std::string& RankUpSprite() const { return rankUpSprite; }
    const Engine::Color& RankUpColor() const { return rankUpColor; }
    const std::string& RankDownSprite() const { return rankDownSprite; }
    const Engine::Color& RankDownColor() const { return rankDownColor; }
    float RankCounterAnimationDuration() const { return rankCounterAnimationDuration; }
    float PopupShowAnimationDuration() const { return popupAppearDuration; }
    float PopupHideAnimationDuration() const { return popupDisappearDuration; }
    std::int32_t MinInitialRank() const { return minInitialRankPosition; }
    std::int32_t MaxInitialRank() const { return maxInitialRankPosition; }
    IntPair RankDecrement() const { return rankDecrement; }

    // A random whole number from the smaller to the larger component of rankDecrement, both included.
    std::int32_t RandomRankDecrement() const;
    // A random name of the pool and a random flag; the pool is split from usernamesText on first use.
    PlayerInfo CreatePlayerInfo();

private:
    std::vector<std::string> _usernames;
};

}  // namespace Vorplex

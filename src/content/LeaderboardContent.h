#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssemblyData.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {
class BetterThanBar;
class FakeLeaderboard;
class LeaderBoardData;
}  // namespace Vorplex

namespace Content {

// One flag of the leaderboard's rows: a picture of shapes under a sprite name of its own.
struct FlagData {
    std::string sprite;
    std::vector<IconPieceData> pieces;
};

// The leaderboard as assets/leaderboard.json and its names file describe it.
struct LeaderboardContentData {
    std::string playerName = "YOU";
    // The names file's text: one name a line, without the file's final line feed.
    std::string usernamesText;
    std::vector<FlagData> flags;
    Engine::Color rankUpColor{0.27f, 0.78f, 0.36f};
    Engine::Color rankDownColor{0.93f, 0.27f, 0.27f};
    float rankCounterAnimationDuration = 2.f;
    float popupAppearDuration = 0.3f;
    float popupDisappearDuration = 0.2f;
    // From the first (included) to the second (excluded).
    std::int32_t minInitialRank = 900;
    std::int32_t maxInitialRank = 1500;
    // Both bounds can be drawn.
    std::int32_t minRankDecrement = 20;
    std::int32_t maxRankDecrement = 60;
};

// The sprite names of the player's rank-change icons: arrows on a pale disc, tinted by the data's colours.
inline constexpr const char* kRankUpSprite = "LeaderboardRankUp";
inline constexpr const char* kRankDownSprite = "LeaderboardRankDown";

// Reads leaderboard.json and the names file it names from `assetsDir`; on a missing or malformed file, or a
// value out of its range, nothing and a message naming the file and the problem.
std::optional<LeaderboardContentData> LoadLeaderboardData(const std::string& assetsDir, std::string* error);

// Registers the flags and the rank-change icons with the renderer. Safe to call often.
void DefineLeaderboardIcons(const LeaderboardContentData& data);
// The data asset the board plays from.
std::shared_ptr<Vorplex::LeaderBoardData> MakeLeaderBoardData(const LeaderboardContentData& data);

// The leaderboard panel filling `parent` (made for about 960 x 1000 canvas units): a white rounded panel
// with its title, a masked list of ten rows of which five show at a time, and the floating copy of the
// player's row over the list's middle row, where the player's own row comes to rest at the end of the
// animation in both directions.
Vorplex::FakeLeaderboard* BuildFakeLeaderboard(Engine::GameObject* parent,
                                               const LeaderboardContentData& data);

// "BETTER THAN …" over a bar from red to green with an arrow above it, across `parent`'s width and
// centred in its height.
Vorplex::BetterThanBar* BuildBetterThanBar(Engine::GameObject* parent);

}  // namespace Content

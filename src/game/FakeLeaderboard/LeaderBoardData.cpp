#include "FakeLeaderboard/LeaderBoardData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"

namespace Vorplex {

std::int32_t LeaderBoardData::RandomRankDecrement() const {
    const std::int32_t low = std::min(rankDecrement.x, rankDecrement.y);
    const std::int32_t high = std::max(rankDecrement.x, rankDecrement.y);
    // The draw's upper end is excluded, so one past the larger bound (which the largest int has not).
    if (high == std::numeric_limits<std::int32_t>::max()) return Engine::Random::Range(low, high);
    return Engine::Random::Range(low, high + 1);
}

PlayerInfo LeaderBoardData::CreatePlayerInfo() {
    if (_usernames.empty()) {
        // Every line feed splits, so empty lines are names too: the content checks its file for them.
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = usernamesText.find('\n', start);
            _usernames.push_back(usernamesText.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    PlayerInfo info;
    info.Username =
        _usernames[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_usernames.size())))];
    if (!countries.empty())
        info.Country =
            countries[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(countries.size())))];
    return info;
}

}  // namespace Vorplex

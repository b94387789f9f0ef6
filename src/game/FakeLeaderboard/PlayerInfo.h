#pragma once

#include <string>

namespace Vorplex {

// What one row of the leaderboard shows of a player besides the rank.
struct PlayerInfo {
    // The flag's sprite name.
    std::string Country;
    std::string Username;
};

}  // namespace Vorplex

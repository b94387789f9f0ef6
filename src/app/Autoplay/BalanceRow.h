#pragma once

#include <cstdint>
#include <string>

namespace App {

// One level played, as the balance report lists it.
struct BalanceRow {
    int played = 0;  // 1 for the first level played in the session
    int level = 0;
    std::string course;
    std::string robot;  // the robot's parts by kind, e.g. "Crate+Dome+2 Spring"
    std::string end;    // "completed", "failed", or "home" for a stuck run left by the home button
    float distance = 0.f;
    float share = 0.f;  // of the course's length to the finish, 0..1
    float seconds = 0.f;
    int spins = 0;
    bool headShot = false;
    std::uint64_t reward = 0;
    std::uint64_t multiplier = 0;
    std::uint64_t goldAfter = 0;

    bool Finished() const { return end == "completed"; }
};

}  // namespace App

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace App {

// How the autoplayer plays: what it does on the grid, and when it taps the claim of a result window.
// Written "BUILD" or "BUILD:TAP" on the command line, e.g. "greedy" or "keep:random".
struct AutoplayPolicy {
    enum class Build {
        Keep,    // the robot on the grid (the free first robot on a fresh start) is never changed
        Greedy,  // buys the dearest part that makes the robot dearer, and rebuilds around it
    };
    enum class Tap {
        Best,    // taps as the pointer enters the best zone
        Random,  // taps at a random moment of the pointer's swing
    };

    Build build = Build::Greedy;
    Tap tap = Tap::Best;

    bool operator==(const AutoplayPolicy&) const = default;

    // Nothing for an unknown name; an empty text is the default policy.
    static std::optional<AutoplayPolicy> Parse(std::string_view text);
    std::string Name() const;
};

}  // namespace App

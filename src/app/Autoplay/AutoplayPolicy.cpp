/*
 * Turns the autoplayer's policy text into its build and tap choices and back; parsing what Name()
 * returns gives an equal policy.
 */
#include "Autoplay/AutoplayPolicy.h"

namespace App {

std::optional<AutoplayPolicy> AutoplayPolicy::Parse(std::string_view text) {
    AutoplayPolicy policy;
    if (text.empty()) return policy;
    const std::size_t colon = text.find(':');
    // Without a colon the length is npos, which takes the whole text.
    const std::string_view build = text.substr(0, colon);
    if (build == "keep")
        policy.build = Build::Keep;
    else if (build == "greedy")
        policy.build = Build::Greedy;
    else
        return std::nullopt;
    if (colon == std::string_view::npos) return policy;
    // "keep:" leaves an empty tap name here and is refused, while "keep" has already returned with
    // the default tap.
    const std::string_view tap = text.substr(colon + 1);
    if (tap == "best")
        policy.tap = Tap::Best;
    else if (tap == "random")
        policy.tap = Tap::Random;
    else
        return std::nullopt;
    return policy;
}

std::string AutoplayPolicy::Name() const {
    return std::string(build == Build::Keep ? "keep" : "greedy") + (tap == Tap::Best ? ":best" : ":random");
}

}  // namespace App

/*
 * Translates sound cues and play modes to and from their text names, and plays a cue for callers
 * that hold no sound manager. The enum values serve directly as indexes into the name tables.
 */
#include "Services/SoundManager/SoundCue.h"

#include <array>

#include "Infrastructure/ServicesLocator.h"
#include "Services/SoundManager/ISoundManager.h"

namespace Vorplex {
namespace {

// Order must match SoundCue: "Jump" at index 2 is SoundCue::Jump. A new cue needs its name at the
// same place, since a missing one would leave a null pointer at the end.
constexpr std::array<const char*, kSoundCueCount> kCueNames = {
    "GroundHit", "LegSlam", "Jump",      "Launch",        "HeadShot",    "Explosion",
    "Fireworks", "Coins",   "ButtonTap", "LevelComplete", "LevelFailed",
};
// Same order as SoundCuePlay, so "Restart" at index 2 gives SoundCuePlay::Restart.
constexpr std::array<const char*, 4> kPlayNames = {"InOrder", "Random", "Restart", "RestartRandom"};

}  // namespace

const char* SoundCueName(SoundCue cue) {
    // A negative value turns into a huge unsigned one, so the single bound check below covers both
    // ends.
    const auto i = static_cast<std::size_t>(cue);
    return i < kCueNames.size() ? kCueNames[i] : "";
}

std::optional<SoundCue> SoundCueFromName(std::string_view name) {
    for (std::size_t i = 0; i < kCueNames.size(); ++i)
        if (name == kCueNames[i]) return static_cast<SoundCue>(i);
    return std::nullopt;
}

// Matching is exact, case included; an unknown name gives nullopt and leaves the fallback to the
// caller.
std::optional<SoundCuePlay> SoundCuePlayFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPlayNames.size(); ++i)
        if (name == kPlayNames[i]) return static_cast<SoundCuePlay>(i);
    return std::nullopt;
}

void PlaySoundCue(SoundCue cue) {
    ServicesLocator* services = ServicesLocator::Instance();
    if (!services || !services->HasService<ISoundManager>()) return;
    if (ISoundManager* sound = services->GetService<ISoundManager>()) sound->PlayCue(cue);
}

}  // namespace Vorplex

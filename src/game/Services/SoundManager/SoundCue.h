#pragma once

#include <optional>
#include <string_view>

namespace Vorplex {

// The moments the game is heard at. Each cue is a sound effect under the sound manager's object, so the
// sound switch silences all of them.
enum class SoundCue {
    GroundHit,
    LegSlam,
    Jump,
    Launch,
    HeadShot,
    Explosion,
    Fireworks,
    Coins,
    ButtonTap,
    LevelComplete,
    LevelFailed,
};
// The last cue above, plus one.
inline constexpr int kSoundCueCount = static_cast<int>(SoundCue::LevelFailed) + 1;

// How a cue's effect plays: the next clip or a random one, over whatever plays or restarting its source.
enum class SoundCuePlay {
    InOrder,
    Random,
    Restart,
    RestartRandom,
};

// "GroundHit", ... as the data files name them.
const char* SoundCueName(SoundCue cue);
std::optional<SoundCue> SoundCueFromName(std::string_view name);
std::optional<SoundCuePlay> SoundCuePlayFromName(std::string_view name);

// Plays the cue through the registry's sound manager, if there is one: for the components that fetch
// their services themselves (buttons, windows).
void PlaySoundCue(SoundCue cue);

}  // namespace Vorplex

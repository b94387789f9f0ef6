#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/SoundManager/SoundCue.h"
#include "engine/math/Vector2.h"

namespace Engine {
class AudioClip;
class GameObject;
}  // namespace Engine

namespace Content {

// How one cue plays, from assets/sounds.json.
struct SoundCueData {
    // The volume of the cue's own audio source, 0..1.
    float volume = 1.f;
    Vorplex::SoundCuePlay play = Vorplex::SoundCuePlay::InOrder;
    bool randomizePitch = false;
    bool randomizeTime = false;
    // Down and up from the initial pitch.
    Engine::Vector2 pitchOffset{0.1f, 0.1f};
};

struct SoundData {
    // The shared effects source's volume.
    float sfxVolume = 1.f;
    std::array<SoundCueData, Vorplex::kSoundCueCount> cues{};
};

// Reads sounds.json: every cue named once, nothing unknown; otherwise nothing and a message naming the
// file and the problem.
std::optional<SoundData> LoadSoundData(const std::string& assetsDir, std::string* error);

// Every cue's clips (its variants), synthesised by our own code: nothing is read from disk.
using SoundBank = std::array<std::vector<std::shared_ptr<const Engine::AudioClip>>, Vorplex::kSoundCueCount>;
SoundBank SynthesizeSounds(int sampleRate = 48000);
// The bank made once per program and shared by every game session (the clips never change).
const SoundBank& ShippedSounds();

// The sound manager on `object`: the shared effects source beside it, and under it one child per cue with
// its audio source and sound effect.
void BuildSoundManager(Engine::GameObject& object, const SoundBank& bank, const SoundData& data);

}  // namespace Content

#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Vorplex {

// Plays clips from a list, in turn or at random, on the audio source of its object (or the sound manager's
// shared one when it has none), with the pitch and the start point varied if asked. Every play starts from
// the volume and pitch the source had when the effect started.
class SoundEffect : public Engine::Component {
    ENGINE_COMPONENT(SoundEffect)

    SoundEffect() = default;

    // Found when it starts.
    Engine::Weak<Engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<const Engine::AudioClip>> sounds;
    // x: how far below the initial pitch a random pitch may go, y: how far above.
    Engine::Vector2 pitchOffset{0.1f, 0.1f};
    // The next clip of in-order play.
    int currentSoundIndex = 0;
    float initialVolume = 1.f;
    float initialPitch = 1.f;

    int Count() const { return static_cast<int>(sounds.size()); }
    // The next clip over whatever plays, at `volume` times the initial volume.
    void Play(float volume, bool randomizePitch);
    // The next clip as the source's own, from its start or a random point; at `volume`, or the initial
    // volume for -1.
    void StopAndPlay(float volume, bool randomizePitch, bool randomizeTime);
    // A random clip over whatever plays, at the initial volume.
    void PlayRandom(bool randomizePitch);
    // A random clip as the source's own, at exactly `volume`.
    void StopAndPlayRandom(float volume, bool randomizePitch, bool randomizeTime);
    void Stop();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    // Every play begins with it: a random pitch around the initial one, or 1.
    void SetPitch(bool randomizePitch);
    const std::shared_ptr<const Engine::AudioClip>& NextClip();
    const std::shared_ptr<const Engine::AudioClip>& RandomClip() const;
    void Restart(const std::shared_ptr<const Engine::AudioClip>& clip, float volume, bool randomizeTime);
};

}  // namespace Vorplex

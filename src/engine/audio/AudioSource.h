#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;

// Plays clips at its volume and pitch through the current audio system: its own clip with Play (one at a
// time, restarted by the next Play), and any number of one-shots over whatever plays. A one-shot keeps the
// volume and pitch it was started with; the source's own clip follows changes as it plays.
//
// Only an active and enabled source plays: a Play while it is off does nothing, and switching it off (or
// any object above it) stops everything it plays.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

    AudioSource();
    // A copy plays nothing yet: it has a voice of its own to come.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop = false;
    // Plays its clip whenever it is switched on.
    bool playOnAwake = false;

    // The clip from the start position (SetTime), or from its start.
    void Play();
    // Its own clip and its one-shots.
    void Stop();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.f);

    // Its own clip, not the one-shots.
    bool isPlaying() const;
    // Seconds into its clip while it plays; otherwise where the next Play starts.
    float time() const;
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer* Mixer() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    float startTime_ = 0.f;
    std::uint32_t owner_;
    VoiceId voice_ = 0;
};

}  // namespace Engine

/*
 * Turns a component's play, stop and seek calls into voices on the current audio system's mixer.
 * Each voice it starts carries the source's owner number, so one StopOwner ends its clip and its
 * one-shots together, while voice_ remembers just the voice of its own clip. The mixer is looked
 * up again on each call; without one, settings are still stored but nothing plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

AudioSource::AudioSource() : owner_(AudioMixer::NewOwner()) {}

// The copy draws its own owner number and leaves voice_ at 0, so stopping one source cannot
// silence the other.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      startTime_(other.startTime_),
      owner_(AudioMixer::NewOwner()) {}

AudioSource::~AudioSource() {
    if (AudioMixer* mixer = Mixer()) mixer->StopOwner(owner_);
}

AudioMixer* AudioSource::Mixer() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? &audio->Mixer() : nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (AudioMixer* mixer = Mixer(); mixer && voice_) mixer->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (AudioMixer* mixer = Mixer(); mixer && voice_) mixer->SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
    AudioMixer* mixer = Mixer();
    if (!mixer || !isActiveAndEnabled()) return;
    // Stops the one voice, not the owner, so one-shots play on across a restart.
    if (voice_) mixer->Stop(voice_);
    VoiceParams params;
    params.volume = volume_;
    params.pitch = pitch_;
    params.startSeconds = startTime_;
    params.loop = loop;
    params.owner = owner_;
    voice_ = mixer->Play(clip_, params);
    // The start position serves once: after SetTime(3) on a stopped source, the first Play begins
    // at 3 seconds and the next at 0.
    startTime_ = 0.f;
}

void AudioSource::Stop() {
    startTime_ = 0.f;
    voice_ = 0;
    if (AudioMixer* mixer = Mixer()) mixer->StopOwner(owner_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    AudioMixer* mixer = Mixer();
    if (!mixer || !isActiveAndEnabled()) return;
    VoiceParams params;
    params.volume = volume_ * std::max(volumeScale, 0.f);
    params.pitch = pitch_;
    params.owner = owner_;
    // The id is dropped, so later volume changes miss this voice and just an owner-wide stop
    // reaches it.
    mixer->Play(clip, params);
}

bool AudioSource::isPlaying() const {
    AudioMixer* mixer = Mixer();
    return mixer && voice_ && mixer->IsPlaying(voice_);
}

float AudioSource::time() const {
    if (AudioMixer* mixer = Mixer(); mixer && voice_ && mixer->IsPlaying(voice_))
        return static_cast<float>(mixer->Position(voice_));
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the range shrinks to 0..0, so any requested position becomes 0.
    const float length = clip_ ? clip_->length() : 0.f;
    seconds = std::clamp(seconds, 0.f, length);
    if (AudioMixer* mixer = Mixer(); mixer && voice_ && mixer->IsPlaying(voice_))
        mixer->Seek(voice_, seconds);
    else
        startTime_ = seconds;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace Engine

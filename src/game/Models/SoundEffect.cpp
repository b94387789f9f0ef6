/*
 * Plays a list of clips on one audio source in two ways: layered over what already sounds, or by
 * stopping the source and restarting it with the clip as its own. Start has to run first, because
 * it finds the source and records the base volume and pitch that later plays build on. Each play
 * sets the pitch, picks a clip, then hands it to PlayOneShot or to Restart. Without a source or
 * clips, the play methods do nothing.
 */
#include "Models/SoundEffect.h"

#include "Infrastructure/ServicesLocator.h"
#include "Services/SoundManager/ISoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void SoundEffect::Start() {
    Engine::AudioSource* source = GetComponent<Engine::AudioSource>();
    if (!source) {
        ServicesLocator* services = ServicesLocator::Instance();
        if (services && services->HasService<ISoundManager>())
            if (ISoundManager* soundManager = services->GetService<ISoundManager>())
                source = soundManager->SfxAudioSource();
    }
    audioSource = source;
    if (!source) return;
    // Recorded once, before a play changes the source; with no source the defaults of 1 remain.
    initialVolume = source->volume();
    initialPitch = source->pitch();
}

void SoundEffect::SetPitch(bool randomizePitch) {
    Engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // With an initial pitch of 1 and offsets of 0.1 and 0.1, the range is 0.9 to 1.1.
    source->SetPitch(randomizePitch
                         ? Engine::Random::Range(initialPitch - pitchOffset.x, initialPitch + pitchOffset.y)
                         : 1.f);
}

const std::shared_ptr<const Engine::AudioClip>& SoundEffect::NextClip() {
    // The index is a public field and the list can shrink, so an index out of range starts again
    // at the first clip.
    if (currentSoundIndex < 0 || currentSoundIndex >= Count()) currentSoundIndex = 0;
    const auto& clip = sounds[static_cast<std::size_t>(currentSoundIndex)];
    // Three clips play as 0, 1, 2, 0. An empty list would divide by zero here, so callers check
    // for it first.
    currentSoundIndex = (currentSoundIndex + 1) % Count();
    return clip;
}

const std::shared_ptr<const Engine::AudioClip>& SoundEffect::RandomClip() const {
    return sounds[static_cast<std::size_t>(Engine::Random::Range(0, Count()))];
}

void SoundEffect::Play(float volume, bool randomizePitch) {
    Engine::AudioSource* source = audioSource.Get();
    if (!source || sounds.empty()) return;
    SetPitch(randomizePitch);
    // A restart may have left its own volume on the source.
    source->SetVolume(initialVolume);
    source->PlayOneShot(NextClip(), volume);
}

void SoundEffect::PlayRandom(bool randomizePitch) {
    Engine::AudioSource* source = audioSource.Get();
    if (!source || sounds.empty()) return;
    SetPitch(randomizePitch);
    source->SetVolume(initialVolume);
    source->PlayOneShot(RandomClip(), 1.f);
}

void SoundEffect::StopAndPlay(float volume, bool randomizePitch, bool randomizeTime) {
    if (!audioSource || sounds.empty()) return;
    SetPitch(randomizePitch);
    Restart(NextClip(), volume == -1.f ? initialVolume : volume, randomizeTime);
}

void SoundEffect::StopAndPlayRandom(float volume, bool randomizePitch, bool randomizeTime) {
    if (!audioSource || sounds.empty()) return;
    SetPitch(randomizePitch);
    Restart(RandomClip(), volume, randomizeTime);
}

void SoundEffect::Restart(const std::shared_ptr<const Engine::AudioClip>& clip, float volume,
                          bool randomizeTime) {
    Engine::AudioSource* source = audioSource.Get();
    // Stopped first: a stop also rewinds the source.
    source->Stop();
    source->SetClip(clip);
    // A null clip has no length to pick from and starts at 0.
    source->SetTime(randomizeTime && clip ? Engine::Random::Range(0.f, clip->length()) : 0.f);
    source->SetVolume(volume);
    source->Play();
}

void SoundEffect::Stop() {
    if (Engine::AudioSource* source = audioSource.Get()) source->Stop();
}

void SoundEffect::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(audioSource);
}

}  // namespace Vorplex

#pragma once

#include <array>

#include "Services/SoundManager/ISoundManager.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class AudioSource;
}

namespace Vorplex {

class IPlayerProgressManager;
class SoundEffect;

// The sound switch, kept in the progress record, and the game's cues. Switching sound off deactivates the
// manager's object, which stops and silences every audio source under it; the cues' effects live there.
class SoundManager : public Engine::Component, public ISoundManager {
    ENGINE_COMPONENT(SoundManager)

    // How one cue plays, and its effect.
    struct CueEffect {
        Engine::Weak<SoundEffect> effect;
        SoundCuePlay play = SoundCuePlay::InOrder;
        bool randomizePitch = false;
        bool randomizeTime = false;
    };

    // Scene wiring.
    Engine::Weak<Engine::AudioSource> sfxAudioSource;
    Engine::Weak<SoundEffect> levelComplete;
    Engine::Weak<SoundEffect> fireworks;
    Engine::Weak<SoundEffect> coins;
    std::array<CueEffect, kSoundCueCount> cues;

    Engine::AudioSource* SfxAudioSource() const override { return sfxAudioSource.Get(); }
    bool IsSoundEnabled() const override { return isSoundEnabled; }
    Engine::Event<bool>& OnSoundToggled() override { return onSoundToggled; }
    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void ToggleSounds() override;
    // Also applies the stored switch to the object, so a restored "off" is silent from the start.
    void Load() override;
    void Save() override;
    void PlayCue(SoundCue cue) override;

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Apply();

    IPlayerProgressManager* playerProgressManager = nullptr;
    bool isSoundEnabled = true;
    Engine::Event<bool> onSoundToggled;
};

}  // namespace Vorplex

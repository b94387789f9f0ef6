#pragma once

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/IService.h"
#include "Services/SoundManager/SoundCue.h"
#include "engine/core/Event.h"

namespace Engine {
class AudioSource;
}

namespace Vorplex {

class IPlayerProgressManager;

class ISoundManager : public IService, public ISaveable {
public:
    // For sound effects that have no source of their own.
    virtual Engine::AudioSource* SfxAudioSource() const = 0;
    virtual bool IsSoundEnabled() const = 0;
    // Carries the new flag.
    virtual Engine::Event<bool>& OnSoundToggled() = 0;
    virtual void Construct(IPlayerProgressManager* playerProgressManager) = 0;
    // Flips the switch; the progress record hears of it at the next save.
    virtual void ToggleSounds() = 0;
    // Nothing while sound is off.
    virtual void PlayCue(SoundCue cue) = 0;
};

}  // namespace Vorplex

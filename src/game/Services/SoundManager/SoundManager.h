#pragma once

#include "Services/SoundManager/ISoundManager.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class IPlayerProgressManager;

// The sound switch, kept in the progress record. Switching sound off deactivates the manager's object,
// which silences every audio source under it. The shared effects source and the effects themselves come
// with the audio work.
class SoundManager : public Engine::Component, public ISoundManager {
    ENGINE_COMPONENT(SoundManager)

    bool IsSoundEnabled() const override { return isSoundEnabled; }
    Engine::Event<bool>& OnSoundToggled() override { return onSoundToggled; }
    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void ToggleSounds() override;
    // Also applies the stored switch to the object, so a restored "off" is silent from the start.
    void Load() override;
    void Save() override;

private:
    void Apply();

    IPlayerProgressManager* playerProgressManager = nullptr;
    bool isSoundEnabled = true;
    Engine::Event<bool> onSoundToggled;
};

}  // namespace Vorplex

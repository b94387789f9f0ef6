#pragma once

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Services/SoundManager/ISoundManager.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// The sound switch, kept in the progress record; the effects' audio comes with the feedback work.
class SoundManager : public Engine::Component, public ISoundManager {
    ENGINE_COMPONENT(SoundManager)

    bool IsSoundEnabled() const override { return isSoundEnabled; }
    Engine::Event<bool>& OnSoundToggled() override { return onSoundToggled; }
    void Construct(IPlayerProgressManager* playerProgressManager_) override {
        playerProgressManager = playerProgressManager_;
    }
    void Load() override { isSoundEnabled = playerProgressManager->GetPlayerProgress().IsSoundEnabled; }
    void Save() override { playerProgressManager->GetPlayerProgress().IsSoundEnabled = isSoundEnabled; }

private:
    IPlayerProgressManager* playerProgressManager = nullptr;
    bool isSoundEnabled = false;
    Engine::Event<bool> onSoundToggled;
};

}  // namespace Vorplex

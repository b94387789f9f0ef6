#include "Services/SoundManager/SoundManager.h"

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void SoundManager::ToggleSounds() {
    isSoundEnabled = !isSoundEnabled;
    Apply();
    onSoundToggled.Raise(isSoundEnabled);
}

void SoundManager::Load() {
    if (!playerProgressManager) return;
    isSoundEnabled = playerProgressManager->GetPlayerProgress().IsSoundEnabled;
    Apply();
}

void SoundManager::Save() {
    if (playerProgressManager) playerProgressManager->GetPlayerProgress().IsSoundEnabled = isSoundEnabled;
}

void SoundManager::Apply() {
    gameObject()->SetActive(isSoundEnabled);
}

}  // namespace Vorplex

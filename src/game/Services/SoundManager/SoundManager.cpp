/*
 * Keeps the sound switch and plays cues through the effects wired to them. The switch has two
 * forms that must agree, the flag and the active state of the manager's object: Apply copies the
 * first to the second, and PlayCue looks only at the second. Load and Save move the flag from and
 * to the player's progress.
 */
#include "Services/SoundManager/SoundManager.h"

#include "Models/SoundEffect.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void SoundManager::ToggleSounds() {
    isSoundEnabled = !isSoundEnabled;
    // Applied before the event, so listeners find the object already in its new state.
    Apply();
    onSoundToggled.Raise(isSoundEnabled);
}

// Raises no event, so whoever shows the switch has to read IsSoundEnabled after a load.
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

void SoundManager::PlayCue(SoundCue cue) {
    // Switched off, a cue is not even dealt its random pitch.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    const auto index = static_cast<std::size_t>(cue);
    // A value outside the table plays nothing, as does a cue with no live effect.
    if (index >= cues.size()) return;
    const CueEffect& c = cues[index];
    SoundEffect* effect = c.effect.Get();
    if (!effect) return;
    switch (c.play) {
        case SoundCuePlay::InOrder:
            effect->Play(1.f, c.randomizePitch);
            break;
        case SoundCuePlay::Random:
            effect->PlayRandom(c.randomizePitch);
            break;
        case SoundCuePlay::Restart:
            effect->StopAndPlay(-1.f, c.randomizePitch, c.randomizeTime);
            break;
        case SoundCuePlay::RestartRandom:
            effect->StopAndPlayRandom(effect->initialVolume, c.randomizePitch, c.randomizeTime);
            break;
    }
}

// Every wired reference needs its line here, the effect of each cue included; a new reference
// field must be added too.
void SoundManager::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(sfxAudioSource);
    map.Remap(levelComplete);
    map.Remap(fireworks);
    map.Remap(coins);
    for (CueEffect& c : cues) map.Remap(c.effect);
}

}  // namespace Vorplex

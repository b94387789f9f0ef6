/*
 * Plays haptic patterns with a minimum pause between them. Every Trigger method goes through
 * Trigger, which drops the request while vibration is off or the pause is still running, and
 * Update counts that pause down. The switch is read from and written to the player's progress by
 * Load and Save.
 */
#include "Services/VibrationController/VibrationController.h"

#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"

namespace Vorplex {

using Engine::HapticPreset;

VibrationController::VibrationController() {
    UseCallbacks(Engine::kUpdate);
}

void VibrationController::Update() {
    // May end slightly below zero, as 0.01 less a frame of 0.016 gives -0.006; the tests for more
    // than zero treat that as over.
    if (currentDelay > 0.f) currentDelay -= Engine::Time::DeltaTime();
}

void VibrationController::Trigger(HapticPreset preset) {
    // A dropped request is neither queued nor does it lengthen the pause, whichever pattern it
    // asked for.
    if (!isVibroEnabled || currentDelay > 0.f) return;
    Engine::Haptics::Instance().Play(preset);
    currentDelay = delay;
}

void VibrationController::TriggerFailure() { Trigger(HapticPreset::Failure); }
void VibrationController::TriggerHeavyImpact() { Trigger(HapticPreset::HeavyImpact); }
void VibrationController::TriggerLightImpact() { Trigger(HapticPreset::LightImpact); }
void VibrationController::TriggerMediumImpact() { Trigger(HapticPreset::MediumImpact); }
void VibrationController::TriggerSelection() { Trigger(HapticPreset::Selection); }
void VibrationController::TriggerSuccess() { Trigger(HapticPreset::Success); }
void VibrationController::TriggerWarning() { Trigger(HapticPreset::Warning); }

void VibrationController::ToggleVibro() {
    isVibroEnabled = !isVibroEnabled;
    onVibroToggled.Raise(isVibroEnabled);
}

// Without a progress manager the flag keeps its value. No event is raised, unlike in ToggleVibro.
void VibrationController::Load() {
    if (playerProgressManager) isVibroEnabled = playerProgressManager->GetPlayerProgress().IsVibroEnabled;
}

void VibrationController::Save() {
    if (playerProgressManager) playerProgressManager->GetPlayerProgress().IsVibroEnabled = isVibroEnabled;
}

}  // namespace Vorplex

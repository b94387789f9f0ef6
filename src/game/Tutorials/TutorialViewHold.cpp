/*
 * Adds up the time the pointer is held and fades the hint out when the total reaches holdDuration.
 * Construct supplies the input controller, and until then Update does nothing.
 */
#include "Tutorials/TutorialViewHold.h"

#include "Tutorials/HintFade.h"

#include "Services/InputController/IInputController.h"
#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex {

void TutorialViewHold::Construct(IInputController* inputController_) {
    inputController = inputController_;
    if (autoHide) HideNow();
}

void TutorialViewHold::Update() {
    if (!inputController || !inputController->GetPointerHeld()) return;
    // The total carries over between presses: with a holdDuration of 1, two holds of half a second
    // are enough.
    currentHoldDuration += Engine::Time::DeltaTime();
    // The isHidden check keeps a pointer that is still held from starting the fade again on each
    // frame.
    if (currentHoldDuration >= holdDuration && !isHidden) Hide();
}

void TutorialViewHold::Show() {
    isHidden = false;
    FadeHintIn(*gameObject(), canvasGroup.Get(), fadeDuration);
}

void TutorialViewHold::ShowNow() {
    isHidden = false;
    gameObject()->SetActive(true);
}

void TutorialViewHold::Hide() {
    isHidden = true;
    FadeHintOut(canvasGroup.Get(), fadeDuration, [this] { HideNow(); });
}

void TutorialViewHold::HideNow() {
    isHidden = true;
    gameObject()->SetActive(false);
}

void TutorialViewHold::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
}

}  // namespace Vorplex

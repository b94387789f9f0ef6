#include "Tutorials/TutorialViewHold.h"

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
    currentHoldDuration += Engine::Time::DeltaTime();
    if (currentHoldDuration >= holdDuration && !isHidden) Hide();
}

void TutorialViewHold::Show() {
    isHidden = false;
    ShowNow();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        Engine::Tweens::Kill(group);
        Engine::FadeTo(*group, 1.f, fadeDuration).SetUpdate(true);
    }
}

void TutorialViewHold::ShowNow() {
    isHidden = false;
    gameObject()->SetActive(true);
}

void TutorialViewHold::Hide() {
    isHidden = true;
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        HideNow();
        return;
    }
    Engine::Tweens::Kill(group);
    Engine::FadeTo(*group, 0.f, fadeDuration).SetUpdate(true).OnComplete([this] { HideNow(); });
}

void TutorialViewHold::HideNow() {
    isHidden = true;
    gameObject()->SetActive(false);
}

void TutorialViewHold::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
}

}  // namespace Vorplex

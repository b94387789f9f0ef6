/*
 * Fades a canvas group in or out by the type name of the window that each UIWindow::OnOpen event
 * carries. A panel that stays active listens only while enabled; one that deactivates itself
 * listens from Awake until OnDestroy. isShown takes the new goal at once while the alpha follows
 * over the fade, and the panel itself is the id under which its tweens are killed.
 */
#include "UI/GridPhasePanel.h"

#include <algorithm>

#include "UI/UIWindow.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex {

void GridPhasePanel::Awake() {
    // A panel that switches itself off must hear the window that brings it back.
    if (deactivateWhenHidden) Listen();
}

void GridPhasePanel::OnEnable() {
    Listen();
}

void GridPhasePanel::OnDisable() {
    if (!deactivateWhenHidden) StopListening();
    // A fade cut short lands on its end, not half way.
    if (Engine::Tweens::Kill(this) > 0) {
        if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = isShown ? 1.f : 0.f;
    }
}

void GridPhasePanel::OnDestroy() {
    StopListening();
}

void GridPhasePanel::Listen() {
    // Awake and OnEnable may both get here; a nonzero token means the panel already listens, so
    // one event is not handled twice.
    if (onOpenToken != 0) return;
    onOpenToken = UIWindow::OnOpen.Subscribe([this](UIWindow* window) { UIWindow_OnOpen(window); });
}

void GridPhasePanel::StopListening() {
    UIWindow::OnOpen.Unsubscribe(onOpenToken);
    onOpenToken = 0;
}

bool GridPhasePanel::ShowsWith(const UIWindow& window) const {
    return std::find(shownWith.begin(), shownWith.end(), window.TypeName()) != shownWith.end();
}

void GridPhasePanel::UIWindow_OnOpen(UIWindow* window) {
    // A null window matches nothing and hides the panel.
    if (window && ShowsWith(*window))
        Show();
    else
        Hide();
}

void GridPhasePanel::Show() {
    isShown = true;
    if (deactivateWhenHidden) gameObject()->SetActive(true);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    Fade(1.f);
}

void GridPhasePanel::Hide() {
    isShown = false;
    // Deaf at once: a finger on the run's scene must not reach a card fading out under it.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    // An object that is already off has nothing to fade, so the alpha drops to 0 and the next Show
    // rises from there.
    if (deactivateWhenHidden && !gameObject()->activeSelf()) {
        if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.f;
        return;
    }
    Fade(0.f);
}

void GridPhasePanel::Fade(float alpha) {
    // The new fade goes on from the alpha the old one reached, and the killed fade-out can no
    // longer switch the object off.
    Engine::Tweens::Kill(this);
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    auto tween = Engine::Tweens::To<float>([group] { return group->alpha; },
                                           [group](const float& a) { group->alpha = a; }, alpha, kFadeSeconds)
                     .SetUpdate(true)
                     .SetId(this)
                     .SetLink(gameObject());
    if (alpha <= 0.f && deactivateWhenHidden) tween.OnComplete([this] { gameObject()->SetActive(false); });
}

void GridPhasePanel::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
}

}  // namespace Vorplex

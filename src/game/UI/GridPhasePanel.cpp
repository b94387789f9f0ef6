#include "UI/GridPhasePanel.h"

#include "UI/UIWindow.h"
#include "UI/Windows/MainMenu.h"
#include "UI/Windows/SettingsWindow.h"
#include "engine/scene/CloneMap.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex {

void GridPhasePanel::OnEnable() {
    onOpenToken = UIWindow::OnOpen.Subscribe([this](UIWindow* window) { UIWindow_OnOpen(window); });
}

void GridPhasePanel::OnDisable() {
    UIWindow::OnOpen.Unsubscribe(onOpenToken);
    onOpenToken = 0;
    Engine::Tweens::Kill(this);
}

void GridPhasePanel::UIWindow_OnOpen(UIWindow* window) {
    if (dynamic_cast<MainMenu*>(window) || dynamic_cast<SettingsWindow*>(window))
        Show();
    else
        Hide();
}

void GridPhasePanel::Show() {
    isShown = true;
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
    Fade(0.f);
}

void GridPhasePanel::Fade(float alpha) {
    Engine::Tweens::Kill(this);
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    Engine::Tweens::To<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; },
                              alpha, kFadeSeconds)
        .SetUpdate(true)
        .SetId(this)
        .SetLink(gameObject());
}

void GridPhasePanel::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
}

}  // namespace Vorplex

#include "UI/UIWindow.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

Engine::Event<UIWindow*> UIWindow::OnOpen;

namespace {

// OutBack with the usual overshoot, clamped: the window never overshoots, it just gets there early.
float ClampedOutBack(float x) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.f;
    float u = x - 1.f;
    return std::clamp(1.f + c3 * u * u * u + c1 * u * u, 0.f, 1.f);
}

Engine::RoutineScheduler* Scheduler() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? &runtime->Routines() : Engine::RoutineScheduler::Current();
}

}  // namespace

void UIWindow::Awake() {
    // A copied window must not stop its original's animation.
    menuAnimation = {};
    if (!canvasGroup) {
        canvasGroup = GetComponent<Engine::CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject()->AddComponent<Engine::CanvasGroup>();
    }
    if (!baseRect) baseRect = GetComponent<Engine::RectTransform>();
    onOpenToken = OnOpen.Subscribe([this](UIWindow* opened) {
        if (opened != this && isOpen) CloseAnimated();
    });
}

void UIWindow::Start() {
    // A window the game already opened or closed keeps that: a copied template's windows start a frame
    // after they are made, and the state that made them may have opened one in between.
    if (toldBeforeStart) return;
    if (closeOnStart)
        CloseNow();
    else
        OpenNow();
}

void UIWindow::OnDestroy() {
    OnOpen.Unsubscribe(onOpenToken);
    onOpenToken = 0;
    StopMenuAnimation();
    // The tweens of the window and its kinds are id'd with it; none of them may outlive it.
    Engine::Tweens::Kill(this);
    RemoveEvents();
}

void UIWindow::OpenNow() {
    toldBeforeStart = true;
    gameObject()->SetActive(true);
    StopMenuAnimation();
    SetAlpha(1.f);
    transform()->SetLocalScale({1.f, 1.f, 1.f});
    isOpen = true;
    OnOpen.Raise(this);
    SignEvents();
    Open();
}

void UIWindow::OpenAnimated() {
    toldBeforeStart = true;
    gameObject()->SetActive(true);
    StartMenuAnimation(1.f, {1.f, 1.f, 1.f});
    isOpen = true;
    OnOpen.Raise(this);
    SignEvents();
    Open();
}

void UIWindow::CloseNow() {
    toldBeforeStart = true;
    StopMenuAnimation();
    SetAlpha(0.f);
    transform()->SetLocalScale({kClosedScale, kClosedScale, kClosedScale});
    gameObject()->SetActive(false);
    isOpen = false;
    RemoveEvents();
    Close();
}

void UIWindow::CloseAnimated() {
    toldBeforeStart = true;
    StartMenuAnimation(0.f, {kClosedScale, kClosedScale, kClosedScale});
    isOpen = false;
    RemoveEvents();
    Close();
}

void UIWindow::StartMenuAnimation(float endAlpha, const Engine::Vector3& endScale) {
    StopMenuAnimation();
    if (Engine::RoutineScheduler* s = Scheduler())
        menuAnimation = s->Start(MenuAnimation(endAlpha, endScale), this);
}

void UIWindow::StopMenuAnimation() {
    if (menuAnimation) {
        if (Engine::RoutineScheduler* s = Scheduler()) s->Stop(menuAnimation);
    }
    menuAnimation = {};
}

bool UIWindow::IsAnimating() const {
    Engine::RoutineScheduler* s = Scheduler();
    return menuAnimation && s && s->IsRunning(menuAnimation);
}

Engine::Routine UIWindow::MenuAnimation(float endAlpha, Engine::Vector3 endScale) {
    const float a0 = Alpha();
    const Engine::Vector3 s0 = transform()->localScale();
    float t = 0.f;
    // A zero duration would never step: it lands on the end values at once instead.
    do {
        t += Engine::Time::UnscaledDeltaTime();
        const float e = animTime > 0.f ? ClampedOutBack(t / animTime) : 1.f;
        SetAlpha(a0 + (endAlpha - a0) * e);
        transform()->SetLocalScale(s0 + (endScale - s0) * e);
        co_await Engine::NextFrame{};
    } while (t < animTime);
    menuAnimation = {};
    if (Alpha() <= 0.f) gameObject()->SetActive(false);
}

void UIWindow::SetAlpha(float alpha) {
    if (Engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = alpha;
}

float UIWindow::Alpha() const {
    const Engine::CanvasGroup* g = canvasGroup.Get();
    return g ? g->alpha : 1.f;
}

void UIWindow::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(canvasGroup);
    map.Remap(baseRect);
}

}  // namespace Vorplex

/*
 * Base behaviour shared by the finger hints: showing and hiding, the play state, and turning
 * targets into positions the finger can be anchored at. Becoming active starts play if autoPlay is
 * set, and becoming inactive stops it. HideNow works by switching the object off. Play and Stop
 * here only flip isPlaying, so a derived hint adds its motion on top.
 */
#include "Tutorials/TutorialView.h"

#include "Tutorials/HintFade.h"

#include "Infrastructure/ServicesLocator.h"
#include "Services/InputController/IInputController.h"
#include "engine/render/Camera.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

void TutorialView::Start() {
    auto* locator = ServicesLocator::Instance();
    if (locator && locator->HasService<IInputController>())
        inputController = locator->GetService<IInputController>();
    Initialize();
}

void TutorialView::Initialize() {
    if (!canvasGroup.Get()) canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void TutorialView::OnEnable() {
    if (autoPlay) Play();
}

void TutorialView::OnDisable() {
    Stop();
}

// The hide fade ends by calling back into this view, so it is killed before the view goes.
void TutorialView::OnDestroy() {
    Stop();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) Engine::Tweens::Kill(group);
}

// Hide sets isHidden before its fade starts, so another press during the fade doesn't start it
// over. Without an input service, autoClose has no effect.
void TutorialView::LateUpdate() {
    if (autoClose && !isHidden && inputController && inputController->GetPointerDownOnScene()) Hide();
}

void TutorialView::Show() {
    isHidden = false;
    FadeHintIn(*gameObject(), canvasGroup.Get(), fadeDuration);
}

void TutorialView::ShowNow() {
    isHidden = false;
    gameObject()->SetActive(true);
}

// With a group, the object stays active until the fade completes, although IsHidden is already
// true.
void TutorialView::Hide() {
    isHidden = true;
    FadeHintOut(canvasGroup.Get(), fadeDuration, [this] { HideNow(); });
}

void TutorialView::HideNow() {
    isHidden = true;
    gameObject()->SetActive(false);
}

void TutorialView::Play() {
    isPlaying = true;
}

void TutorialView::Stop() {
    isPlaying = false;
}

Engine::RectTransform* TutorialView::Space() const {
    return GetComponent<Engine::RectTransform>();
}

// Points that no longer exist are left out, so the path can be shorter than the list, or empty.
// Callers must check before taking its ends.
std::vector<Engine::Vector2> TutorialView::PathThrough(
    const std::vector<Engine::Weak<Engine::RectTransform>>& points) const {
    std::vector<Engine::Vector2> path;
    const Engine::RectTransform* space = Space();
    if (!space) return path;
    for (const auto& weak : points)
        if (const Engine::RectTransform* point = weak.Get())
            path.push_back(ToCanvasPoint(*space, point->ScreenRect().center()));
    return path;
}

// On false, screenPoint keeps its old value. A user-interface element is tried first and needs no
// camera.
bool TutorialView::ScreenPointOf(const Engine::Component& target, Engine::Vector2& screenPoint) {
    if (const auto* rect = target.GetComponent<Engine::RectTransform>()) {
        screenPoint = rect->ScreenRect().center();
        return true;
    }
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    const Engine::Vector3 p = camera->WorldToScreenPoint(target.transform()->position());
    if (p.z <= 0.f) return false;
    screenPoint = {p.x, p.y};
    return true;
}

// A rectangle whose transform can't be inverted, such as one scaled to zero, gives (0, 0), its
// centre. Otherwise a local point (150, 80) in a rectangle centred on (100, 50) becomes (50, 30).
Engine::Vector2 TutorialView::ToCanvasPoint(const Engine::RectTransform& space, Engine::Vector2 screenPoint) {
    Engine::Affine2 fromScreen;
    if (!space.localToScreen().Invert(fromScreen)) return {};
    const Engine::Vector2 local = fromScreen.Apply(screenPoint);
    const Engine::Vector2 centre = space.layoutRect().center();
    return {local.x - centre.x, local.y - centre.y};
}

void TutorialView::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(finger);
    map.Remap(canvasGroup);
}

}  // namespace Vorplex

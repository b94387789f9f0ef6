/*
 * Plays a tapping finger and an optional ring as two separate loops of equal length. Both carry
 * the hint's transform as their tag, so one Stop ends them together. SetPosition moves the whole
 * hint, while the finger animates within it.
 */
#include "Tutorials/TutorialViewTap.h"

#include "engine/math/Vector3.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

namespace {
// Where the finger rests between taps, as an anchored position; it presses down at (0, 0).
constexpr Engine::Vector2 kRaised{10.f, 10.f};
}  // namespace

// The hint is itself anchored in its parent, so the point is converted into the parent's
// rectangle. Without a parent rectangle nothing moves.
void TutorialViewTap::SetPosition(Engine::Vector2 screenPoint) {
    Engine::RectTransform* own = Space();
    Engine::RectTransform* parent = own ? own->parentRect() : nullptr;
    if (!parent) return;
    own->anchoredPosition = ToCanvasPoint(*parent, screenPoint);
}

void TutorialViewTap::SetPosition(const Engine::Component& target) {
    Engine::Vector2 p;
    if (ScreenPointOf(target, p)) SetPosition(p);
}

// The hint starts out hidden: initialising ends by switching its object off.
void TutorialViewTap::Initialize() {
    TutorialView::Initialize();
    HideNow();
}

void TutorialViewTap::Play() {
    Stop();
    isPlaying = true;
    Engine::RectTransform* f = finger.Get();
    Engine::RectTransform* splash = clickSplash.Get();
    if (!f) return;
    const float d = duration;
    // A stopped loop can leave the finger lowered and shrunk, so both are put back before the new
    // one starts.
    f->anchoredPosition = kRaised;
    f->transform()->SetLocalScale(Engine::Vector3::One());
    Engine::Sequence press = Engine::Tweens::Sequence();
    press.Append(Engine::AnchorPosTo(*f, {0.f, 0.f}, d).SetEase(Engine::Ease::Linear))
        .Join(Engine::ScaleTo(*f->transform(), fingerScaleMultiplier, d).SetEase(Engine::Ease::Linear))
        .Append(Engine::AnchorPosTo(*f, kRaised, d).SetEase(Engine::Ease::Linear))
        .Join(Engine::ScaleTo(*f->transform(), 1.f, d).SetEase(Engine::Ease::Linear))
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true)
        .SetId(transform())
        .SetLink(gameObject());
    if (!splash) return;
    splash->transform()->SetLocalScale(Engine::Vector3::Zero());
    Engine::Sequence ring = Engine::Tweens::Sequence();
    // The ring waits out the press and pops as the finger lifts. With a duration of 1 it starts
    // growing at 1 second, is full at 1.5 and gone at 2, just as the finger's loop ends. Changing
    // either loop's length would make them drift apart.
    ring.AppendInterval(d)
        .Append(Engine::ScaleTo(*splash->transform(), circleScaleMultiplier, d * 0.5f))
        .Append(Engine::ScaleTo(*splash->transform(), 0.f, d * 0.5f))
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true)
        .SetId(transform())
        .SetLink(gameObject());
}

void TutorialViewTap::Stop() {
    TutorialView::Stop();
    Engine::Tweens::Kill(transform());
}

void TutorialViewTap::RemapReferences(const Engine::CloneMap& map) {
    TutorialView::RemapReferences(map);
    map.Remap(clickSplash);
}

}  // namespace Vorplex

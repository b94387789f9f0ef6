/*
 * Loops the finger along a curve through the path that Initialize converts from the points. One
 * tweened share drives the motion, and each update looks up the curve position for it. The
 * sequence carries the hint's transform as its tag, which is how Stop finds it.
 */
#include "Tutorials/TutorialViewMove.h"

#include "Tutorials/CatmullRom.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

void TutorialViewMove::Initialize() {
    TutorialView::Initialize();
    path = PathThrough(points);
}

// Stopping first ends the previous loop, so two sequences never drive the same finger.
void TutorialViewMove::Play() {
    Stop();
    isPlaying = true;
    Engine::RectTransform* f = finger.Get();
    if (!f || path.empty()) return;
    f->anchoredPosition = path.front();
    // The curve is walked by one number from 0 to 1; the finger goes where the curve is at that share.
    Engine::Sequence move = Engine::Tweens::Sequence();
    // The setter reads the path member on every update, so a path rebuilt during play is used at
    // once. The finger is held by plain pointer and must outlive the motion. Over 2 seconds, half
    // a second gives a share of 0.25.
    move.Append(Engine::Tweens::To<float>(
                    [] { return 0.f; },
                    [this, f](const float& t) { f->anchoredPosition = CatmullRom::At(path, t); }, 1.f,
                    duration)
                    .SetEase(Engine::Ease::Linear))
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true)
        .SetId(transform())
        .SetLink(gameObject());
}

void TutorialViewMove::Stop() {
    TutorialView::Stop();
    Engine::Tweens::Kill(transform());
}

void TutorialViewMove::RemapReferences(const Engine::CloneMap& map) {
    TutorialView::RemapReferences(map);
    map.RemapAll(points);
}

}  // namespace Vorplex

/*
 * Slides the finger back and forth between the first and last points at a steady pace, ignoring
 * those between. Initialize fixes the path, Play starts the loop from its first position, and Stop
 * kills it by the hint's transform.
 */
#include "Tutorials/TutorialViewSlideHorizontal.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

void TutorialViewSlideHorizontal::Initialize() {
    TutorialView::Initialize();
    path = PathThrough(points);
}

void TutorialViewSlideHorizontal::Play() {
    Stop();
    isPlaying = true;
    Engine::RectTransform* f = finger.Get();
    if (!f || path.empty()) return;
    f->anchoredPosition = path.front();
    // Each pass goes out and back, 2 seconds for a duration of 1. Yoyo runs every other pass
    // backwards, but the two legs mirror each other, so each pass looks the same and starts and
    // ends at the first point.
    Engine::Sequence slide = Engine::Tweens::Sequence();
    slide.Append(Engine::AnchorPosTo(*f, path.back(), duration).SetEase(Engine::Ease::Linear))
        .Append(Engine::AnchorPosTo(*f, path.front(), duration).SetEase(Engine::Ease::Linear))
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetUpdate(true)
        .SetId(transform())
        .SetLink(gameObject());
}

void TutorialViewSlideHorizontal::Stop() {
    TutorialView::Stop();
    Engine::Tweens::Kill(transform());
}

void TutorialViewSlideHorizontal::RemapReferences(const Engine::CloneMap& map) {
    TutorialView::RemapReferences(map);
    map.RemapAll(points);
}

}  // namespace Vorplex

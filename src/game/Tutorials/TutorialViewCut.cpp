/*
 * Loops the finger along a straight stroke between the ends of a path, passing over any points in
 * between. Initialize converts the points once, so moving them later changes nothing until it runs
 * again. Play tags its sequence with the hint's transform, and Stop kills by that same tag.
 */
#include "Tutorials/TutorialViewCut.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex {

void TutorialViewCut::Initialize() {
    TutorialView::Initialize();
    path = PathThrough(points);
}

// isPlaying turns true even when there is no finger or path to animate.
void TutorialViewCut::Play() {
    Stop();
    isPlaying = true;
    Engine::RectTransform* f = finger.Get();
    if (!f || path.empty()) return;
    f->anchoredPosition = path.front();
    // With a duration of 1 second the stroke takes 1 second and the return 0.01.
    Engine::Sequence cut = Engine::Tweens::Sequence();
    cut.Append(Engine::AnchorPosTo(*f, path.back(), duration))
        .Append(Engine::AnchorPosTo(*f, path.front(), duration * 0.01f))
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true)
        .SetId(transform())
        .SetLink(gameObject());
}

void TutorialViewCut::Stop() {
    TutorialView::Stop();
    Engine::Tweens::Kill(transform());
}

void TutorialViewCut::RemapReferences(const Engine::CloneMap& map) {
    TutorialView::RemapReferences(map);
    map.RemapAll(points);
}

}  // namespace Vorplex

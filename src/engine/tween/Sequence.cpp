/*
 * Places tweens, gaps and callbacks on a sequence's timeline by turning each request into a start
 * time. Placements go through the manager, which inserts them in time order, while the interval
 * calls change the record directly. Once the sequence can no longer be edited a call changes
 * nothing, but it still returns the same handle so chains go on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (TweenManager* m = Manager()) {
        if (const TweenRecord* s = m->Editable(*this)) m->AddToSequence(*this, tween, s->duration, true);
    }
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (TweenManager* m = Manager()) {
        // Passing false leaves lastInsertTime alone, so several joins in a row all start with the
        // same tween.
        if (const TweenRecord* s = m->Editable(*this))
            m->AddToSequence(*this, tween, s->lastInsertTime, false);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(*this, tween, atTime, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager* m = Manager();
    if (TweenRecord* s = m ? m->Editable(*this) : nullptr) s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenManager* m = Manager();
    TweenRecord* s = m ? m->Editable(*this) : nullptr;
    if (!s || seconds <= 0.f) return *this;
    for (SequenceItem& item : s->items) item.start += seconds;
    s->duration += seconds;
    // Moved along with the items, so a later Join still lines up with the tween last placed.
    s->lastInsertTime += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = Manager()) {
        if (const TweenRecord* s = m->Editable(*this))
            m->AddCallback(*this, s->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (TweenManager* m = Manager()) m->AddCallback(*this, atTime, std::move(callback));
    return *this;
}

}  // namespace Engine

#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

// A timeline of tweens, intervals and callbacks that plays as one tween. Build it before it starts
// playing (before the next update): once it has started, or once it sits inside another sequence, it
// accepts nothing more. A tween can be placed only while it has not started and is in no sequence; from
// then on the sequence alone moves it. Its ease (linear unless set) applies to the whole timeline.
// A callback fires whenever the timeline passes its time, so a yoyo loop fires the ones it passes on the
// way back too; incremental loops of a sequence simply restart.
class Sequence final : public BasicTween<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween last appended or inserted.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything placed so far later by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    friend class TweenManager;
    explicit Sequence(const TweenHandle& handle) : BasicTween(handle) {}
};

extern template class BasicTween<Sequence>;

}  // namespace Engine

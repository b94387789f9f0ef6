#pragma once

// Internal to the tween module: the pooled state behind a handle.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenId.h"

namespace Engine {

inline constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

// One entry of a sequence's timeline: a tween (child) or a callback.
struct SequenceItem {
    double start = 0.0;
    double length = 0.0;
    std::uint32_t child = kNoTween;
    std::function<void()> callback;
};

struct TweenRecord {
    using Callback = std::function<void()>;

    // Bumped when the tween dies, so every handle issued before turns inert.
    std::uint32_t generation = 1;
    bool alive = false;
    // Still listed among the manager's top-level entries (removed at the next update).
    bool inActiveList = false;
    bool released = true;
    bool isSequence = false;
    std::uint32_t parent = kNoTween;

    double duration = 0.0;  // one loop; for a sequence, its timeline
    float delay = 0.f;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool playing = true;
    bool isFrom = false;
    bool isRelative = false;
    Ease ease = kDefaultEase;
    EaseCurve curve;

    double time = 0.0;      // position on the whole timeline, delay included
    std::int64_t loop = 0;  // loop last shown
    bool started = false;   // delay over, start values read, OnStart fired
    bool atEnd = false;     // last shown at the very end (OnComplete already fired for it)

    TweenId id;
    Object::Handle link;

    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;

    DriverSlot driver;

    // Sequences only. items stay sorted by start.
    std::vector<SequenceItem> items;
    double lastInsertTime = 0.0;
    double shownLocal = -1.0;  // timeline position last shown in this loop; -1 before the first
    std::int64_t shownLoop = -1;

    bool IsNested() const { return parent != kNoTween; }
    bool Touched() const { return started || time > 0.0; }
    double FullLength() const { return double(delay) + double(duration) * double(loops < 0 ? 1 : loops); }
    float EasedProgress(float t) const { return curve ? curve(t) : EvaluateEase(ease, t); }
};

}  // namespace Engine

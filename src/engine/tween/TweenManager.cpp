/*
 * Keeps tweens in a pool of reusable records and moves the top-level ones each frame. Update hands
 * the time step to Advance, and Goto turns the new time into a loop and position, fires callbacks
 * and renders; a sequence renders by sending its children through Goto in turn. Callbacks and
 * setters may kill or restart tweens at any of these points, so killing only marks a record dead
 * and changes its generation. Its contents are dropped when the outermost DispatchScope closes,
 * which keeps references to records usable until then.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

// The common value tweens live inside their pooled record.
static_assert(DriverSlot::kFitsInline<ValueDriver<Vector3>>);
static_assert(DriverSlot::kFitsInline<ValueDriver<Color>>);

namespace {

TweenManager*& CurrentManager() {
    static TweenManager* current = nullptr;
    return current;
}

// Serials start at 1 so a default handle (serial 0) never resolves.
std::uint32_t NextSerial() {
    static std::uint32_t last = 0;
    return ++last;
}

// Everything but the generation and the resources Release() already dropped.
void ResetForUse(TweenRecord& r) {
    r.alive = true;
    r.released = false;
    r.isSequence = false;
    r.parent = kNoTween;
    r.duration = 0.0;
    r.delay = 0.f;
    r.loops = 1;
    r.loopType = LoopType::Restart;
    r.ignoreTimeScale = false;
    r.playing = true;
    r.isFrom = false;
    r.isRelative = false;
    r.ease = kDefaultEase;
    r.time = 0.0;
    r.loop = 0;
    r.started = false;
    r.atEnd = false;
    r.lastInsertTime = 0.0;
    // Below any timeline position, so a callback placed at time 0 still counts as crossed on the
    // first render.
    r.shownLocal = -1.0;
    r.shownLoop = -1;
}

}  // namespace

TweenManager::DispatchScope::~DispatchScope() {
    // Only the outermost scope releases; an inner one closes while callers further up still use
    // their records.
    if (--m_.dispatchDepth_ == 0) m_.FlushReleases();
}

TweenManager::TweenManager() : serial_(NextSerial()) {
    constexpr std::size_t kInitial = 64;
    records_.reserve(kInitial);
    free_.reserve(kInitial);
    active_.reserve(kInitial);
    pendingRelease_.reserve(kInitial);
    // The newest manager becomes the current one, and handles from an older one stop resolving.
    CurrentManager() = this;
}

TweenManager::~TweenManager() {
    // First, so callbacks destroyed with the records cannot reach a half-destroyed manager.
    if (CurrentManager() == this) CurrentManager() = nullptr;
}

TweenManager* TweenManager::Current() {
    return CurrentManager();
}

TweenRecord& TweenManager::At(std::uint32_t index) const {
    // Records are held by pointer, so this reference stays good when a callback creates tweens and
    // records_ grows.
    return *records_[index];
}

std::uint32_t TweenManager::Acquire() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.push_back(std::make_unique<TweenRecord>());
        // Any record may come back as a short sequence: with room for its steps it allocates nothing then.
        records_.back()->items.reserve(kReservedSequenceItems);
    }
    TweenRecord& r = At(index);
    ResetForUse(r);
    r.inActiveList = true;
    active_.push_back(index);
    ++activeCount_;
    return index;
}

TweenHandle TweenManager::HandleOf(std::uint32_t index) const {
    return TweenHandle(serial_, index, At(index).generation);
}

TweenRecord* TweenManager::Resolve(const TweenHandle& handle) const {
    if (handle.serial_ != serial_ || handle.index_ >= records_.size()) return nullptr;
    TweenRecord& r = At(handle.index_);
    // Killing raises the generation, so a handle from a record's earlier use does not match the
    // tween that occupies it now.
    return r.alive && r.generation == handle.generation_ ? &r : nullptr;
}

std::pair<Tween, DriverSlot*> TweenManager::NewTween(float duration) {
    const std::uint32_t index = Acquire();
    TweenRecord& r = At(index);
    r.duration = std::max(0.f, duration);
    // The slot is still empty and is to be filled before the tween starts: Goto captures only if a
    // driver is present, and Render writes nothing without one.
    return {Tween(HandleOf(index)), &r.driver};
}

Sequence TweenManager::NewSequence() {
    const std::uint32_t index = Acquire();
    TweenRecord& r = At(index);
    r.isSequence = true;
    // Replaces the default ease, which would otherwise bend the timing of everything on the
    // timeline.
    r.ease = Ease::Linear;
    return Sequence(HandleOf(index));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    // A sequence holding one callback at its end: OnComplete stays free for the caller.
    const std::uint32_t index = Acquire();
    TweenRecord& r = At(index);
    r.isSequence = true;
    r.ease = Ease::Linear;
    r.ignoreTimeScale = ignoreTimeScale;
    r.duration = std::max(0.f, seconds);
    SequenceItem item;
    // The callback sits exactly at the end. With 0 seconds it fires on the first update, because
    // shownLocal starts at -1 and the timeline reaches 0.
    item.start = r.duration;
    item.callback = std::move(callback);
    r.items.push_back(std::move(item));
    return Tween(HandleOf(index));
}

// ---- Sequence building ----

TweenRecord* TweenManager::Editable(const TweenHandle& sequence) const {
    TweenRecord* s = Resolve(sequence);
    return s && s->isSequence && !s->IsNested() && !s->Touched() ? s : nullptr;
}

void TweenManager::AddToSequence(const TweenHandle& sequence, const TweenHandle& tween, double atTime,
                                 bool setsInsertTime) {
    TweenRecord* s = Editable(sequence);
    TweenRecord* c = Resolve(tween);
    if (!s || !c || c == s || c->IsNested() || c->Touched()) return;
    // An endless tween inside a timeline plays once: the timeline needs an end.
    if (c->loops < 0) c->loops = 1;
    c->parent = sequence.index_;
    // The count covers top-level tweens only. The entry in active_ stays until the next Update
    // compacts the list, which is why loops over that list also test IsNested().
    --activeCount_;
    SequenceItem item;
    item.start = std::max(0.0, atTime);
    item.length = c->FullLength();
    item.child = tween.index_;
    // upper_bound puts the item after those with an equal start, so items placed at the same time
    // play in the order they were added.
    auto at = std::upper_bound(s->items.begin(), s->items.end(), item.start,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    s->items.insert(at, std::move(item));
    // The timeline grows only if the tween sticks out: a 1 s tween at 2 leaves a duration of 5 as
    // it is, while one at 4.5 makes it 5.5.
    s->duration = std::max(s->duration, std::max(0.0, atTime) + c->FullLength());
    if (setsInsertTime) s->lastInsertTime = std::max(0.0, atTime);
}

void TweenManager::AddCallback(const TweenHandle& sequence, double atTime, std::function<void()> callback) {
    TweenRecord* s = Editable(sequence);
    if (!s) return;
    SequenceItem item;
    item.start = std::max(0.0, atTime);
    item.callback = std::move(callback);
    auto at = std::upper_bound(s->items.begin(), s->items.end(), item.start,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    // Read before the item is moved away. A callback past the end lengthens the timeline, or it
    // would not be reached.
    s->duration = std::max(s->duration, item.start);
    s->items.insert(at, std::move(item));
}

// ---- Playing ----

void TweenManager::Update() {
    {
        DispatchScope scope(*this);
        const double scaled = Time::DeltaTime();
        const double unscaled = Time::UnscaledDeltaTime();
        // Tweens created by callbacks during this update are appended past count and wait a frame.
        const std::size_t count = active_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t index = active_[i];
            TweenRecord& r = At(index);
            // A callback earlier in this pass may have killed this tween or placed it in a
            // sequence.
            if (!r.alive || r.IsNested()) continue;
            if (r.link && !*r.link) {
                KillTween(index);
                continue;
            }
            if (r.playing) Advance(index, r.ignoreTimeScale ? unscaled : scaled);
        }
    }
    // Drop dead and nested entries; dead records go back to the pool.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& r = At(index);
        if (r.alive && !r.IsNested()) {
            // Survivors keep their relative order, so tweens go on updating in the order they were
            // created.
            active_[kept++] = index;
            continue;
        }
        r.inActiveList = false;
        // A dead record returns to the pool at whichever comes second, its release or its removal
        // from this list, so its index is pushed once.
        if (r.released) free_.push_back(index);
    }
    active_.resize(kept);
}

void TweenManager::Advance(std::uint32_t index, double dt) {
    TweenRecord& r = At(index);
    // A zero step is skipped only after the start, so a tween without a delay still starts while
    // the time scale is 0.
    if (dt <= 0.0 && r.started) return;
    if (Goto(index, r.time + dt) == Step::Finished) KillTween(index);
}

// Moves a tween to an absolute time, delay included, firing whatever lies on the way. Finished
// tells the caller that the end is reached: Advance and CompleteTween then kill the tween, while
// ShowChild ignores it so a sequence can play the child again. Killed and Running after an
// interruption mean that a callback has already decided what happens next.
TweenManager::Step TweenManager::Goto(std::uint32_t index, double to) {
    TweenRecord& r = At(index);
    const std::uint32_t generation = r.generation;
    // A callback may kill the tween, or move it (Restart, Complete): either way this pass is over.
    const auto interrupted = [&] { return r.generation != generation || r.time != to; };
    const auto result = [&] { return r.generation != generation ? Step::Killed : Step::Running; };

    // Stored before any callback runs, because interrupted() takes a different time as the sign
    // that someone moved the tween.
    r.time = to;
    const double active = to - r.delay;
    if (active < 0.0) {
        // Only a parent going back, or a restart, brings a started tween before its delay.
        if (r.started) ShowStart(index);
        r.loop = 0;
        r.atEnd = false;
        return result();
    }
    if (!r.started) {
        // Rewinding does not clear this flag, so after a restart neither Capture nor OnStart runs
        // again and the start values read here are kept.
        r.started = true;
        if (r.driver) r.driver.Get()->Capture(r.isFrom, r.isRelative);
        Fire(index, &TweenRecord::onStart);
        if (interrupted()) return result();
    }

    std::int64_t loop = 0;
    double position = 0.0;
    bool finished = false;
    if (r.duration <= 0.0) {
        // A tween without length goes straight to its last loop and finishes in one step; an
        // endless one counts as a single loop.
        loop = (r.loops < 0 ? 1 : r.loops) - 1;
        finished = true;
    } else {
        // With a duration of 2 and 3 loops, 5 active seconds give done = 2, so loop 2 at position
        // 1. At 6 seconds done is 3, which selects loop 2 at its full duration and finishes.
        const double done = std::floor(active / r.duration);
        if (r.loops >= 0 && done >= r.loops) {
            loop = r.loops - 1;
            position = r.duration;
            finished = true;
        } else {
            loop = static_cast<std::int64_t>(done);
            position = active - done * r.duration;
        }
    }
    // Each loop passed on the way ends on its end value before its OnStepComplete.
    while (r.loop < loop) {
        // A long frame can pass several loops. Going from loop 0 to loop 2 shows the ends of loops
        // 0 and 1 and fires OnStepComplete after each.
        Render(index, r.loop, r.duration);
        if (interrupted()) return result();
        Fire(index, &TweenRecord::onStepComplete);
        if (interrupted()) return result();
        ++r.loop;
    }
    // Also handles a parent moving the tween back: the loop above is then skipped and no
    // OnStepComplete fires.
    r.loop = loop;
    Render(index, loop, position);
    if (interrupted()) return result();
    Fire(index, &TweenRecord::onUpdate);
    if (interrupted()) return result();
    if (!finished) {
        r.atEnd = false;
        return Step::Running;
    }
    if (r.atEnd) return Step::Finished;  // a parent holding it at its end
    // Set before the callbacks, so reaching the same end again does not fire them twice; moving
    // back into the tween clears it.
    r.atEnd = true;
    Fire(index, &TweenRecord::onStepComplete);
    if (interrupted()) return result();
    Fire(index, &TweenRecord::onComplete);
    if (interrupted()) return result();
    return Step::Finished;
}

void TweenManager::Render(std::uint32_t index, std::int64_t loop, double position) {
    TweenRecord& r = At(index);
    if (r.isSequence) {
        RenderSequence(index, loop, position);
        return;
    }
    if (!r.driver) return;
    // Without a length there is nothing to divide by, and the tween shows its end value.
    float u = r.duration > 0.0 ? static_cast<float>(position / r.duration) : 1.f;
    // Odd loops run backwards: a quarter of the way through loop 1, u becomes 0.75.
    if (r.loopType == LoopType::Yoyo && loop % 2 != 0) u = 1.f - u;
    // For an incremental tween from 0 to 10, loop 2 passes an offset of 2, so ValueDriver adds 20
    // to the eased value.
    r.driver.Get()->Apply(r.EasedProgress(u), r.loopType == LoopType::Incremental ? loop : 0);
}

void TweenManager::RenderSequence(std::uint32_t index, std::int64_t loop, double position) {
    TweenRecord& s = At(index);
    const std::uint32_t generation = s.generation;
    const auto killed = [&] { return s.generation != generation; };
    const double length = s.duration;
    double t = (s.loopType == LoopType::Yoyo && loop % 2 != 0) ? length - position : position;
    if (length > 0.0 && (s.curve || s.ease != Ease::Linear)) {
        // Curves that overshoot would otherwise put the time before 0 or past the end of the
        // timeline.
        t = std::clamp(length * s.EasedProgress(static_cast<float>(t / length)), 0.0, length);
    }
    if (loop != s.shownLoop) {
        // A yoyo turns round where it is; the other loop types start over.
        if (s.shownLoop >= 0 && s.loopType != LoopType::Yoyo) {
            // Also resets shownLocal to -1, so callbacks at the start of the timeline fire again
            // in the new loop.
            RewindChildren(index);
            if (killed()) return;
        }
        s.shownLoop = loop;
    }
    const double from = s.shownLocal;
    const bool atTimelineEnd = t >= length;
    // Items are sorted by start, so going forwards a tween that starts where another ends reads the value
    // the other left behind. A callback fires when the timeline crosses its time, in either direction.
    if (t >= from) {
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            if (DropChildIfTargetGone(index, i)) {
                if (killed()) return;
                continue;
            }
            const SequenceItem& item = s.items[i];
            if (item.child != kNoTween) {
                ShowChild(item, t, atTimelineEnd);
            } else if (from < item.start && item.start <= t && item.callback) {
                // The old position is excluded and the new one included, so a callback fires once
                // per crossing. One at the end of a yoyo timeline fires on arrival, and not again
                // when the way back leaves that same point.
                item.callback();
            }
            if (killed()) return;
        }
    } else {
        // Going back, the earliest item must write last. With tweens of one target at 0 to 1 and 1
        // to 2, moving back to 0.5 first returns the second to its start, then the first writes
        // its value at 0.5.
        for (std::size_t i = s.items.size(); i-- > 0;) {
            if (DropChildIfTargetGone(index, i)) {
                if (killed()) return;
                continue;
            }
            const SequenceItem& item = s.items[i];
            if (item.child != kNoTween) {
                ShowChild(item, t, false);
            } else if (t <= item.start && item.start < from && item.callback) {
                item.callback();
            }
            if (killed()) return;
        }
    }
    s.shownLocal = t;
}

void TweenManager::ShowChild(const SequenceItem& item, double t, bool atTimelineEnd) {
    TweenRecord& c = At(item.child);
    const bool atStart = c.started && c.time == 0.0 && !c.atEnd;
    if (t < item.start) {
        // Skipped for a child already at its start, so it does not rewrite its start value each
        // frame over another tween of the same target.
        if (c.Touched() && !atStart) RewindTween(item.child);
        return;
    }
    // At the end of the timeline the stored length is used as it is, so rounding in t - start
    // cannot leave the last child just short of its end.
    const double local = atTimelineEnd ? item.length : std::min(t - item.start, item.length);
    // An unchanged child is left alone, so a finished one does not keep overwriting later tweens.
    // At full length without atEnd it must still go on, because its completion has not fired.
    if (c.started && local == c.time && (c.atEnd || local < item.length)) return;
    Goto(item.child, local);
}

// Callers check started first: until Capture has run, ValueDriver's start holds the end value.
void TweenManager::ShowStart(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (r.isSequence)
        RewindChildren(index);
    else if (r.driver)
        r.driver.Get()->Apply(r.EasedProgress(0.f), 0);
}

void TweenManager::RewindTween(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (r.started) ShowStart(index);
    // Time 0 lies before the delay, so a restarted tween waits out its delay again.
    r.time = 0.0;
    r.loop = 0;
    r.atEnd = false;
    r.shownLocal = -1.0;
    r.shownLoop = -1;
}

void TweenManager::RewindChildren(std::uint32_t index) {
    TweenRecord& s = At(index);
    const std::uint32_t generation = s.generation;
    // Last to first, so where several children drive one target, the earliest child's start value
    // is the one that remains.
    for (std::size_t i = s.items.size(); i-- > 0;) {
        if (DropChildIfTargetGone(index, i)) {
            if (s.generation != generation) return;
            continue;
        }
        const std::uint32_t child = s.items[i].child;
        if (child == kNoTween) continue;
        TweenRecord& c = At(child);
        if (c.Touched() && !(c.started && c.time == 0.0 && !c.atEnd)) RewindTween(child);
        // Rewinding runs setters, and one of them may have killed this sequence.
        if (s.generation != generation) return;
    }
    s.shownLocal = -1.0;
    s.shownLoop = -1;
}

bool TweenManager::TargetGone(std::uint32_t index) const {
    const TweenRecord& r = At(index);
    return r.link && !*r.link;
}

// The item stays in the list without a child, so the indices used by the calling loops and the
// length of the timeline do not change.
bool TweenManager::DropChildIfTargetGone(std::uint32_t sequence, std::size_t item) {
    const std::uint32_t child = At(sequence).items[item].child;
    if (child == kNoTween || !TargetGone(child)) return false;
    // Out of the timeline first, so nothing of the sequence reaches it again; the rest plays on.
    At(sequence).items[item].child = kNoTween;
    KillTween(child);
    return true;
}

void TweenManager::Fire(std::uint32_t index, std::function<void()> TweenRecord::*callback) {
    TweenRecord& r = At(index);
    if (!(r.*callback)) return;
    // Holds back releases, so the record still exists after run() even if the callback kills its
    // own tween.
    DispatchScope scope(*this);
    // Run a moved-out copy: the callback may replace itself through its handle without destroying the
    // code that is running.
    std::function<void()> run = std::move(r.*callback);
    // A moved-from function has an unspecified state, so it is emptied explicitly. While the slot
    // is empty, a nested Fire of the same callback returns at once and cannot recurse.
    r.*callback = nullptr;
    run();
    // Put back only if the callback has not installed a replacement.
    if (!(r.*callback)) r.*callback = std::move(run);
}

// ---- Control ----

void TweenManager::CompleteTween(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.alive || r.IsNested()) return;
    DispatchScope scope(*this);
    // Completing would write the end values into a target that is gone.
    if (TargetGone(index)) {
        KillTween(index);
        return;
    }
    // An endless tween ends its current loop.
    if (r.loops < 0) r.loops = static_cast<int>(std::min<std::int64_t>(r.loop + 1, INT_MAX));
    // The jump goes through Goto, so a tween that has not started still captures its values and
    // fires OnStart, and remaining loops fire OnStepComplete. If a callback restarts the tween,
    // the result is not Finished and it lives on.
    if (Goto(index, r.FullLength()) == Step::Finished) KillTween(index);
}

void TweenManager::RestartTween(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.alive || r.IsNested()) return;
    DispatchScope scope(*this);
    if (TargetGone(index)) {
        KillTween(index);
        return;
    }
    const std::uint32_t generation = r.generation;
    RewindTween(index);
    // Rewinding runs setters that may kill the tween. A paused tween resumes here.
    if (r.generation == generation) r.playing = true;
}

void TweenManager::KillTween(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.alive) return;
    DispatchScope scope(*this);
    r.alive = false;
    // Done before OnKill fires, so inside that callback the tween's handles are already inactive
    // and a second kill returns early.
    ++r.generation;
    // A nested tween was already subtracted when it joined its sequence.
    if (!r.IsNested()) --activeCount_;
    pendingRelease_.push_back(index);
    Fire(index, &TweenRecord::onKill);
    // Children go after the parent's OnKill. The items are still intact because the scope above
    // delays the release.
    for (const SequenceItem& item : r.items) {
        if (item.child != kNoTween) KillTween(item.child);
    }
}

void TweenManager::KillHandle(const TweenHandle& handle, bool complete) {
    TweenRecord* r = Resolve(handle);
    if (!r || r->IsNested()) return;
    DispatchScope scope(*this);
    if (complete) CompleteTween(handle.index_);
    // Completing normally removes the tween, but a callback may have restarted it, so the handle
    // is looked up again.
    if (Resolve(handle)) KillTween(handle.index_);
}

void TweenManager::KillAll() {
    DispatchScope scope(*this);
    // Tweens created by OnKill callbacks lie past this count and survive.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        if (At(index).alive && !At(index).IsNested()) KillTween(index);
    }
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    DispatchScope scope(*this);
    int killed = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& r = At(index);
        if (!r.alive || r.IsNested() || !r.id.Matches(id)) continue;
        ++killed;
        if (complete) CompleteTween(index);
        // Does nothing if completing already killed the tween. The index cannot have passed to a
        // new tween, since releases wait for the scope.
        KillTween(index);
    }
    return killed;
}

int TweenManager::Complete(const TweenId& id) {
    DispatchScope scope(*this);
    int completed = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& r = At(index);
        if (!r.alive || r.IsNested() || !r.id.Matches(id)) continue;
        // Counted as matched, even if a callback then restarts the tween instead of letting it
        // end.
        ++completed;
        CompleteTween(index);
    }
    return completed;
}

bool TweenManager::IsTweening(const TweenId& id) const {
    for (const std::uint32_t index : active_) {
        const TweenRecord& r = At(index);
        if (r.alive && !r.IsNested() && r.id.Matches(id)) return true;
    }
    return false;
}

// ---- Releasing ----

void TweenManager::FlushReleases() {
    if (pendingRelease_.empty()) return;
    // Destroying a callback can run code that kills more tweens; those join this same pass.
    ++dispatchDepth_;
    // The size is read again on every step, because a release may append more entries.
    for (std::size_t i = 0; i < pendingRelease_.size(); ++i) Release(pendingRelease_[i]);
    pendingRelease_.clear();
    --dispatchDepth_;
}

void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (r.released) return;
    // Marked before anything is destroyed, so a repeated release of the same record returns early.
    r.released = true;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onStepComplete = nullptr;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    r.curve = nullptr;
    r.driver.Reset();
    r.items.clear();
    r.id = TweenId();
    r.link.reset();
    // A record still listed among the top-level entries returns to the pool when the list is compacted.
    if (!r.inActiveList) free_.push_back(index);
}

}  // namespace Engine

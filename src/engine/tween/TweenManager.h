#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenId.h"

namespace Engine {

struct TweenRecord;
struct SequenceItem;

// Owns and advances every tween. The frame loop calls Update() once per frame, after the components'
// updates. Constructing a manager makes it the current one, which the static entry points in Tweens use;
// handles only ever refer to tweens of the current manager.
//
// Tweens may be created, killed or completed from any callback, including their own: a tween created
// during Update() starts advancing at the next Update(), and a killed tween's storage is reused only
// after the callbacks running at the time have returned. Records are pooled; Update() allocates nothing
// while tweens run.
class TweenManager {
public:
    static constexpr std::size_t kReservedSequenceItems = 4;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Current();

    void Update();
    // Kills every tween, firing their OnKill; tweens those callbacks create are left running.
    void KillAll();
    // Live top-level tweens and sequences; tweens inside a sequence are not counted apart from it.
    int ActiveCount() const { return activeCount_; }

    // These look at top-level tweens and sequences only. complete: jump to the end (OnComplete fires) first.
    int Kill(const TweenId& id, bool complete = false);
    bool IsTweening(const TweenId& id) const;
    int Complete(const TweenId& id);

    // T comes from the end value; the getter is read when the tween starts, after its delay.
    template <Tweenable T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& endValue, float duration) {
        return Create<ValueDriver<T>>(duration, std::move(getter), std::move(setter), endValue);
    }
    // A tween with a driver of its own kind (punches, paths and the like).
    template <std::derived_from<TweenDriver> D, typename... Args>
    Tween Create(float duration, Args&&... args) {
        auto [tween, slot] = NewTween(duration);
        slot->template Emplace<D>(std::forward<Args>(args)...);
        return tween;
    }
    Engine::Sequence NewSequence();
    Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

private:
    template <typename>
    friend class BasicTween;
    friend class TweenHandle;
    friend class Sequence;

    enum class Step { Killed, Running, Finished };

    // Counts callbacks and updates in progress; storage of killed tweens is released when it drops to 0.
    class DispatchScope {
    public:
        explicit DispatchScope(TweenManager& m) : m_(m) { ++m_.dispatchDepth_; }
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        TweenManager& m_;
    };

    std::pair<Tween, DriverSlot*> NewTween(float duration);
    std::uint32_t Acquire();
    TweenHandle HandleOf(std::uint32_t index) const;
    TweenRecord* Resolve(const TweenHandle& handle) const;
    TweenRecord& At(std::uint32_t index) const;

    // Sequence building; each ignores the request when the sequence can no longer change.
    TweenRecord* Editable(const TweenHandle& sequence) const;
    void AddToSequence(const TweenHandle& sequence, const TweenHandle& tween, double atTime,
                       bool setsInsertTime);
    void AddCallback(const TweenHandle& sequence, double atTime, std::function<void()> callback);

    // Moves a tween to a time on its whole timeline (delay included), showing the values and firing the
    // callbacks it passes on the way.
    Step Goto(std::uint32_t index, double to);
    void Render(std::uint32_t index, std::int64_t loop, double position);
    void RenderSequence(std::uint32_t index, std::int64_t loop, double position);
    void ShowChild(const SequenceItem& item, double t, bool atTimelineEnd);
    void ShowStart(std::uint32_t index);
    void RewindTween(std::uint32_t index);
    void RewindChildren(std::uint32_t index);
    void Fire(std::uint32_t index, std::function<void()> TweenRecord::*callback);
    // The tween's linked object has been destroyed.
    bool TargetGone(std::uint32_t index) const;
    // Kills a sequence's child whose target has gone and takes it off the timeline; false when the
    // item is a callback or its child's target is still there.
    bool DropChildIfTargetGone(std::uint32_t sequence, std::size_t item);

    void Advance(std::uint32_t index, double dt);
    void CompleteTween(std::uint32_t index);
    void RestartTween(std::uint32_t index);
    void KillTween(std::uint32_t index);
    void KillHandle(const TweenHandle& handle, bool complete);
    void Release(std::uint32_t index);
    void FlushReleases();

    std::uint32_t serial_;
    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // top-level tweens in creation order (plus ones dead since)
    std::vector<std::uint32_t> pendingRelease_;
    int activeCount_ = 0;
    int dispatchDepth_ = 0;
};

}  // namespace Engine

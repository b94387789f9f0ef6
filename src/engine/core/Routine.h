#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace Engine {

class Routine;
class RoutineScheduler;

namespace Detail {

struct TaskStateBase;

enum class WaitKind : std::uint8_t { NextFrame, ScaledTime, Realtime, Until, While };

// What routine and task frames share: the one thing a suspended frame waits on (a scheduler wait or a
// task). It lives in the promise so that destroying a frame always withdraws its wait, whatever the
// compiler does with the awaiter temporaries.
class PromiseBase {
public:
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    // Called from await_suspend; return whether the frame stays suspended. Either may destroy the frame
    // (a stopped routine goes at its next suspension), so the caller must not touch it afterwards.
    bool Park(WaitKind kind, double until);
    bool ParkOnCondition(WaitKind kind, std::function<bool()>& condition);
    void ParkOnTask(std::shared_ptr<TaskStateBase> task);
    void ThrowIfWaitFailed();

    // Destroys the frame: nothing will ever resume it (its task was abandoned, its owner or its
    // scheduler is gone).
    virtual void Abandon() = 0;

protected:
    PromiseBase() = default;
    ~PromiseBase() {
        CancelWait();
        Untrack();
    }
    void CancelWait();
    bool IsParked() const { return waitScheduler_ != nullptr || awaitedTask_ != nullptr; }
    virtual RoutineScheduler* WaitScheduler() const;
    virtual bool StopRequested() const { return false; }
    // True when the frame must be torn down instead of resumed.
    virtual bool ShouldStop() const { return false; }
    // Task frames are listed with the current scheduler, which tears down those still suspended when it
    // goes: a frame whose wait can never end (a load cut short by the quit) would otherwise leak.
    void Track();
    void Untrack();

    std::coroutine_handle<> frame_;

private:
    friend class Engine::RoutineScheduler;
    friend struct TaskStateBase;

    RoutineScheduler* tracker_ = nullptr;
    PromiseBase* prevTracked_ = nullptr;
    PromiseBase* nextTracked_ = nullptr;
    RoutineScheduler* waitScheduler_ = nullptr;
    std::size_t waitIndex_ = 0;
    std::function<bool()> condition_;
    std::exception_ptr waitError_;
    std::shared_ptr<TaskStateBase> awaitedTask_;
    PromiseBase* prevAwaiter_ = nullptr;
    PromiseBase* nextAwaiter_ = nullptr;
};

template <typename P>
concept EnginePromise = std::derived_from<P, PromiseBase>;

// Base of the scheduler waits: remembers the frame so that a failing condition is rethrown inside it.
class SchedulerWait {
public:
    void await_resume() const {
        if (promise_) promise_->ThrowIfWaitFailed();
    }

protected:
    PromiseBase* promise_ = nullptr;
};

std::string DescribeException(const std::exception_ptr& error);

class RoutinePromise final : public PromiseBase {
public:
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> frame) noexcept { frame.promise().Finish(); }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    void Abandon() override;

private:
    friend class Engine::RoutineScheduler;
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

    RoutineScheduler* WaitScheduler() const override { return scheduler_; }
    bool StopRequested() const override { return stopRequested_; }
    bool ShouldStop() const override;
    void Finish() noexcept;

    RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = kNoSlot;
    bool stopRequested_ = false;
};

}  // namespace Detail

// A fire-and-forget coroutine spanning frames. Nothing runs until it is given to RoutineScheduler::Start.
class Routine {
public:
    using promise_type = Detail::RoutinePromise;

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (frame_) frame_.destroy();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (frame_) frame_.destroy();
    }

private:
    friend class RoutineScheduler;
    friend class Detail::RoutinePromise;
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

    std::coroutine_handle<promise_type> frame_;
};

inline Routine Detail::RoutinePromise::get_return_object() noexcept {
    auto frame = std::coroutine_handle<RoutinePromise>::from_promise(*this);
    frame_ = frame;
    return Routine(frame);
}

// Names a started routine; default-constructed means none. Stale handles are harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsNone() const { return generation_ == 0; }
    explicit operator bool() const { return !IsNone(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Keeps the running routines and the frame waits (of routines and of the tasks they await), resuming
// them once per frame. Constructing one makes it current; tasks park their waits on the current one.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();

    // Runs the routine up to its first suspension, then keeps it. An owned routine stops once its owner
    // is destroyed.
    RoutineHandle Start(Routine routine, const Object* owner = nullptr);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAllOwnedBy(const Object* owner);
    void StopAll();
    std::size_t RunningCount() const { return runningCount_; }
    // Destroys every task frame made while this scheduler was current that is still suspended; what
    // awaits them goes with them. For the end of a run, when nothing will complete them any more.
    void AbandonAllTasks();

    // Resumes every wait that is satisfied; waits begun during this call are left for the next one.
    void Tick();

private:
    friend class Detail::PromiseBase;
    friend class Detail::RoutinePromise;

    struct Slot {
        std::coroutine_handle<Detail::RoutinePromise> frame;
        std::uint32_t generation = 1;
        const Object* owner = nullptr;
        Object::Handle ownerHandle;
    };
    struct Wait {
        Detail::PromiseBase* waiter;
        Detail::WaitKind kind;
        double until;
    };

    const Slot* Find(RoutineHandle handle) const;
    void StopSlot(std::uint32_t slot);
    void ReleaseSlot(std::uint32_t slot);
    bool OwnerGone(std::uint32_t slot) const;
    void AddWait(Detail::PromiseBase& waiter, Detail::WaitKind kind, double until);
    void RemoveWait(Detail::PromiseBase& waiter);
    void Compact();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Removed waits leave holes until the next Tick so that indices stay valid while it walks them.
    std::vector<Wait> waits_;
    Detail::PromiseBase* firstTask_ = nullptr;
    std::size_t holes_ = 0;
    std::size_t runningCount_ = 0;
    std::size_t ownedCount_ = 0;
    bool ticking_ = false;
    bool destroying_ = false;
};

// Resumes at the next Tick.
class NextFrame : public Detail::SchedulerWait {
public:
    bool await_ready() const noexcept { return false; }
    template <Detail::EnginePromise P>
    bool await_suspend(std::coroutine_handle<P> frame) {
        promise_ = &frame.promise();
        return promise_->Park(Detail::WaitKind::NextFrame, 0.0);
    }
};

// Resumes at the first Tick where scaled time has advanced by `seconds`.
class WaitForSeconds : public Detail::SchedulerWait {
public:
    explicit WaitForSeconds(double seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    template <Detail::EnginePromise P>
    bool await_suspend(std::coroutine_handle<P> frame) {
        promise_ = &frame.promise();
        return promise_->Park(Detail::WaitKind::ScaledTime, Time::TimeSinceStartup() + seconds_);
    }

private:
    double seconds_;
};

// As WaitForSeconds, in unscaled time: it runs on while the game is paused.
class WaitForSecondsRealtime : public Detail::SchedulerWait {
public:
    explicit WaitForSecondsRealtime(double seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    template <Detail::EnginePromise P>
    bool await_suspend(std::coroutine_handle<P> frame) {
        promise_ = &frame.promise();
        return promise_->Park(Detail::WaitKind::Realtime, Time::RealtimeSinceStartup() + seconds_);
    }

private:
    double seconds_;
};

// Checked now and then once per Tick; does not suspend when the condition already holds.
class WaitUntil : public Detail::SchedulerWait {
public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() { return condition_(); }
    template <Detail::EnginePromise P>
    bool await_suspend(std::coroutine_handle<P> frame) {
        promise_ = &frame.promise();
        return promise_->ParkOnCondition(Detail::WaitKind::Until, condition_);
    }

private:
    std::function<bool()> condition_;
};

class WaitWhile : public Detail::SchedulerWait {
public:
    explicit WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() { return !condition_(); }
    template <Detail::EnginePromise P>
    bool await_suspend(std::coroutine_handle<P> frame) {
        promise_ = &frame.promise();
        return promise_->ParkOnCondition(Detail::WaitKind::While, condition_);
    }

private:
    std::function<bool()> condition_;
};

}  // namespace Engine

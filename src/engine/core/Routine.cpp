/*
 * Runs coroutines across frames: Start gives a routine a slot and runs it to its first suspension,
 * and Tick resumes it once its wait is over. Frame and time waits stand in waits_, where each
 * promise knows its own index; a frame awaiting a task is linked to that task instead. Handles
 * pair a slot with a generation, so one for an ended routine finds nothing. Stopping destroys a
 * parked frame at once, but a running one only when it next suspends.
 */
#include "engine/core/Routine.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Engine {
namespace {

RoutineScheduler* current = nullptr;

}  // namespace

namespace Detail {

// Rethrowing is how the stored exception is read, so `error` must not be null.
std::string DescribeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

RoutineScheduler* PromiseBase::WaitScheduler() const {
    return RoutineScheduler::Current();
}

// False means nothing was parked and the error waits for ThrowIfWaitFailed. After true the frame
// may already be destroyed by Abandon, so the caller must not touch it.
bool PromiseBase::Park(WaitKind kind, double until) {
    if (StopRequested()) {
        Abandon();
        return true;
    }
    RoutineScheduler* scheduler = WaitScheduler();
    if (!scheduler) {
        waitError_ = std::make_exception_ptr(std::logic_error("frame wait without a routine scheduler"));
        return false;
    }
    scheduler->AddWait(*this, kind, until);
    return true;
}

bool PromiseBase::ParkOnCondition(WaitKind kind, std::function<bool()>& condition) {
    // Goes into the promise before parking, because Tick takes the condition from there.
    condition_ = std::move(condition);
    return Park(kind, 0.0);
}

void PromiseBase::ParkOnTask(std::shared_ptr<TaskStateBase> task) {
    if (StopRequested() || task->abandoned) {
        Abandon();
        return;
    }
    // The shared hold is stored before linking, so the task's state stays alive while this promise
    // is in its list; CancelWait undoes both in reverse order.
    awaitedTask_ = std::move(task);
    awaitedTask_->Link(*this);
}

void PromiseBase::ThrowIfWaitFailed() {
    // Cleared as it is thrown, so a frame that catches it can wait again without meeting the old
    // error.
    if (waitError_) std::rethrow_exception(std::exchange(waitError_, nullptr));
}

// Links the promise in at the head of a list threaded through the promises themselves, so tracking
// allocates nothing. With no scheduler, or one being destroyed, it stays untracked and Untrack
// does nothing.
void PromiseBase::Track() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (!scheduler || scheduler->destroying_) return;
    tracker_ = scheduler;
    prevTracked_ = nullptr;
    nextTracked_ = scheduler->firstTask_;
    if (nextTracked_) nextTracked_->prevTracked_ = this;
    scheduler->firstTask_ = this;
}

void PromiseBase::Untrack() {
    if (!tracker_) return;
    // No previous promise means this one is the head, so the scheduler's own pointer has to move
    // on.
    if (prevTracked_)
        prevTracked_->nextTracked_ = nextTracked_;
    else
        tracker_->firstTask_ = nextTracked_;
    if (nextTracked_) nextTracked_->prevTracked_ = prevTracked_;
    tracker_ = nullptr;
    prevTracked_ = nullptr;
    nextTracked_ = nullptr;
}

void PromiseBase::CancelWait() {
    if (waitScheduler_) waitScheduler_->RemoveWait(*this);
    if (awaitedTask_) {
        awaitedTask_->Unlink(*this);
        awaitedTask_.reset();
    }
}

void RoutinePromise::unhandled_exception() noexcept {
    try {
        Log::Error("routine failed: " + DescribeException(std::current_exception()));
    } catch (...) {
    }
}

void RoutinePromise::Abandon() {
    // As for tasks: the wait goes before the locals that may end what it waits on.
    CancelWait();
    // The slot goes before the frame, so locals being destroyed can call the scheduler without it
    // finding this routine. The promise lives inside the frame: nothing here may be touched after
    // destroy().
    if (slot_ != kNoSlot) scheduler_->ReleaseSlot(std::exchange(slot_, kNoSlot));
    frame_.destroy();
}

bool RoutinePromise::ShouldStop() const {
    return slot_ != kNoSlot && scheduler_->OwnerGone(slot_);
}

void RoutinePromise::Finish() noexcept {
    if (slot_ != kNoSlot) scheduler_->ReleaseSlot(std::exchange(slot_, kNoSlot));
    frame_.destroy();
}

}  // namespace Detail

RoutineScheduler::RoutineScheduler() {
    current = this;
}

RoutineScheduler::~RoutineScheduler() {
    destroying_ = true;
    // Routine frames first: their locals may hold tasks and sources whose teardown reaches other frames.
    for (bool any = true; any;) {
        // Tearing down one frame can stop others, so passes repeat until one finds none. Start
        // refuses new routines once destroying_ is set, so the loop ends.
        any = false;
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].frame) {
                StopSlot(i);
                any = true;
            }
        }
    }
    // Then the task frames still parked here, which nothing could resume any more.
    for (std::size_t i = 0; i < waits_.size(); ++i) {
        if (Detail::PromiseBase* waiter = waits_[i].waiter) {
            RemoveWait(*waiter);
            waiter->Abandon();
        }
    }
    // And those waiting on something else that will never complete now.
    AbandonAllTasks();
    if (current == this) current = nullptr;
}

void RoutineScheduler::AbandonAllTasks() {
    // Always the head: tearing one frame down may take others (its awaiters) with it.
    while (Detail::PromiseBase* task = firstTask_) {
        // Taken off the list before its teardown, so the head moves on whatever Abandon does.
        task->Untrack();
        task->Abandon();
    }
}

RoutineScheduler* RoutineScheduler::Current() {
    return current;
}

// The routine runs before this returns, so the handle may already name one that has ended. An
// empty routine gets a default handle.
RoutineHandle RoutineScheduler::Start(Routine routine, const Object* owner) {
    if (!routine.frame_ || destroying_) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Ending a routine then never allocates.
        freeSlots_.reserve(slots_.capacity());
    }
    // Taken only now, so that a failed allocation above leaves the frame to the Routine's destructor.
    auto frame = std::exchange(routine.frame_, {});
    Slot& s = slots_[slot];
    s.frame = frame;
    if (owner) {
        s.owner = owner;
        s.ownerHandle = owner->GetHandle();
        ++ownedCount_;
    }
    ++runningCount_;
    Detail::RoutinePromise& promise = frame.promise();
    promise.scheduler_ = this;
    promise.slot_ = slot;
    // Made before the resume: the routine may end, or start others that grow slots_ and leave `s`
    // dangling.
    const RoutineHandle handle(slot, s.generation);
    frame.resume();
    return handle;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle.IsNone() || handle.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[handle.slot_];
    // A handle to slot 4, generation 2 stops matching when that routine ends and the slot moves to
    // generation 3, even if another routine then takes the slot.
    return (s.frame && s.generation == handle.generation_) ? &s : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Find(handle)) StopSlot(handle.slot_);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

void RoutineScheduler::StopAllOwnedBy(const Object* owner) {
    if (!owner || ownedCount_ == 0) return;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].frame && slots_[i].owner == owner) StopSlot(i);
    }
}

void RoutineScheduler::StopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].frame) StopSlot(i);
    }
}

void RoutineScheduler::StopSlot(std::uint32_t slot) {
    Detail::RoutinePromise& promise = slots_[slot].frame.promise();
    if (promise.IsParked()) {
        promise.Abandon();
        return;
    }
    // The routine is on the stack (it stopped itself, or something it called did): it stops counting
    // now and its frame goes at its next suspension.
    ReleaseSlot(std::exchange(promise.slot_, Detail::RoutinePromise::kNoSlot));
    // With its slot_ already cleared, the later Abandon cannot release a slot that another routine
    // may hold by then.
    promise.stopRequested_ = true;
}

// Frees the bookkeeping without destroying the frame. Callers clear the promise's slot_ first, so
// each routine releases its slot once.
void RoutineScheduler::ReleaseSlot(std::uint32_t slot) {
    Slot& s = slots_[slot];
    s.frame = {};
    if (s.owner) --ownedCount_;
    s.owner = nullptr;
    s.ownerHandle.reset();
    // Skips 0 when the counter wraps around.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(slot);
    --runningCount_;
}

bool RoutineScheduler::OwnerGone(std::uint32_t slot) const {
    const Slot& s = slots_[slot];
    // Asks the handle, because the raw pointer may dangle by now; a routine without an owner is
    // never gone.
    return s.owner && !*s.ownerHandle;
}

void RoutineScheduler::AddWait(Detail::PromiseBase& waiter, Detail::WaitKind kind, double until) {
    waiter.waitScheduler_ = this;
    waiter.waitIndex_ = waits_.size();
    waits_.push_back({&waiter, kind, until});
}

void RoutineScheduler::RemoveWait(Detail::PromiseBase& waiter) {
    // Leaves a hole instead of erasing, so the other promises' indices and a running Tick's loop
    // stay valid.
    waits_[waiter.waitIndex_].waiter = nullptr;
    waiter.waitScheduler_ = nullptr;
    ++holes_;
}

void RoutineScheduler::Compact() {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waits_.size(); ++i) {
        if (Detail::PromiseBase* waiter = waits_[i].waiter) {
            // Survivors keep their order and learn their new place: with A, a hole and C, C moves
            // from index 2 to 1.
            waiter->waitIndex_ = kept;
            waits_[kept++] = waits_[i];
        }
    }
    waits_.resize(kept);
    holes_ = 0;
}

void RoutineScheduler::Tick() {
    // A routine resumed by Tick may call it again; that inner call does nothing.
    if (ticking_ || destroying_) return;
    ticking_ = true;
    // This sweep also reaches owned routines awaiting a task, which have no entry in waits_ for
    // the loop below to visit.
    if (ownedCount_ > 0) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].frame && OwnerGone(i)) StopSlot(i);
        }
    }
    Compact();
    // Read once, so all waits in this pass are judged against the same moment.
    const double now = Time::TimeSinceStartup();
    const double realNow = Time::RealtimeSinceStartup();
    // Only the waits present now: whatever is parked while this runs waits for the next Tick.
    const std::size_t count = waits_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Detail::PromiseBase* waiter = waits_[i].waiter;
        if (!waiter) continue;
        // Before its condition runs: a condition may read the owner that is gone.
        if (waiter->ShouldStop()) {
            RemoveWait(*waiter);
            waiter->Abandon();
            continue;
        }
        bool ready = false;
        switch (waits_[i].kind) {
            case Detail::WaitKind::NextFrame:
                ready = true;
                break;
            case Detail::WaitKind::ScaledTime:
                ready = now >= waits_[i].until;
                break;
            case Detail::WaitKind::Realtime:
                ready = realNow >= waits_[i].until;
                break;
            case Detail::WaitKind::Until:
            case Detail::WaitKind::While: {
                // Run from a local: the condition may stop its own routine, destroying the promise holding
                // it.
                std::function<bool()> condition = std::move(waiter->condition_);
                const bool until = waits_[i].kind == Detail::WaitKind::Until;
                std::exception_ptr error;
                try {
                    // Until is ready on true and While on false, so one comparison serves both.
                    ready = condition() == until;
                } catch (...) {
                    error = std::current_exception();
                }
                // The condition stopped its own routine, so `waiter` may point to a destroyed
                // promise.
                if (waits_[i].waiter != waiter) continue;
                if (error) {
                    // Rethrown inside the waiting frame, as if the wait itself had thrown.
                    waiter->waitError_ = std::move(error);
                    ready = true;
                }
                if (!ready) waiter->condition_ = std::move(condition);
                break;
            }
        }
        if (!ready) continue;
        // Removed before resuming, since the frame may park again, which overwrites its index, or
        // finish and destroy the promise.
        RemoveWait(*waiter);
        if (waiter->ShouldStop())
            waiter->Abandon();
        else
            waiter->frame_.resume();
    }
    ticking_ = false;
    Compact();
}

}  // namespace Engine

/*
 * Keeps a task's awaiters in a linked list threaded through their promises and empties it when the
 * task ends. Completion resumes each awaiter unless it should stop; abandonment tears them all
 * down. A count of live task frames sits alongside.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::size_t liveTaskFrames = 0;
}

std::size_t LiveTaskFrames() {
    return liveTaskFrames;
}

namespace Detail {

void CountTaskFrame(int change) {
    liveTaskFrames = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(liveTaskFrames) + change);
}

TaskStateBase::~TaskStateBase() {
    // Reading the error through ThrowIfFailed or IsFaulted sets observed, which silences this log.
    if (!error || observed) return;
    try {
        Log::Error("task failed: " + DescribeException(error));
    } catch (...) {
    }
}

void TaskStateBase::Link(PromiseBase& awaiter) {
    // Appending at the tail lets awaiters resume in the order they began waiting.
    awaiter.prevAwaiter_ = lastAwaiter;
    awaiter.nextAwaiter_ = nullptr;
    if (lastAwaiter)
        lastAwaiter->nextAwaiter_ = &awaiter;
    else
        firstAwaiter = &awaiter;
    lastAwaiter = &awaiter;
}

void TaskStateBase::Unlink(PromiseBase& awaiter) {
    if (awaiter.prevAwaiter_)
        awaiter.prevAwaiter_->nextAwaiter_ = awaiter.nextAwaiter_;
    else
        firstAwaiter = awaiter.nextAwaiter_;
    if (awaiter.nextAwaiter_)
        awaiter.nextAwaiter_->prevAwaiter_ = awaiter.prevAwaiter_;
    else
        lastAwaiter = awaiter.prevAwaiter_;
    awaiter.prevAwaiter_ = nullptr;
    awaiter.nextAwaiter_ = nullptr;
}

void TaskStateBase::Complete(std::shared_ptr<TaskStateBase> state) {
    // Set before the loop, so a resumed frame that awaits this task again continues at once
    // instead of rejoining the list.
    state->completed = true;
    // Always take the head: a resumed awaiter may destroy, or newly link, others.
    while (PromiseBase* awaiter = state->firstAwaiter) {
        state->Unlink(*awaiter);
        awaiter->awaitedTask_.reset();
        if (awaiter->ShouldStop())
            awaiter->Abandon();
        else
            awaiter->frame_.resume();
    }
}

void TaskStateBase::Abandon(std::shared_ptr<TaskStateBase> state) {
    state->abandoned = true;
    while (PromiseBase* awaiter = state->firstAwaiter) {
        // Unlinked first, because Abandon can destroy the frame whose promise holds the links.
        state->Unlink(*awaiter);
        awaiter->awaitedTask_.reset();
        awaiter->Abandon();
    }
}

}  // namespace Detail
}  // namespace Engine

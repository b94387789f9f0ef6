#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"

namespace Engine {

template <typename T = void>
class Task;
template <typename T = void>
class TaskCompletionSource;

// Task coroutine frames alive now, suspended or running: what a test looks at to see that none leaked.
std::size_t LiveTaskFrames();

namespace Detail {

void CountTaskFrame(int change);

// The state shared by the copies of a Task, the coroutine or completion source producing it, and the
// frames awaiting it (an intrusive list, so awaiting allocates nothing).
struct TaskStateBase {
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A failure nobody looked at is logged rather than lost.
    ~TaskStateBase();

    void ThrowIfFailed() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
    void Link(PromiseBase& awaiter);
    void Unlink(PromiseBase& awaiter);

    // Both take the state by value: the awaiters they resume may drop every other reference to it.
    static void Complete(std::shared_ptr<TaskStateBase> state);
    // The producer went without completing: whatever awaits it could never resume, so it is torn down.
    static void Abandon(std::shared_ptr<TaskStateBase> state);

    bool completed = false;
    bool abandoned = false;
    bool observed = false;
    int sources = 0;
    std::exception_ptr error;
    PromiseBase* firstAwaiter = nullptr;
    PromiseBase* lastAwaiter = nullptr;
};

template <typename T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

template <typename T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return state_->completed; }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> frame) {
        frame.promise().ParkOnTask(state_);
    }
    T await_resume() {
        state_->ThrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>)
            return *state_->value;
        else if constexpr (!std::is_void_v<T>)
            return std::move(*state_->value);
    }

private:
    std::shared_ptr<TaskState<T>> state_;
};

template <typename T>
class TaskPromise;

template <typename T>
class TaskPromiseCore : public PromiseBase {
public:
    TaskPromiseCore() : state_(std::make_shared<TaskState<T>>()) {
        CountTaskFrame(+1);
        Track();
    }
    // The coroutine's arguments, the object first for a member function. A task that is a member of a
    // scene object (or takes one by reference as its first argument) belongs to it: once the object is
    // destroyed the task is never resumed again, and its frame goes at its next wake-up.
    template <typename First, typename... Rest>
    explicit TaskPromiseCore(First& first, Rest&...) : TaskPromiseCore() {
        if constexpr (std::derived_from<std::remove_cv_t<First>, Object>) {
            owner_ = static_cast<const Object&>(first).GetHandle();
        }
    }
    ~TaskPromiseCore() {
        CancelWait();
        // Still holding the state means the frame went before completing.
        if (state_) TaskStateBase::Abandon(std::move(state_));
        CountTaskFrame(-1);
    }

    Task<T> get_return_object() noexcept;
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<TaskPromise<T>> frame) noexcept {
            // The frame goes first: the result is in the state, and awaiters resumed below may run long.
            std::shared_ptr<TaskStateBase> state = std::move(frame.promise().state_);
            frame.destroy();
            TaskStateBase::Complete(std::move(state));
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state_->error = std::current_exception(); }
    void Abandon() override {
        // Withdrawn first: the frame's locals go before the promise, and one of them may be the very
        // source this frame waits on, whose end would tear the frame down a second time.
        CancelWait();
        frame_.destroy();
    }

protected:
    bool OwnerGone() const { return owner_ && !*owner_; }
    bool StopRequested() const override { return OwnerGone(); }
    bool ShouldStop() const override { return OwnerGone(); }

    std::shared_ptr<TaskState<T>> state_;
    Object::Handle owner_;
};

template <typename T>
class TaskPromise final : public TaskPromiseCore<T> {
public:
    using TaskPromiseCore<T>::TaskPromiseCore;
    void return_value(T value) { this->state_->value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseCore<void> {
public:
    using TaskPromiseCore<void>::TaskPromiseCore;
    void return_void() noexcept {}
};

}  // namespace Detail

// An awaitable result. A coroutine returning Task starts at once and runs until its first wait; copies
// share one state, and the coroutine runs to completion even when every copy is dropped.
template <typename T>
class Task {
public:
    using promise_type = Detail::TaskPromise<T>;

    Task() = default;

    bool IsCompleted() const { return state_ && state_->completed; }
    bool IsFaulted() const {
        if (!IsCompleted()) return false;
        state_->observed = true;
        return state_->error != nullptr;
    }
    // Rethrows what the task threw; throws std::logic_error while it is still running.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("task result read before completion");
        state_->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    Detail::TaskAwaiter<T> operator co_await() const {
        if (!state_) throw std::logic_error("awaiting an empty task");
        return Detail::TaskAwaiter<T>(state_);
    }

private:
    friend class Detail::TaskPromiseCore<T>;
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<Detail::TaskState<T>> state_;
};

template <typename T>
Task<T> Detail::TaskPromiseCore<T>::get_return_object() noexcept {
    frame_ = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    return Task<T>(state_);
}

// Completes a task from outside any coroutine, e.g. when a load finishes in a later frame. Completing
// resumes the awaiters at once, inside the call. If the last copy of a source goes without completing,
// the task never completes and the frames awaiting it are torn down.
template <typename T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<Detail::TaskState<T>>()) { state_->sources = 1; }
    TaskCompletionSource(const TaskCompletionSource& other) : state_(other.state_) {
        if (state_) ++state_->sources;
    }
    TaskCompletionSource(TaskCompletionSource&& other) noexcept : state_(std::move(other.state_)) {}
    TaskCompletionSource& operator=(TaskCompletionSource other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~TaskCompletionSource() {
        if (state_ && --state_->sources == 0 && !state_->completed)
            Detail::TaskStateBase::Abandon(std::move(state_));
    }

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsCompleted() const { return state_ && state_->completed; }

    template <typename U = T>
    requires(!std::is_void_v<U>) void SetResult(std::type_identity_t<U> value) {
        auto state = Pending();
        state->value.emplace(std::move(value));
        Detail::TaskStateBase::Complete(std::move(state));
    }
    template <typename U = T>
    requires std::is_void_v<U>
    void SetResult() { Detail::TaskStateBase::Complete(Pending()); }
    void SetException(std::exception_ptr error) {
        auto state = Pending();
        state->error = error ? std::move(error)
                             : std::make_exception_ptr(std::logic_error("task failed without an exception"));
        Detail::TaskStateBase::Complete(std::move(state));
    }

private:
    std::shared_ptr<Detail::TaskState<T>> Pending() const {
        if (!state_ || state_->completed) throw std::logic_error("task completion source already completed");
        return state_;
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

}  // namespace Engine

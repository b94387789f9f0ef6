/*
 * Pins down how coroutines behave on the RoutineScheduler: when they start, wait, resume, fail and
 * get destroyed. FrameFixture plays the main loop by hand; its Frame() moves the clock by 1/60 s
 * and then ticks the scheduler, so waits can be counted in frames. A routine does nothing until
 * handed to Start, while a task runs up to its first wait as soon as it is called. The coroutines
 * report through counters and flags that live in the test body, and Guard shows when a frame is
 * destroyed. Error lines are collected by a log listener between SetUp and TearDown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

// Counts its destruction, to see that a frame really went.
struct Guard {
    // The destructor writes through it without a check, so it must be set. A copied Guard would
    // count twice, so the coroutines keep one as a plain local.
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

struct Owner : Object {};

// Time and Log are reached through static calls, so their state outlives a single test; SetUp and
// TearDown reset or undo what was changed there.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The callback captures this, so it must be removed before the fixture goes. The text is
        // copied because a string_view doesn't own its characters.
        listener_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // errors is destroyed before scheduler, in reverse order of declaration. With the listener
        // gone, a line logged while the scheduler is torn down can't reach the dead vector.
        Log::RemoveListener(listener_);
        Time::Reset();
    }

    // The clock moves first, so a timed wait that falls due in this frame ends in this Tick and
    // not one frame later.
    void Frame() {
        Time::BeginFrame(1.f / 60.f);
        scheduler.Tick();
    }
    // Frames until the routine ended, or -1 when it still runs after `limit`.
    int FramesUntilDone(RoutineHandle handle, int limit = 600) {
        // A routine that had already ended inside Start gives 1 as well, since the check comes
        // after the frame.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (!scheduler.IsRunning(handle)) return frame;
        }
        return -1;
    }

    RoutineScheduler scheduler;
    std::vector<std::string> errors;

private:
    std::uint64_t listener_ = 0;
};

class RoutineTest : public FrameFixture {};
class TaskTest : public FrameFixture {};

// Coroutine lambdas keep their captures in the closure, so the tests keep those closures named and alive.

Routine WaitFor(bool realtime, double seconds) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
}

// Both flags are references into the test, which flips released between frames. The two branches
// state the same condition in opposite senses, so done is set at the same moment with either.
Routine AwaitCondition(bool useWhile, const bool& released, bool& done) {
    if (useWhile)
        co_await WaitWhile{[&released] { return !released; }};
    else
        co_await WaitUntil{[&released] { return released; }};
    done = true;
}

// Throws in the first Tick when the routine itself fails. With the condition, the first Tick makes
// check 1, which returns false, and the second Tick makes check 2, which throws.
Routine Fail(bool fromCondition) {
    co_await NextFrame{};
    if (!fromCondition) throw std::runtime_error("boom");
    int checks = 0;
    // The first check happens inside the routine, the throwing one inside the next Tick.
    co_await WaitUntil{[&checks]() -> bool {
        if (++checks > 1) throw std::runtime_error("boom");
        return false;
    }};
}

template <typename T>
Routine GuardedAwait(int& destroyed, Task<T> task) {
    Guard guard{&destroyed};
    co_await task;
}

template <typename T>
Task<> GuardedAwaitTask(int& destroyed, Task<T> task) {
    Guard guard{&destroyed};
    co_await task;
}

Task<> GuardedDelay(int& destroyed, double seconds) {
    Guard guard{&destroyed};
    co_await WaitForSeconds{seconds};
}

Task<int> Immediate(int value) {
    co_return value;
}

Task<int> AfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return value;
}

Task<int> Combine() {
    const int tens = co_await AfterFrames(1, 2);
    // Two frames of 1/60 s make about 0.033 s and a third makes 0.05 s, so this wait takes three.
    co_await WaitForSeconds{0.04};
    const int ones = co_await AfterFrames(2, 3);
    co_return tens * 10 + ones;
}

// The wait before the throw lets a test hold the task while it is still pending and attach an
// awaiter before it fails.
Task<int> FailAfterFrame() {
    co_await NextFrame{};
    throw std::runtime_error("no asset");
}

// Needs three frames: one for the first wait, then two for 0.02 s, because a single frame brings
// only about 0.0167 s.
Task<> Counting(int& steps, int& destroyed) {
    Guard guard{&destroyed};
    co_await NextFrame{};
    ++steps;
    co_await WaitForSeconds{0.02};
    ++steps;
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndEachNextFrameTakesOneTick) {
    std::vector<int> steps;
    auto body = [&]() -> Routine {
        steps.push_back(1);
        co_await NextFrame{};
        steps.push_back(2);
        co_await NextFrame{};
        steps.push_back(3);
    };
    Routine routine = body();
    EXPECT_TRUE(steps.empty());
    RoutineHandle handle = scheduler.Start(std::move(routine));
    EXPECT_EQ(steps, (std::vector<int>{1}));
    EXPECT_TRUE(scheduler.IsRunning(handle));
    Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(scheduler.IsRunning(handle));

    auto instant = [&]() -> Routine {
        steps.push_back(4);
        co_return;
    };
    EXPECT_FALSE(scheduler.IsRunning(scheduler.Start(instant())));
    EXPECT_EQ(steps.back(), 4);
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringTickIsNotResumedByThatTick) {
    std::vector<std::string> steps;
    auto child = [&]() -> Routine {
        steps.push_back("child");
        co_await NextFrame{};
        steps.push_back("child resumed");
    };
    auto parent = [&]() -> Routine {
        co_await NextFrame{};
        // The child runs to its first wait inside this call, so "child" is logged before "parent".
        // That wait must last until the next Tick, or "child resumed" would appear in the first
        // frame.
        scheduler.Start(child());
        steps.push_back("parent");
    };
    scheduler.Start(parent());
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"child", "parent"}));
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"child", "parent", "child resumed"}));
}

TEST_F(RoutineTest, TimedWaitsFollowTheirClock) {
    struct Case {
        const char* name;
        bool realtime;
        float timeScale;
        double seconds;
        int frames;  // -1: still waiting after two seconds
    };
    // At 60 frames a second, 0.5 s takes 30 frames at scale 1 and 15 at scale 2. At scale 0 the
    // scaled clock stands still, while the realtime wait still takes 30. A wait of zero seconds
    // suspends all the same and ends in the next Tick.
    const Case cases[] = {
        {"scaled", false, 1.f, 0.5, 30},
        {"scaled at double speed", false, 2.f, 0.5, 15},
        {"scaled while paused", false, 0.f, 0.5, -1},
        {"realtime while paused", true, 0.f, 0.5, 30},
        {"zero seconds", false, 1.f, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        RoutineHandle handle = scheduler.Start(WaitFor(c.realtime, c.seconds));
        // 120 frames are two seconds, four times the longest wait in the table, so -1 means the
        // wait is stuck and not just late.
        EXPECT_EQ(FramesUntilDone(handle, 120), c.frames);
        scheduler.StopAll();
    }
}

TEST_F(RoutineTest, ConditionWaitsSuspendOnlyWhileUnsatisfied) {
    struct Case {
        const char* name;
        bool useWhile;
        bool releasedAtStart;
    };
    const Case cases[] = {
        {"until, already true", false, true},
        {"until", false, false},
        {"while, already false", true, true},
        {"while", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool released = c.releasedAtStart, done = false;
        scheduler.Start(AwaitCondition(c.useWhile, released, done));
        // A condition that is already met lets the routine run through inside Start, with no frame
        // spent.
        EXPECT_EQ(done, c.releasedAtStart);
        if (c.releasedAtStart) continue;
        Frame();
        Frame();
        EXPECT_FALSE(done);
        released = true;
        Frame();
        EXPECT_TRUE(done);
        EXPECT_EQ(scheduler.RunningCount(), 0u);
    }
}

TEST_F(RoutineTest, StopDestroysTheFrameAndStaleHandlesAreHarmless) {
    int destroyed = 0, resumed = 0;
    auto body = [&]() -> Routine {
        Guard guard{&destroyed};
        co_await WaitForSeconds{100};
        ++resumed;
    };
    RoutineHandle first = scheduler.Start(body());
    scheduler.Stop(first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.IsRunning(first));
    EXPECT_EQ(scheduler.RunningCount(), 0u);

    // The next routine reuses the slot; the old handle must not reach it.
    RoutineHandle second = scheduler.Start(body());
    EXPECT_NE(first, second);
    scheduler.Stop(first);
    scheduler.Stop(RoutineHandle{});
    EXPECT_TRUE(scheduler.IsRunning(second));
    EXPECT_EQ(destroyed, 1);
    Frame();
    EXPECT_EQ(resumed, 0);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextSuspension) {
    RoutineHandle self;
    int destroyed = 0;
    std::vector<std::string> steps;
    auto body = [&]() -> Routine {
        Guard guard{&destroyed};
        // self is assigned when Start returns, after the first step has run. Without this wait,
        // Stop would get a default handle.
        co_await NextFrame{};
        // The handle turns stale at once, but the running body goes on: "stopped" is still
        // recorded, and the frame is destroyed at the co_await that follows.
        scheduler.Stop(self);
        steps.push_back(scheduler.IsRunning(self) ? "running" : "stopped");
        co_await NextFrame{};
        steps.push_back("resumed");
    };
    self = scheduler.Start(body());
    Frame();
    EXPECT_EQ(destroyed, 1);
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"stopped"}));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, OwnedRoutinesStopWithTheirOwner) {
    auto* a = new Owner;
    auto* b = new Owner;
    auto* c = new Owner;
    std::vector<std::string> ticks;
    auto loop = [&](std::string name) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ticks.push_back(name);
        }
    };
    // Started first, so its turn comes before the routine of b. Its first wait ends in the frame
    // where the four loops tick; the second ends one frame later, and there b is deleted.
    auto destroyB = [&]() -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        delete b;
    };
    scheduler.Start(destroyB());
    scheduler.Start(loop("a"), a);
    scheduler.Start(loop("b"), b);
    scheduler.Start(loop("c"), c);
    scheduler.Start(loop("free"));
    Frame();
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "b", "c", "free"}));

    // a goes between frames; b goes during the frame, before its routine's turn.
    delete a;
    ticks.clear();
    Frame();
    EXPECT_EQ(ticks, (std::vector<std::string>{"c", "free"}));
    EXPECT_EQ(scheduler.RunningCount(), 2u);

    scheduler.StopAllOwnedBy(c);
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    ticks.clear();
    Frame();
    EXPECT_EQ(ticks, (std::vector<std::string>{"free"}));
    delete c;
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndLogsOneError) {
    for (bool fromCondition : {false, true}) {
        SCOPED_TRACE(fromCondition ? "thrown by a wait condition" : "thrown by the routine");
        errors.clear();
        int ticks = 0;
        auto survivor = [&]() -> Routine {
            for (;;) {
                co_await NextFrame{};
                ++ticks;
            }
        };
        // Started before the survivor, so the failure comes ahead of it in the Tick and would cost
        // it a turn if it got out.
        RoutineHandle failing = scheduler.Start(Fail(fromCondition));
        RoutineHandle other = scheduler.Start(survivor());
        Frame();
        Frame();
        EXPECT_FALSE(scheduler.IsRunning(failing));
        EXPECT_TRUE(scheduler.IsRunning(other));
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(errors, (std::vector<std::string>{"routine failed: boom"}));
        scheduler.StopAll();
    }
}

TEST_F(RoutineTest, DestroyingTheSchedulerDestroysEveryFrameItHolds) {
    int destroyed = 0;
    TaskCompletionSource<int> source;
    {
        RoutineScheduler local;
        EXPECT_EQ(RoutineScheduler::Current(), &local);
        local.Start(GuardedAwait(destroyed, source.GetTask()));
        local.Start(GuardedAwait(destroyed, GuardedDelay(destroyed, 5)));
        GuardedDelay(destroyed, 5);  // discarded, parked on the scheduler alone
        // Discarded too, awaiting a task parked on the scheduler: it goes along with that task.
        GuardedAwaitTask(destroyed, GuardedDelay(destroyed, 5));
        // Counts the two routines given to Start; the tasks aren't part of it.
        EXPECT_EQ(local.RunningCount(), 2u);
        EXPECT_EQ(destroyed, 0);
    }
    // One guard in the first routine, two in the second with its inner delay, one in the lone
    // delay and two in the last pair: 1 + 2 + 1 + 2 = 6.
    EXPECT_EQ(destroyed, 6);
    // Null although the fixture's scheduler still exists: the earlier one isn't put back as
    // current.
    EXPECT_EQ(RoutineScheduler::Current(), nullptr);
    source.SetResult(1);  // its awaiter is gone
}

TEST_F(TaskTest, CompletionResumesAwaitersInsideTheCall) {
    Task<int> immediate = Immediate(5);
    ASSERT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(immediate.Result(), 5);

    TaskCompletionSource<int> source;
    std::vector<int> got;
    auto body = [&](Task<int> task) -> Routine {
        got.push_back(co_await task);
        got.push_back(co_await task);  // already completed: goes on without suspending
    };
    scheduler.Start(body(source.GetTask()));
    scheduler.Start(body(source.GetTask()));
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(source.GetTask().IsCompleted());
    // Both routines resume within this call and append 7 twice each, so the four values are there
    // without a Frame. Completing the source a second time throws.
    source.SetResult(7);
    EXPECT_EQ(got, (std::vector<int>{7, 7, 7, 7}));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    EXPECT_THROW(source.SetResult(8), std::logic_error);
}

TEST_F(TaskTest, ChainedTasksResumeThroughFrameWaits) {
    int result = 0;
    auto body = [&]() -> Routine { result = co_await Combine(); };
    RoutineHandle handle = scheduler.Start(body());
    // One frame, then 0.04 s (three more frames), then two frames.
    EXPECT_EQ(FramesUntilDone(handle), 6);
    EXPECT_EQ(result, 23);
}

TEST_F(TaskTest, StoppedAwaiterIsNeverResumed) {
    for (bool byOwner : {false, true}) {
        SCOPED_TRACE(byOwner ? "owner destroyed" : "stopped by handle");
        TaskCompletionSource<> source;
        int destroyed = 0, resumed = 0;
        auto* owner = new Owner;
        auto body = [&](Task<> task) -> Routine {
            Guard guard{&destroyed};
            co_await task;
            ++resumed;
        };
        RoutineHandle handle = scheduler.Start(body(source.GetTask()), owner);
        if (byOwner)
            delete owner;
        else
            scheduler.Stop(handle);
        // Completes after the awaiter's frame is gone; if the source still held that awaiter, it
        // would resume freed memory.
        source.SetResult();
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(scheduler.IsRunning(handle));
        if (!byOwner) delete owner;
    }
}

TEST_F(TaskTest, FailuresReachTheAwaiterOrTheLog) {
    Task<int> failing = FailAfterFrame();
    EXPECT_FALSE(failing.IsFaulted());
    // Result on a pending task throws logic_error. Once the task has failed, it rethrows the
    // task's own runtime_error, as checked below.
    EXPECT_THROW(failing.Result(), std::logic_error);
    std::string caught;
    auto catching = [&]() -> Routine {
        try {
            co_await failing;
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    scheduler.Start(catching());
    Frame();
    EXPECT_EQ(caught, "no asset");
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_TRUE(errors.empty());

    // Uncaught in the awaiting routine: the routine's error line, once.
    TaskCompletionSource<> source;
    auto uncaught = [&](Task<> task) -> Routine { co_await task; };
    scheduler.Start(uncaught(source.GetTask()));
    // Resumes the awaiter inside the call, so the error line is there with no Frame in between.
    source.SetException(std::make_exception_ptr(std::runtime_error("load failed")));
    EXPECT_EQ(errors, (std::vector<std::string>{"routine failed: load failed"}));

    // Nobody looks at a dropped task's failure: it is logged instead of lost.
    errors.clear();
    FailAfterFrame();
    Frame();
    EXPECT_EQ(errors, (std::vector<std::string>{"task failed: no asset"}));
}

TEST_F(TaskTest, DiscardedTaskRunsToCompletionOrIsTornDownWithItsSource) {
    int steps = 0, destroyed = 0;
    // The returned Task is dropped at once, yet the coroutine stays parked and goes on with the
    // frames.
    Counting(steps, destroyed);
    Frame();
    EXPECT_EQ(steps, 1);
    Frame();
    Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(destroyed, 1);

    // The source goes without completing: the task awaiting it can never finish, so its frame goes too.
    {
        TaskCompletionSource<> source;
        GuardedAwaitTask(destroyed, source.GetTask());
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

namespace {

// A scene object with tasks of its own: what they touch after a wait is the object itself.
struct Loader : Object {
    int* resumed = nullptr;
    int* destroyed = nullptr;
    int* checks = nullptr;
    // Touched through this after a wait, so resuming a task once the object is deleted would
    // access freed memory.
    int value = 0;

    Task<> AwaitTask(Task<> task) {
        Guard guard{destroyed};
        co_await task;
        ++value;
        ++*resumed;
    }
    Task<> AwaitFrame() {
        Guard guard{destroyed};
        co_await NextFrame{};
        ++value;
        ++*resumed;
    }
    // value starts at 0, so the wait suspends. The condition itself reads the object, so one more
    // check after the deletion would already be wrong, even if the body were not resumed.
    Task<> AwaitCondition() {
        Guard guard{destroyed};
        co_await WaitUntil{[this] {
            ++*checks;
            return value > 0;
        }};
        ++*resumed;
    }
};

}  // namespace

TEST_F(TaskTest, ATaskOfASceneObjectIsNeverResumedOnceTheObjectIsGone) {
    struct Case {
        const char* name;
        std::function<Task<>(Loader&, Task<>)> start;
    };
    // The first entry waits on the source and the other two on the scheduler, so both kinds of
    // waiting are covered.
    const Case cases[] = {
        {"awaiting a task", [](Loader& l, Task<> t) { return l.AwaitTask(std::move(t)); }},
        {"awaiting the next frame", [](Loader& l, Task<>) { return l.AwaitFrame(); }},
        {"awaiting a condition on the object", [](Loader& l, Task<>) { return l.AwaitCondition(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared at the end while task and waiting are still in scope: holding a Task must not
        // keep a dead frame alive.
        const std::size_t framesBefore = LiveTaskFrames();
        int resumed = 0, destroyed = 0, checks = 0, awaiterResumed = 0, awaiterDestroyed = 0;
        TaskCompletionSource<> source;
        auto* loader = new Loader;
        loader->resumed = &resumed;
        loader->destroyed = &destroyed;
        loader->checks = &checks;
        Task<> task = c.start(*loader, source.GetTask());
        // Whoever awaits the object's task can never get its result: it goes too.
        auto awaiter = [&](Task<> t) -> Task<> {
            Guard guard{&awaiterDestroyed};
            co_await t;
            ++awaiterResumed;
        };
        Task<> waiting = awaiter(task);
        // The condition may already have run when the task started, so the later comparison uses
        // this count and not zero.
        const int checksBefore = checks;
        delete loader;
        source.SetResult();
        Frame();
        Frame();
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(checks, checksBefore) << "the condition ran after its object was gone";
        EXPECT_EQ(awaiterResumed, 0);
        EXPECT_EQ(awaiterDestroyed, 1);
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_EQ(LiveTaskFrames(), framesBefore);
    }

    // While the object lives its task runs as any other.
    int resumed = 0, destroyed = 0;
    Loader kept;
    kept.resumed = &resumed;
    kept.destroyed = &destroyed;
    Task<> task = kept.AwaitFrame();
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(kept.value, 1);
}

TEST_F(TaskTest, TasksStillWaitingWhenTheSchedulerGoesAreTornDown) {
    const std::size_t framesBefore = LiveTaskFrames();
    int destroyed = 0;
    // Outlives the scheduler and is never completed, as a load whose handler holds its own source.
    auto source = std::make_unique<TaskCompletionSource<>>();
    {
        RoutineScheduler local;
        // One frame here and two in the nested call below make the three counted. They wait on the
        // source, directly or through another task, and not on a frame or the clock, yet they go
        // when local does.
        GuardedAwaitTask(destroyed, source->GetTask());
        GuardedAwaitTask(destroyed, GuardedAwaitTask(destroyed, source->GetTask()));
        EXPECT_EQ(LiveTaskFrames(), framesBefore + 3);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(LiveTaskFrames(), framesBefore);
    source->SetResult();
}

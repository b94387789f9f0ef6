/*
 * Tests the tween core without a runtime: the fixture owns a TweenManager and drives it by
 * starting a clock frame and then updating, in that order. Tweens created through the static
 * Tweens functions land in the current manager, read and write local variables through lambdas,
 * and report their callbacks into a shared log or local flags. The single-tween tests cover
 * timing, easing, looping, ids, links and stale handles. The sequence tests then check how placed
 * tweens follow the timeline of their sequence, including when a linked object disappears midway.
 * Most steps are 0.25 s, which is exact in binary, so many results are compared for equality.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // The clock must begin its frame before the manager updates, since the update works with the
    // time of that frame. Step(0.25f, 4) thus advances one second in four updates.
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Time::BeginFrame(seconds);
            manager.Update();
        }
    }

    // In 0.25 s frames: exact in binary and below the frame clock's clip.
    void Play(float seconds) { Step(0.25f, static_cast<int>(seconds / 0.25f + 0.5f)); }

    // The lambdas refer to x, so the variable has to outlive the tween. Linear easing keeps
    // expected values simple: going from 0 to 1 in 1 s, x equals the elapsed seconds.
    static Tween FloatTo(float& x, float end, float duration) {
        return Tweens::To<float>([&x] { return x; }, [&x](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenManager manager;
    // Names pushed by callbacks, in the order they fire.
    std::vector<std::string> log;
};

using TweenSequenceTest = TweenTest;

// Plays a 1 s linear tween in four 0.25 s frames and checks the value after two and after four.
// The caller passes the midpoint as a literal, so the blend is not checked against a formula of
// the same kind. As a free function it reaches the fixture's manager through Current().
template <typename T>
void ExpectValueTweenLands(T start, T end, T half) {
    T value = start;
    Tween t =
        Tweens::To<T>([&] { return value; }, [&](const T& v) { value = v; }, end, 1.f).SetEase(Ease::Linear);
    for (int i = 0; i < 2; ++i) {
        Time::BeginFrame(0.25f);
        TweenManager::Current()->Update();
    }
    EXPECT_EQ(value, half);
    for (int i = 0; i < 2; ++i) {
        Time::BeginFrame(0.25f);
        TweenManager::Current()->Update();
    }
    EXPECT_EQ(value, end);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace

TEST_F(TweenTest, FloatReachesItsEndExactlyAndCallsBackInOrder) {
    float x = 0.1f;
    int updates = 0;
    float atComplete = 0.f;
    Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 0.7f, 1.f)
                  .OnStart([&] { log.push_back("start"); })
                  .OnUpdate([&] { ++updates; })
                  .OnStepComplete([&] { log.push_back("step"); })
                  .OnComplete([&] {
                      log.push_back("complete");
                      atComplete = x;
                  })
                  .OnKill([&] { log.push_back("kill"); });
    EXPECT_EQ(manager.ActiveCount(), 1);
    EXPECT_EQ(t.Duration(), 1.f);
    // Half of the duration. The quadratic ease-out has then covered 1 - 0.5 * 0.5 = 0.75 of the
    // way, so x is near 0.1 + 0.6 * 0.75 = 0.55, clearly above the linear 0.4.
    Step(1.f / 60.f, 30);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_GT(x, 0.1f + 0.6f * 0.5f);  // OutQuad by default: past the middle at half time
    EXPECT_LT(x, 0.7f);
    Step(1.f / 60.f, 31);
    EXPECT_EQ(x, 0.7f);
    // The value was captured inside OnComplete, so this proves that the end is written before that
    // callback runs.
    EXPECT_EQ(atComplete, 0.7f);
    // The kill callback also fires when a tween ends by itself, after completion. Step completion
    // is reported even for a single loop.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    // A lower bound, because rounding of 1/60 decides whether the 60th or the 61st frame reaches
    // the end.
    EXPECT_GE(updates, 60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, VectorAndColourTweensBlendEveryComponent) {
    // Components move by different amounts and in both directions, so one that was skipped or
    // swapped would show at the midpoint.
    ExpectValueTweenLands(Vector2(0.f, 2.f), Vector2(4.f, -2.f), Vector2(2.f, 0.f));
    ExpectValueTweenLands(Vector3(1.f, 0.f, -1.f), Vector3(3.f, 4.f, 1.f), Vector3(2.f, 2.f, 0.f));
    ExpectValueTweenLands(Color(1.f, 0.f, 0.f, 0.f), Color(0.f, 1.f, 0.5f, 1.f),
                          Color(0.5f, 0.5f, 0.25f, 0.5f));
}

TEST_F(TweenTest, GetterIsReadWhenTheDelayEnds) {
    float x = 0.f;
    FloatTo(x, 10.f, 1.f).SetDelay(0.5f);
    x = 6.f;  // changed after creation: the tween starts from here
    Step(0.25f, 2);
    EXPECT_EQ(x, 6.f);
    // Half of the 1 s tween from 6 to 10 gives 8. Had the getter been read at creation, the tween
    // would have run from 0 and shown 5 here.
    Play(0.5f);
    EXPECT_EQ(x, 8.f);
}

TEST_F(TweenTest, FromRelativeAndCustomCurve) {
    struct Case {
        bool from, relative;
        float half, end;
    };
    // Start 2, end value 5: relative makes the target 2 + 5 = 7; From swaps the ends.
    const Case cases[] = {{false, false, 3.5f, 5.f},
                          {true, false, 3.5f, 2.f},
                          {false, true, 4.5f, 7.f},
                          {true, true, 4.5f, 2.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << c.relative);
        float x = 2.f;
        Tween t = FloatTo(x, 5.f, 1.f);
        if (c.from) t.From();
        if (c.relative) t.SetRelative();
        // The midpoint is the same in both directions, 3.5 between 2 and 5, so it only proves the
        // range. The end value then shows whether From reversed the tween.
        Play(0.5f);
        EXPECT_FLOAT_EQ(x, c.half);
        Play(0.5f);
        EXPECT_EQ(x, c.end);
    }
    float y = 0.f;
    // A function can take the place of a named ease. At half time it returns 0.125, and 8 * 0.125
    // = 1.
    FloatTo(y, 8.f, 1.f).SetEase([](float t) { return t * t * t; });
    Play(0.5f);
    EXPECT_FLOAT_EQ(y, 1.f);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndOnTheFirstUpdate) {
    float x = 1.f;
    bool completed = false;
    FloatTo(x, 3.f, 0.f).OnComplete([&] { completed = true; });
    // Creating a tween writes nothing, even with no duration; the value waits for the first
    // update.
    EXPECT_EQ(x, 1.f);
    Step(1.f / 60.f);
    EXPECT_EQ(x, 3.f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesOnlyScaledTime) {
    Time::SetTimeScale(0.f);
    float scaled = 0.f, unscaled = 0.f;
    bool realCall = false, gameCall = false;
    FloatTo(scaled, 1.f, 0.5f);
    FloatTo(unscaled, 1.f, 0.5f).SetUpdate(true);
    // Without the last argument a delayed call runs on unscaled time, so it fires although the
    // game is frozen. Passing false ties the next one to scaled time.
    Tweens::DelayedCall(0.5f, [&] { realCall = true; });
    Tweens::DelayedCall(
        0.5f, [&] { gameCall = true; }, false);
    // About 0.67 s of real time, enough for everything on unscaled time to finish while scaled
    // time stands still.
    Step(1.f / 60.f, 40);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(unscaled, 1.f);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    Time::SetTimeScale(2.f);  // scaled time now runs twice as fast
    // 0.125 s at double speed is 0.25 s of scaled time, half of the 0.5 s tween. The second such
    // step reaches 0.5 s and releases the delayed call.
    Step(0.125f);
    EXPECT_EQ(scaled, 0.5f);
    EXPECT_FALSE(gameCall);
    Step(0.125f);
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, PauseRestartAndProgress) {
    float x = 0.f;
    Tween t = FloatTo(x, 1.f, 1.f).SetLoops(2);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes while paused and must not count. The four steps after Play() then bring
    // the elapsed time to 0.25 + 1 = 1.25 s.
    Step(0.25f, 4);
    EXPECT_EQ(x, 0.25f);
    t.Play();
    Step(0.25f, 4);
    EXPECT_EQ(x, 0.25f);  // second loop
    // By default elapsed time and duration span all loops; with false they refer to one loop, here
    // 1.25 - 1 = 0.25 s into the second.
    EXPECT_EQ(t.Elapsed(), 1.25f);
    EXPECT_EQ(t.Elapsed(false), 0.25f);
    EXPECT_EQ(t.Duration(), 2.f);
    EXPECT_EQ(t.Duration(false), 1.f);
    // Restarting puts the start value back at once, without waiting for an update, and leaves the
    // tween playing.
    t.Restart();
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(t.Elapsed(), 0.f);
    Play(0.5f);
    EXPECT_EQ(x, 0.5f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> samples;  // every 0.5 s of a 0-to-1 linear tween lasting 1 s per loop
        int steps;
    };
    // Every second yoyo loop runs backwards, so three loops end on 1 but two end on 0. Incremental
    // loops shift the range by its own length: the third runs from 2 to 3. The last restart loop
    // stays on 1 because no further loop begins.
    const Case cases[] = {
        {LoopType::Restart, 3, {0.5f, 0.f, 0.5f, 0.f, 0.5f, 1.f}, 3},
        {LoopType::Yoyo, 3, {0.5f, 1.f, 0.5f, 0.f, 0.5f, 1.f}, 3},
        {LoopType::Yoyo, 2, {0.5f, 1.f, 0.5f, 0.f}, 2},
        {LoopType::Incremental, 3, {0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
        float x = 0.f;
        int steps = 0;
        // Counts finished loops, the last one included.
        Tween t = FloatTo(x, 1.f, 1.f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            Play(0.5f);
            seen.push_back(x);
        }
        // A restart loop shows its end value before it starts over: at a boundary the next loop begins.
        EXPECT_EQ(seen, c.samples);
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompleted) {
    float x = 0.f;
    bool completed = false;
    // A loop count of -1 never ends by itself, so the duration is infinite and OnComplete needs an
    // explicit Complete(). With yoyo, the value that call leaves behind depends on the direction
    // of the current loop.
    Tween t = FloatTo(x, 1.f, 1.f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    Step(0.25f, 400);
    EXPECT_TRUE(t.IsActive());
    Step(0.25f, 6);  // 101.5 s: the 102nd loop, on the way back
    EXPECT_EQ(x, 0.5f);
    t.Complete();  // ends the current (backward) loop
    EXPECT_EQ(x, 0.f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByIdKeepsObjectAndTextIdsApart) {
    int target = 0;
    const std::string name = "target";
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    FloatTo(a, 1.f, 1.f).SetId(&target);
    FloatTo(b, 1.f, 1.f).SetId("target");
    FloatTo(c, 1.f, 1.f).SetId(name);
    FloatTo(d, 1.f, 1.f).SetId(static_cast<const void*>(name.c_str()));  // the text's address, not the text
    EXPECT_TRUE(Tweens::IsTweening("target"));
    // Text ids match by content: this temporary string finds both the tween tagged with a literal
    // and the one tagged with a std::string. The tween tagged with the address of the characters
    // is left alone.
    EXPECT_EQ(Tweens::Kill(std::string("target")), 2);
    EXPECT_FALSE(Tweens::IsTweening(name));
    EXPECT_TRUE(Tweens::IsTweening(&target));
    EXPECT_EQ(Tweens::Kill(&target), 1);
    EXPECT_EQ(Tweens::Kill(&target), 0);
    EXPECT_EQ(Tweens::Kill(TweenId()), 0);  // an empty id matches nothing
    EXPECT_EQ(manager.ActiveCount(), 1);
    // Of the four, only the last still runs and reaches its midpoint; the killed ones keep the 0
    // they had.
    Play(0.5f);
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
    EXPECT_EQ(d, 0.5f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
    float x = 0.f, y = 0.f;
    FloatTo(x, 4.f, 1.f)
        .SetId("pop")
        .SetDelay(2.f)
        .OnComplete([&] { log.push_back("complete " + std::to_string(int(x))); })
        .OnKill([&] { log.push_back("kill"); });
    // Completing skips the loops still to come as well as the rest of the current one, and
    // OnComplete fires once for the whole tween.
    FloatTo(y, 4.f, 1.f).SetId("pop").SetLoops(3).OnComplete([&] { log.push_back("y"); });
    Play(0.5f);
    EXPECT_EQ(Tweens::Kill("pop", true), 2);
    EXPECT_EQ(x, 4.f);  // completed even though its delay had not passed
    EXPECT_EQ(y, 4.f);
    // Each tween is dealt with completely before the next: the first one completes with its end
    // value already written and is then killed, and only after that does the second complete.
    EXPECT_EQ(log, (std::vector<std::string>{"complete 4", "kill", "y"}));
    float z = 0.f;
    FloatTo(z, 2.f, 1.f).SetId("pop");
    // Completing by id returns the number of tweens found and also removes them from the manager.
    EXPECT_EQ(Tweens::Complete("pop"), 1);
    EXPECT_EQ(z, 2.f);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsObject) {
    auto owner = std::make_unique<Object>();
    float x = 0.f;
    bool completed = false, killed = false;
    Tween t = FloatTo(x, 1.f, 1.f).SetLink(owner.get()).OnComplete([&] { completed = true; }).OnKill([&] {
        killed = true;
    });
    Step(0.25f);
    EXPECT_TRUE(t.IsActive());
    t.Pause();  // a paused tween goes with its object too
    // Destroying the object is not reported to the tween. The next update finds the link broken
    // and kills it, so OnKill fires but OnComplete does not, and x keeps its last value.
    owner.reset();
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(x, 0.25f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    // Declared before it is assigned so that the callback can refer to the handle of its own
    // tween.
    Tween self;
    self = FloatTo(a, 1.f, 1.f).OnUpdate([&] {
        if (a >= 0.5f) self.Kill();  // kills itself from its own callback
    });
    Tween victim = FloatTo(c, 1.f, 1.f);
    Tween spawned;
    // Created after victim, so it runs later in the same update and kills a tween already advanced.
    FloatTo(b, 1.f, 0.5f).OnComplete([&] {
        victim.Kill();
        spawned = FloatTo(d, 1.f, 1.f);
    });
    // In the second of these two updates the first tween kills itself at 0.5, the victim advances
    // to 0.5, and the last one completes, kills the victim and creates a new tween. All three
    // changes happen while the manager is walking its tweens.
    Play(0.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(c, 0.5f);
    ASSERT_TRUE(spawned.IsActive());
    EXPECT_EQ(d, 0.f);  // created during the update: it waits for the next one
    EXPECT_EQ(spawned.Elapsed(), 0.f);
    Play(0.5f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(d, 0.5f);

    // Killing everything from inside a callback, the running tween included.
    float e = 0.f;
    // The value is written before OnUpdate runs, so e keeps 0.25 from the very update that killed
    // it. The tween spawned earlier must go as well.
    FloatTo(e, 1.f, 1.f).OnUpdate([&] { manager.KillAll(); });
    Step(0.25f);
    EXPECT_EQ(manager.ActiveCount(), 0);
    EXPECT_FALSE(spawned.IsActive());
    EXPECT_EQ(e, 0.25f);
    Step(0.25f);
    EXPECT_EQ(e, 0.25f);
}

TEST_F(TweenTest, StaleHandleIsInert) {
    // A handle that was never given a tween. Its setters still return a handle, so a chain of
    // calls does nothing.
    Tween none;
    none.SetEase(Ease::InQuad).Pause().Kill();
    EXPECT_FALSE(none.IsActive());

    float x = 0.f, y = 0.f;
    Tween old = FloatTo(x, 1.f, 0.25f);
    Step(0.25f);
    ASSERT_FALSE(old.IsActive());
    // The pooled record is handed to the next tween; the old handle must not reach it.
    Tween fresh = FloatTo(y, 1.f, 1.f);
    bool oldCallback = false;
    // Setters, pausing, killing and completing through the old handle are all tried, because any
    // one of them could disturb the tween that took over the record.
    old.OnComplete([&] { oldCallback = true; }).Pause();
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Play(0.5f);
    EXPECT_EQ(y, 0.5f);
    Play(0.5f);
    // The new tween has completed by now, so a callback attached to it by mistake would have run.
    EXPECT_FALSE(oldCallback);

    // Handles of a manager that is gone stay inert under the next one.
    Tween orphan;
    {
        // While it lives, this inner manager receives the tweens created through Tweens; its
        // destruction ends them.
        TweenManager other;
        orphan = FloatTo(x, 1.f, 1.f);
        EXPECT_TRUE(orphan.IsActive());
    }
    TweenManager next;
    // Gives the new manager a live tween that the orphaned handle could be confused with if
    // records were matched by position alone.
    FloatTo(x, 1.f, 1.f);
    EXPECT_FALSE(orphan.IsActive());
}

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalsAndCallbacksInTimelineOrder) {
    float x = 0.f, y = 0.f, z = 0.f;
    // Wraps a tween so that it logs "name+" on start and "name." on completion. The name is
    // captured by value because the parameter is gone by the time the callbacks run.
    auto logged = [&](Tween t, const std::string& name) {
        return t.OnStart([this, name] { log.push_back(name + "+"); }).OnComplete([this, name] {
            log.push_back(name + ".");
        });
    };
    auto note = [this](const std::string& name) { return [this, name] { log.push_back(name); }; };
    // Before the interval is prepended, a covers 0 to 1 s, b joins it from 0 to 0.5, z covers 0.75
    // to 1 and c 1.5 to 2. Prepending 0.5 s shifts everything already placed, which makes 2.5 s in
    // total.
    Sequence s = Tweens::Sequence()
                     .AppendCallback(note("c0"))
                     .Append(logged(FloatTo(x, 1.f, 1.f), "a"))
                     .Join(logged(FloatTo(y, 1.f, 0.5f), "b"))
                     .AppendInterval(0.5f)
                     .AppendCallback(note("c1.5"))
                     .Append(logged(FloatTo(x, 2.f, 0.5f), "c"))  // starts from where a left x
                     .Insert(0.75f, logged(FloatTo(z, 1.f, 0.25f), "z"))
                     .InsertCallback(1.f, note("c1"))
                     .PrependInterval(0.5f)
                     .OnStart(note("S+"))
                     .OnComplete(note("S."));
    EXPECT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(manager.ActiveCount(), 1);  // the placed tweens belong to the sequence
    Step(0.25f, 4);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 1.f);
    // Nine steps are 2.25 s, or 1.75 s before the shift: c is halfway from 1 to 2. It reads its
    // start only when it begins, after a has left x at 1.
    Step(0.25f, 5);
    EXPECT_EQ(x, 1.5f);
    Step(0.25f);
    EXPECT_EQ(x, 2.f);
    EXPECT_EQ(z, 1.f);
    // At the 1 s mark, before the shift, a and z end together and c1 is due: both completions come
    // first, then the callback. S+ precedes everything, so the sequence starts before its leading
    // interval has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"S+", "c0", "a+", "b+", "b.", "z+", "a.", "z.", "c1", "c1.5",
                                             "c+", "c.", "S."}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, PlacedTweensAreDrivenByTheSequenceOnly) {
    float x = 0.f, y = 0.f;
    Tween inner = FloatTo(x, 1.f, 1.f);
    Sequence s = Tweens::Sequence().Append(inner);
    // Once placed, a tween ignores pause and kill through its own handle; otherwise it could leave
    // a hole in the running timeline.
    inner.Pause().Kill();
    EXPECT_TRUE(inner.IsActive());
    Play(0.5f);
    EXPECT_EQ(x, 0.5f);
    // Nothing more goes in once the sequence runs, and a running tween cannot be placed: both go on alone.
    float z = 0.f;
    Tween running = FloatTo(y, 1.f, 1.f);
    Step(0.25f);
    s.Append(FloatTo(z, 5.f, 1.f));
    // This tween has already advanced by 0.25 s, so it is refused and keeps playing on its own,
    // reaching 0.5 after the next step.
    Tweens::Sequence().Append(running);
    EXPECT_EQ(s.Duration(), 1.f);
    EXPECT_EQ(x, 0.75f);
    // Killing the sequence also kills the tweens placed in it, so x stays at 0.75.
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    Step(0.25f);
    EXPECT_EQ(x, 0.75f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(z, 1.25f);
}

TEST_F(TweenSequenceTest, LoopsRestartOrPlayBackwards) {
    struct Case {
        LoopType type;
        std::vector<float> samples;  // every 0.5 s; one loop is 0 -> 1 in 1 s, then a callback
        int callbacks;
    };
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.f, 0.5f, 1.f}, 2},
        // Backwards the callback at the turning point is not crossed again.
        {LoopType::Yoyo, {0.5f, 1.f, 0.5f, 0.f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float x = 0.f;
        int calls = 0, steps = 0;
        // In the restart case the second loop takes x back to 0 at the 1 s mark, which is why the
        // second sample is 0 and not 1. Steps count loops, so they come to 2 for both types even
        // though the yoyo crosses the callback once.
        Sequence s = Tweens::Sequence()
                         .Append(FloatTo(x, 1.f, 1.f))
                         .AppendCallback([&] { ++calls; })
                         .SetLoops(2, c.type)
                         .OnStepComplete([&] { ++steps; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            Play(0.5f);
            seen.push_back(x);
        }
        EXPECT_EQ(seen, c.samples);
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenSequenceTest, EaseShapesTheWholeTimeline) {
    float x = 0.f, y = 0.f;
    // The ease bends the clock of the sequence, while the placed tweens keep their own linear ease
    // within it.
    Tweens::Sequence().Append(FloatTo(x, 1.f, 0.5f)).Append(FloatTo(y, 1.f, 0.5f)).SetEase(Ease::InQuad);
    Play(0.5f);  // the timeline is at 0.5 * 0.5^2 * 2 = 0.25 s of 1 s
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.f);
    Play(0.5f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 1.f);
}

TEST_F(TweenSequenceTest, KilledFromItsOwnCallback) {
    float x = 0.f, y = 0.f;
    bool innerKilled = false;
    Sequence s;
    s = Tweens::Sequence()
            .Append(FloatTo(x, 1.f, 0.5f))
            .AppendCallback([&] { s.Kill(); })
            .Append(FloatTo(y, 1.f, 0.5f).OnKill([&] { innerKilled = true; }));
    // Time enough for the whole sequence. The kill at 0.5 s keeps the second tween from ever
    // starting, yet its OnKill still fires because it belonged to the sequence.
    Step(0.25f, 4);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 0.f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(innerKilled);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

// A linked target that records every write, and whether writes came after it was destroyed.
struct TrackedTarget {
    std::unique_ptr<Object> object = std::make_unique<Object>();
    float value = 0.f;
    int writesAfterDestroy = 0;

    // The setter captures this, so the struct must stay in place while the tween lives. The object
    // must still exist when this is called, since the tween is linked to it.
    Tween To(float end, float duration) {
        return Tweens::To<float>([this] { return value; },
                                 [this](float v) {
                                     // The empty pointer marks the time after destruction. The
                                     // value itself belongs to the struct, so a late write is
                                     // counted instead of touching freed memory.
                                     if (!object) ++writesAfterDestroy;
                                     value = v;
                                 },
                                 end, duration)
            .SetEase(Ease::Linear)
            .SetLink(object.get());
    }
    void Destroy() { object.reset(); }
};

TEST_F(TweenSequenceTest, AChildWhoseTargetIsGoneDropsOutAndTheRestOfTheSequencePlaysOn) {
    struct Case {
        const char* name;
        int loops;
        LoopType loopType;
        // What happens to the sequence after the first target went (in the middle of its tween).
        std::function<void(Sequence&)> after;
    };
    // Each action has to bring the sequence to its end from 0.5 s. For instance, three loops of 1
    // s leave 2.5 s to play, and 4 s are given.
    const Case cases[] = {
        {"played on", 1, LoopType::Restart, [this](Sequence&) { Play(2.f); }},
        {"restarting its loop", 3, LoopType::Restart, [this](Sequence&) { Play(4.f); }},
        {"turning back on a yoyo", 2, LoopType::Yoyo, [this](Sequence&) { Play(3.f); }},
        {"completed", 1, LoopType::Restart, [](Sequence& s) { s.Complete(); }},
        {"killed with completion", 1, LoopType::Restart, [](Sequence& s) { s.Kill(true); }},
        {"restarted", 1, LoopType::Restart,
         [this](Sequence& s) {
             s.Restart();
             Play(2.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackedTarget gone, kept;
        bool goneKilled = false, called = false;
        Sequence s = Tweens::Sequence()
                         .Append(gone.To(1.f, 1.f).OnKill([&] { goneKilled = true; }))
                         .Join(kept.To(1.f, 1.f))
                         .AppendCallback([&] { called = true; })
                         .SetLoops(c.loops, c.loopType);
        Play(0.5f);
        EXPECT_EQ(gone.value, 0.5f);
        // The first target goes halfway through its tween while the second stays. From here on the
        // sequence may neither write to the first again, even to rewind it for a loop or restart,
        // nor stop for its sake.
        gone.Destroy();
        c.after(s);
        EXPECT_EQ(gone.writesAfterDestroy, 0);
        EXPECT_EQ(gone.value, 0.5f);
        EXPECT_TRUE(goneKilled);
        EXPECT_TRUE(called);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(manager.ActiveCount(), 0);
        // Two yoyo loops bring the surviving value back to 0; in the other cases it ends on 1.
        EXPECT_EQ(kept.value, c.loopType == LoopType::Yoyo ? 0.f : 1.f);
    }
}

TEST_F(TweenSequenceTest, ANestedSequenceFollowsItsOwnLinkToo) {
    auto innerOwner = std::make_unique<Object>();
    float inner = 0.f;
    int writesAfterDestroy = 0;
    // This tween has no link of its own. Only the sequence around it is linked, so dropping that
    // sequence is what must keep the setter from being called.
    Tween innerTween = Tweens::To<float>([&] { return inner; },
                                         [&](float v) {
                                             if (!innerOwner) ++writesAfterDestroy;
                                             inner = v;
                                         },
                                         1.f, 1.f);
    TrackedTarget outer;
    Sequence nested = Tweens::Sequence().Append(innerTween).SetLink(innerOwner.get());
    Sequence s = Tweens::Sequence().Append(nested).Join(outer.To(1.f, 1.f));
    Play(0.5f);
    innerOwner.reset();
    // The total of 1.5 s is more than the outer sequence needs, so its other tween reaches 1
    // although the nested sequence has dropped out.
    Play(1.f);
    EXPECT_EQ(writesAfterDestroy, 0);
    EXPECT_EQ(outer.value, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompletingOrRestartingATweenWhoseTargetIsGoneKillsItWithoutAWrite) {
    // Each of these calls would normally write a value at once, the end value or, for a restart,
    // the start value. They run before any update could notice the broken link, so the check has
    // to happen inside the call itself.
    const std::vector<std::pair<const char*, std::function<void(Tween&)>>> cases = {
        {"Complete", [](Tween& t) { t.Complete(); }},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }},
        {"Restart", [](Tween& t) { t.Restart(); }},
        {"Complete by id", [](Tween&) { Tweens::Complete("target"); }},
        {"Kill by id with completion", [](Tween&) { Tweens::Kill("target", true); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        TrackedTarget target;
        bool completed = false;
        Tween t = target.To(1.f, 1.f).SetId("target").OnComplete([&] { completed = true; });
        Play(0.5f);
        target.Destroy();
        act(t);
        // Another half second would finish the tween if it were still alive, so a missed kill
        // would show as a write or a completion.
        Play(0.5f);
        EXPECT_EQ(target.writesAfterDestroy, 0);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(t.IsActive());
    }
}

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/render/GraphicsQuality.h"

using Engine::GraphicsQuality;
using Engine::QualitySetting;

namespace {

constexpr double kQuick = 0.004;    // far under the budget
constexpr double kSteady = 0.012;   // under it, not by much
constexpr double kSlow = 0.020;     // a frame at 50 fps: over the budget, not far
constexpr double kFarOver = 0.040;  // 25 fps

// Feeds `seconds` of frames all taking `frameSeconds`; the steps it passed through on the way.
std::vector<int> Feed(GraphicsQuality& q, double frameSeconds, double seconds) {
    std::vector<int> steps;
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i)
        if (q.Observe(frameSeconds)) steps.push_back(q.Step());
    return steps;
}

GraphicsQuality Auto() {
    GraphicsQuality q;
    q.SetSetting(QualitySetting::Auto);
    q.Reset();
    return q;
}

}  // namespace

// Feeds `frames` frames all taking `frameSeconds`; true when any changed the step.
bool FeedFrames(GraphicsQuality& q, double frameSeconds, int frames) {
    bool changed = false;
    for (int i = 0; i < frames; ++i) changed = q.Observe(frameSeconds) || changed;
    return changed;
}

TEST(GraphicsQuality,
     SlowFramesStepDownOnceATenthOfASecondsFramesMissedUntilTheLowestAndQuickOnesStepBackUp) {
    GraphicsQuality q = Auto();
    EXPECT_EQ(q.Current(), GraphicsQuality::StepQuality(0));
    EXPECT_EQ(q.Current().samples, 4);

    // Six slow frames in a second are allowed; the seventh steps down at once. (Far over the budget
    // here: the ones just over it are also counted over ten seconds, below.)
    for (int second = 0; second < 3; ++second) {
        EXPECT_FALSE(FeedFrames(q, kFarOver, 6)) << second;
        EXPECT_FALSE(FeedFrames(q, kSteady, 54)) << second;
    }
    EXPECT_FALSE(FeedFrames(q, kFarOver, 6));
    EXPECT_TRUE(q.Observe(kSlow));
    EXPECT_EQ(q.Step(), 1);
    // Each step judges its own frames from its start. One that keeps the budget through its first ten
    // frames but for two is enough for now: seven more slow ones for the next.
    EXPECT_FALSE(FeedFrames(q, kSteady, 4));
    EXPECT_FALSE(FeedFrames(q, kSlow, 2));
    EXPECT_FALSE(FeedFrames(q, kSteady, 4));
    EXPECT_FALSE(FeedFrames(q, kSlow, 4));
    EXPECT_TRUE(q.Observe(kSlow));
    EXPECT_EQ(q.Step(), 2);
    // One whose first frames all miss the budget is not: the next step follows on the third.
    EXPECT_FALSE(FeedFrames(q, kSlow, 2));
    EXPECT_TRUE(q.Observe(kSlow));
    EXPECT_EQ(q.Step(), 3);
    // Nor is one of which three of the first ten miss it, quick frames between them or not.
    EXPECT_FALSE(q.Observe(kSlow));
    EXPECT_FALSE(FeedFrames(q, kSteady, 5));
    EXPECT_FALSE(q.Observe(kSlow));
    EXPECT_FALSE(FeedFrames(q, kSteady, 2));
    EXPECT_TRUE(q.Observe(kSlow));
    EXPECT_EQ(q.Step(), 4);

    // Multisampling goes first, then the soft shadows, then the 3D view's resolution.
    q = Auto();
    EXPECT_EQ(Feed(q, kSlow, 10.0), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(GraphicsQuality::StepQuality(1).samples, 0);
    EXPECT_FALSE(GraphicsQuality::StepQuality(2).softShadows);
    EXPECT_LT(GraphicsQuality::StepQuality(3).renderScale, 1.f);
    EXPECT_LT(GraphicsQuality::StepQuality(4).renderScale, GraphicsQuality::StepQuality(3).renderScale);

    // Fast again (the heavy scene is gone): back up, a step after several quick seconds each.
    const std::vector<int> up = Feed(q, kQuick, 60.0);
    EXPECT_EQ(up.front(), 3);
    EXPECT_EQ(q.Step(), 0) << "all the way up after a minute of quick frames";
}

TEST(GraphicsQuality, FramesFarOverTheBudgetStepDownEveryFewFramesSoTheFirstSecondFindsTheStep) {
    GraphicsQuality q = Auto();
    // A hitch of six long frames in a row is not enough.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(q.Observe(kFarOver)) << i;
    EXPECT_FALSE(q.Observe(kSteady));
    EXPECT_EQ(q.Step(), 0);

    int frames = 0;
    std::vector<int> steps;
    while (q.Step() < GraphicsQuality::kSteps - 1 && frames < 600) {
        if (q.Observe(kFarOver)) steps.push_back(q.Step());
        ++frames;
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    // The window's seventh miss for the first step, and three frames for each one that does not help.
    EXPECT_EQ(frames, 1 + 3 * 3) << "at the lowest step within a fifth of a second";
    EXPECT_TRUE(Feed(q, kFarOver, 5.0).empty()) << "nothing below the lowest";

    // The way back up is the same as after a slow descent.
    Feed(q, kQuick, 60.0);
    EXPECT_EQ(q.Step(), 0);
}

// A step whose frames miss the budget by a little, too few a second for the window's rule but more
// than one in a hundred, would keep the frames over it for good: ten seconds of them step down. Misses
// as rare as that, or long hitches, do not.
TEST(GraphicsQuality, FramesJustOverTheBudgetMoreThanOnceInAHundredStepDownWithinTenSeconds) {
    struct Case {
        const char* name;
        int every;           // one frame in this many misses
        double missSeconds;  // and takes this long
        int firstStepAt;     // the frame of the first step down; 0 for none in five minutes
    };
    const Case cases[] = {
        {"one in fifty just over", 50, kSlow, 7 * 50},
        {"one in twenty just over", 20, kSlow, 7 * 20},
        {"one in a hundred and twenty just over", 120, kSlow, 0},
        {"one in fifty far over, a hitch", 50, kFarOver, 0},
    };
    for (const Case& c : cases) {
        GraphicsQuality q = Auto();
        // The frame, counted from now, at which the step next changes; 0 for none in five minutes.
        const auto nextStepAt = [&] {
            for (int frame = 1; frame <= 300 * 60; ++frame)
                if (q.Observe(frame % c.every == 0 ? c.missSeconds : kSteady)) return frame;
            return 0;
        };
        EXPECT_EQ(nextStepAt(), c.firstStepAt) << c.name;
        if (c.firstStepAt == 0) continue;
        // The next step is judged on its own frames: as many misses again before the one after it.
        EXPECT_EQ(nextStepAt(), c.firstStepAt) << c.name;
        EXPECT_EQ(q.Step(), 2) << c.name;
    }
}

TEST(GraphicsQuality, AMachineThatKeepsTheBudgetIsNeverSteppedDownByHitches) {
    GraphicsQuality q = Auto();
    // Five minutes at a steady pace, with a long frame every second (a save, a level being built) and a
    // burst of five in a row once a minute.
    for (int second = 0; second < 300; ++second) {
        for (int i = 0; i < 60; ++i) {
            const bool hitch = i == 30 || (second % 60 == 0 && i < 5);
            EXPECT_FALSE(q.Observe(hitch ? 0.080 : kSteady)) << "second " << second;
        }
    }
    EXPECT_EQ(q.Step(), 0);
}

TEST(GraphicsQuality, AStepUpThatProvesTooSlowWaitsLongerEachTime) {
    GraphicsQuality q = Auto();
    FeedFrames(q, kSlow, 7);
    ASSERT_EQ(q.Step(), 1);
    // A scene that is quick at step 1 and slow at step 0: each try at 0 fails at once.
    std::vector<double> waits;
    int quickFrames = 0;
    for (int frame = 0; frame < 60 * 600 && waits.size() < 4; ++frame) {
        const bool changed = q.Observe(q.Step() == 0 ? kSlow : kQuick);
        if (q.Step() == 1) ++quickFrames;
        if (changed && q.Step() == 0) {
            waits.push_back(quickFrames / 60.0);
            quickFrames = 0;
        }
    }
    ASSERT_EQ(waits.size(), 4u);
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_GT(waits[i], waits[i - 1] * 1.5) << i;
}

TEST(GraphicsQuality, FixedSettingsNeverMoveAndAutoStartsAgainFromTheTop) {
    GraphicsQuality q;
    q.SetSetting(QualitySetting::High);
    EXPECT_TRUE(Feed(q, kSlow, 20.0).empty());
    EXPECT_EQ(q.Step(), 0);

    q.SetSetting(QualitySetting::Low);
    EXPECT_EQ(q.Step(), GraphicsQuality::kLowStep);
    EXPECT_TRUE(Feed(q, kQuick, 60.0).empty());
    EXPECT_EQ(q.Step(), GraphicsQuality::kLowStep);

    q.SetSetting(QualitySetting::Auto);
    EXPECT_EQ(q.Step(), 0);
    // The top is a new step, found too slow by its first three frames.
    FeedFrames(q, kSlow, 3);
    EXPECT_EQ(q.Step(), 1);
}

TEST(GraphicsQuality, AutoResumesOneStepFinerThanItLearntAndTheFramesStillMoveItFixedSettingsIgnoreIt) {
    GraphicsQuality still = Auto();
    still.ResumeFrom(4);
    EXPECT_EQ(still.Step(), 3);
    FeedFrames(still, kSlow, 3);
    EXPECT_EQ(still.Step(), 4) << "a machine that still needs the learnt step is back at it in three frames";

    GraphicsQuality quicker = Auto();
    quicker.ResumeFrom(2);
    EXPECT_EQ(quicker.Step(), 1);
    EXPECT_FALSE(Feed(quicker, kQuick, 30.0).empty());
    EXPECT_EQ(quicker.Step(), 0) << "a machine that has become quick climbs back to the top";

    GraphicsQuality top = Auto();
    top.ResumeFrom(0);
    EXPECT_EQ(top.Step(), 0);

    GraphicsQuality high;
    high.SetSetting(QualitySetting::High);
    high.ResumeFrom(4);
    EXPECT_EQ(high.Step(), 0);
    GraphicsQuality low;
    low.SetSetting(QualitySetting::Low);
    low.ResumeFrom(0);
    EXPECT_EQ(low.Step(), GraphicsQuality::kLowStep);
}

TEST(GraphicsQuality, AStoredStepCountsOnlyWithinTheSteps) {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    const std::string key = GraphicsQuality::kStepPreferenceKey;
    struct Case {
        const char* name;
        void (*store)(Engine::Preferences&, const std::string&);
        std::optional<int> step;
        const char* told;
    };
    const Case cases[] = {
        {"none stored", [](Engine::Preferences& p, const std::string& k) { p.DeleteKey(k); }, 0, ""},
        {"the top", [](Engine::Preferences& p, const std::string& k) { p.SetInt(k, 0); }, 0, ""},
        {"the lowest", [](Engine::Preferences& p, const std::string& k) { p.SetInt(k, 4); }, 4, ""},
        {"one past the lowest", [](Engine::Preferences& p, const std::string& k) { p.SetInt(k, 5); },
         std::nullopt, "5"},
        {"below the top", [](Engine::Preferences& p, const std::string& k) { p.SetInt(k, -1); }, std::nullopt,
         "-1"},
        {"a word", [](Engine::Preferences& p, const std::string& k) { p.SetString(k, "fast"); }, std::nullopt,
         "(not a whole number)"},
    };
    for (const Case& c : cases) {
        c.store(prefs, key);
        std::string told;
        EXPECT_EQ(GraphicsQuality::StoredStep(&told), c.step) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
    prefs.DeleteKey(key);
}

TEST(GraphicsQuality, SettingsReadAndWriteByName) {
    for (QualitySetting s : {QualitySetting::Auto, QualitySetting::Low, QualitySetting::High})
        EXPECT_EQ(GraphicsQuality::ParseSetting(GraphicsQuality::SettingName(s)), s);
    EXPECT_FALSE(GraphicsQuality::ParseSetting("medium"));
    EXPECT_FALSE(GraphicsQuality::ParseSetting(""));
    EXPECT_EQ(GraphicsQuality::Describe(3),
              "step 3 (no multisampling, flat shadows, 3D view at 75%, coarse meshes)");
}

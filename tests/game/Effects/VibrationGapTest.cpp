/*
 * Checks that VibrationController keeps a short gap between haptic patterns, stays silent when
 * switched off and maps each trigger to its preset. A trigger that plays sets CurrentDelay to 0.05
 * s, frames count it down, and a trigger that comes before it has run out is dropped. The results
 * are read from the play counts of the shared Haptics instance, so they have to be reset between
 * tests.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "Services/VibrationController/VibrationController.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tweens.h"

namespace EffectsTest {
namespace {

using Engine::HapticPreset;
using Engine::Haptics;
using Vorplex::VibrationController;

class VibrationGapTest : public EffectsFixture {
protected:
    void SetUp() override {
        // Haptics is one instance for the whole process, so counts left by an earlier test would
        // add to these. TearDown resets it again for whatever runs next.
        Haptics::Instance().Reset();
        vibro = scene->CreateObject("VibrationController")->AddComponent<VibrationController>();
        Frames(1);
    }
    void TearDown() override { Haptics::Instance().Reset(); }

    VibrationController* vibro = nullptr;
};

TEST_F(VibrationGapTest, ASecondPatternInsideTheGapIsDroppedAndOneAfterItPlays) {
    // Against a gap of 0.05 s, 0.03 s is too early and only the first pattern plays, while 0.06 s
    // is late enough for both.
    const struct {
        float apart;
        int played;
    } cases[] = {{0.03f, 1}, {0.06f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        Haptics::Instance().Reset();
        Frames(10);  // any earlier gap is over
        vibro->TriggerMediumImpact();
        EXPECT_FLOAT_EQ(vibro->CurrentDelay(), 0.05f);
        // A single frame of exactly the wanted length, because ordinary frames of 1/60 s could not
        // hit 0.03 s.
        Frames(1, c.apart);
        vibro->TriggerHeavyImpact();
        EXPECT_EQ(Haptics::Instance().PlayedCount(), c.played);
        EXPECT_EQ(Haptics::Instance().PlayedCount(HapticPreset::MediumImpact), 1);
        // Shows which one was dropped: the heavy impact plays 0 times in the first case and once
        // in the second.
        EXPECT_EQ(Haptics::Instance().PlayedCount(HapticPreset::HeavyImpact), c.played - 1);
    }
}

TEST_F(VibrationGapTest, WithVibrationOffNothingPlaysAndTheGapIsLeftAsItWas) {
    vibro->TriggerLightImpact();
    vibro->ToggleVibro();
    ASSERT_FALSE(vibro->IsVibroEnabled());
    // 0.02 s of the 0.05 s gap pass, leaving 0.03 s. Switching vibration off neither clears the
    // gap nor stops its countdown.
    Frames(1, 0.02f);
    const float left = vibro->CurrentDelay();
    EXPECT_NEAR(left, 0.03f, 1e-5f);
    // Lets the gap run out, so that the triggers below can be silenced only by the switch.
    Frames(10);
    for (auto trigger : {&VibrationController::TriggerFailure, &VibrationController::TriggerHeavyImpact,
                         &VibrationController::TriggerLightImpact, &VibrationController::TriggerMediumImpact,
                         &VibrationController::TriggerSelection, &VibrationController::TriggerSuccess,
                         &VibrationController::TriggerWarning})
        (vibro->*trigger)();
    // The one pattern is the light impact from before the switch.
    EXPECT_EQ(Haptics::Instance().PlayedCount(), 1);
    EXPECT_LE(vibro->CurrentDelay(), 0.f) << "no trigger set a new gap";
}

TEST_F(VibrationGapTest, EachTriggerPlaysItsOwnPreset) {
    const struct {
        void (VibrationController::*trigger)();
        HapticPreset preset;
    } cases[] = {{&VibrationController::TriggerFailure, HapticPreset::Failure},
                 {&VibrationController::TriggerHeavyImpact, HapticPreset::HeavyImpact},
                 {&VibrationController::TriggerLightImpact, HapticPreset::LightImpact},
                 {&VibrationController::TriggerMediumImpact, HapticPreset::MediumImpact},
                 {&VibrationController::TriggerSelection, HapticPreset::Selection},
                 {&VibrationController::TriggerSuccess, HapticPreset::Success},
                 {&VibrationController::TriggerWarning, HapticPreset::Warning}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Haptics::Name(c.preset)));
        // Ten frames are about 0.17 s, longer than the gap. Without them the triggers after the
        // first would be dropped.
        Frames(10);
        const int before = Haptics::Instance().PlayedCount(c.preset);
        (vibro->*c.trigger)();
        EXPECT_EQ(Haptics::Instance().PlayedCount(c.preset), before + 1);
    }
    // Seven in total for seven triggers, so none of them played a second preset besides its own.
    EXPECT_EQ(Haptics::Instance().PlayedCount(), 7);
}

}  // namespace
}  // namespace EffectsTest

/*
 * Checks that playing a haptic preset without a device still logs and counts it, and that the
 * preset table stays within sensible bounds. All tests share the one Haptics instance, so the
 * fixture resets it before and after each of them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "support/TestSupport.h"

namespace {

using Engine::HapticPreset;
using Engine::Haptics;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::Instance().Reset(); }
    void TearDown() override {
        Haptics::Instance().Reset();
        // The first test lowers the level to Debug; putting Info back keeps later tests from
        // logging more than they expect.
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
    }
};

TEST_F(HapticsTest, WithoutADeviceEachPatternIsADebugLineNamingIt) {
    ASSERT_FALSE(Haptics::Instance().HasDevice());
    // Has to come before Play, since a debug line below the minimum level would not reach the
    // capture.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Debug);
    TestSupport::LogCapture log;
    Haptics::Instance().Play(HapticPreset::Success);
    Haptics::Instance().Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(log.Count("debug: haptics: Success"), 1);
    EXPECT_EQ(log.Count("debug: haptics: HeavyImpact"), 1);
    EXPECT_EQ(Haptics::Instance().PendingPulses(), 0) << "nothing to play out";
    EXPECT_EQ(Haptics::Instance().PlayedCount(), 2);
}

TEST_F(HapticsTest, EveryPresetIsAShortPatternOfAudiblePulses) {
    // The cast below relies on the presets being numbered from 0 without gaps.
    for (int i = 0; i < Engine::kHapticPresetCount; ++i) {
        const auto preset = static_cast<HapticPreset>(i);
        SCOPED_TRACE(std::string(Haptics::Name(preset)));
        const Haptics::Pattern& p = Haptics::PatternOf(preset);
        // Both bounds are ASSERTs because count drives the index into pulses in the inner loop.
        ASSERT_GE(p.count, 1);
        ASSERT_LE(p.count, Haptics::kMaxPulses);
        int total = 0;
        for (int k = 0; k < p.count; ++k) {
            const Engine::HapticPulse& pulse = p.pulses[static_cast<std::size_t>(k)];
            EXPECT_GT(pulse.milliseconds, 0);
            // One of the two strengths may be zero, but not both, and neither may exceed 1.
            EXPECT_GT(std::max(pulse.low, pulse.high), 0.f);
            EXPECT_LE(std::max(pulse.low, pulse.high), 1.f);
            // Pauses count too, so the limit applies to the whole pattern from start to end.
            total += pulse.milliseconds + pulse.pauseBefore;
        }
        // Shorter than the gap the game keeps between patterns would be pointless to cut; longer than a
        // third of a second would blur into the next hit.
        EXPECT_LE(total, 350);
    }
    // Heavier impacts buzz harder.
    auto strength = [](HapticPreset p) { return Haptics::PatternOf(p).pulses[0].low + Haptics::PatternOf(p).pulses[0].high; };
    EXPECT_LT(strength(HapticPreset::LightImpact), strength(HapticPreset::MediumImpact));
    EXPECT_LT(strength(HapticPreset::MediumImpact), strength(HapticPreset::HeavyImpact));
}

}  // namespace

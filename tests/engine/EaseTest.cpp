/*
 * Checks the easing curves in three ways: exact end values with clamping for the whole enum, the
 * relations between the in, out and in-out form of each family, and single known values. The
 * relations alone would accept a family whose forms are all wrong in the same way, so the known
 * values pin the actual shapes.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/tween/Ease.h"

using Engine::Ease;
using Engine::EvaluateEase;

namespace {

// Linear belongs to no family, as it has no separate in and out forms.
struct Family {
    Ease in, out, inOut;
};

const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // The enum runs from Linear to InOutBounce without gaps.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        // Equality is exact on purpose. A bare exponential such as 2^(10(t - 1)) gives about 0.001
        // at 0, so a curve like that has to pin its ends.
        EXPECT_EQ(EvaluateEase(e, 0.f), 0.f);
        EXPECT_EQ(EvaluateEase(e, 1.f), 1.f);
        // Progress outside [0, 1] is clamped rather than extrapolated.
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.f);
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.f);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(static_cast<int>(f.in));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For InQuad at t = 0.3 the right side is 1 - 0.7 * 0.7 = 0.51, which OutQuad must
            // return.
            EXPECT_NEAR(EvaluateEase(f.out, t), 1.f - EvaluateEase(f.in, 1.f - t), 1e-5f) << t;
            EXPECT_NEAR(EvaluateEase(f.inOut, t), 1.f - EvaluateEase(f.inOut, 1.f - t), 1e-5f) << t;
        }
        EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Ease, KnownMidpointValues) {
    // Each entry holds a curve, then progress and expected value. InOutCubic at 0.25 is 4 * 0.25^3
    // = 0.0625, and OutExpo at 0.5 is 1 - 2^-5 = 0.96875.
    const std::pair<Ease, std::pair<float, float>> cases[] = {
        {Ease::Linear, {0.3f, 0.3f}},
        {Ease::InQuad, {0.5f, 0.25f}},
        {Ease::OutQuad, {0.5f, 0.75f}},
        {Ease::InOutCubic, {0.25f, 0.0625f}},
        {Ease::InOutQuart, {0.75f, 0.96875f}},
        {Ease::InSine, {0.5f, 0.29289322f}},
        {Ease::OutExpo, {0.5f, 0.96875f}},
        {Ease::InCirc, {0.5f, 0.13397460f}},
        {Ease::OutBack, {0.5f, 1.0876975f}},  // overshoots with 1.70158
        {Ease::InOutBack, {0.25f, -0.09968184f}},
        {Ease::InElastic, {0.5f, -0.015625f}},  // period 0.3
        {Ease::OutElastic, {0.25f, 0.91161165f}},
        {Ease::InOutElastic, {0.25f, 0.01196944f}},
        {Ease::OutBounce, {0.5f, 0.765625f}},
        {Ease::InOutBounce, {0.75f, 0.8828125f}},
    };
    for (const auto& [ease, point] : cases) {
        EXPECT_NEAR(EvaluateEase(ease, point.first), point.second, 1e-5f) << static_cast<int>(ease);
    }
}

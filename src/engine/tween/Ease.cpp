/*
 * Maps a progress value to an eased one by curve, and looks curves up by name. EvaluateEase pins
 * both ends first, so the formulas behind it only see t strictly between 0 and 1. Most Out curves
 * are their In curve turned around, 1 - In(1 - t), and the InOut curves join two half-size pieces
 * at t = 0.5. A new curve needs both a case in the switch and a row in the name table.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Pow(float x, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

float InPower(float t, int n) {
    return Pow(t, n);
}
float OutPower(float t, int n) {
    return 1.f - Pow(1.f - t, n);
}
// The factor 2^(n-1) makes the first half reach exactly 0.5 at the middle, where the second takes
// over. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1.f - Pow(-2.f * t + 2.f, n) / 2.f;
}

// Four parabolas that meet at height 1. Since n = d * d, the first reaches 1 at t = 1 / d. Each
// later one is centred on its own stretch and raised so its edges touch 1 again: the second spans
// 0.5 / d either side of 1.5 / d, which adds 0.25 to its low point of 0.75. Changing one constant
// alone opens a jump between the pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic curves start a quarter period before the end so the last swing lands on the target.
float InElastic(float t, float period) {
    // With this shift the sine is -1 at t = 1, where the envelope is 1, so the curve ends on 1.
    const float shift = period / 4.f;
    return -std::exp2(10.f * (t - 1.f)) * std::sin((t - 1.f - shift) * 2.f * kPi / period);
}
float OutElastic(float t, float period) {
    const float shift = period / 4.f;
    // The mirror of InElastic: at t = 0 the sine is -1 and the sum is 0, and the swings then die
    // out around 1.
    return std::exp2(-10.f * t) * std::sin((t - shift) * 2.f * kPi / period) + 1.f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Written as a negation so that NaN also gives 0. The early returns make the ends exact, which
    // some formulas are not: InExpo would give 2^-10 at t = 0.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = kBackOvershoot * 1.525f;
    constexpr float c3 = kBackOvershoot + 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at the middle: 2^0 / 2 on the left and (2 - 2^0) / 2 on the
            // right.
            return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;
        case Ease::InCirc:
            // A quarter circle; t below 1 keeps the value under the root positive.
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - Pow(-2.f * t + 2.f, 2)) + 1.f) / 2.f;
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            // The two halves are each squeezed into half the time, so the period is stretched to keep
            // the swings as wide as in the one-sided curves.
            return t < 0.5f ? InElastic(2.f * t, kElasticPeriod * 1.5f) / 2.f
                            : (OutElastic(2.f * t - 1.f, kElasticPeriod * 1.5f) + 1.f) / 2.f;
        case Ease::InBack:
            // Because c3 - c1 is 1, the curve ends on 1 whatever the overshoot. It is below 0
            // while c3 * t < c1, so callers must accept results outside 0 to 1.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.f + c3 * Pow(t - 1.f, 3) + c1 * Pow(t - 1.f, 2);
        case Ease::InOutBack:
            // The c2 terms cancel at t = 0.5, where both halves give 0.5, so c2 changes the
            // overshoot without breaking the join.
            return t < 0.5f ? (Pow(2.f * t, 2) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                            : (Pow(2.f * t - 2.f, 2) * ((c2 + 1.f) * (2.f * t - 2.f) + c2) + 2.f) / 2.f;
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this takes OutBounce(0.5) = 0.765625 and returns (1 - 0.765625) / 2,
            // about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value outside the listed cases, which then behaves as Linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Ease> kNames[] = {
        {"Linear", Ease::Linear},
        {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},
        {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},
        {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},
        {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},
        {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc},
        {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic},
        {"InBack", Ease::InBack},
        {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},
        {"InBounce", Ease::InBounce},
        {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    };
    // The match is exact and case-sensitive; an unknown name gives nullopt, leaving the fallback
    // to the caller.
    for (const auto& [n, ease] : kNames)
        if (n == name) return ease;
    return std::nullopt;
}

}  // namespace Engine

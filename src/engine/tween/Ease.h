#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace Engine {

// The standard named easing curves. Each maps progress t in [0, 1] to eased progress, 0 at t = 0 and 1 at
// t = 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A designer curve plugged in instead of a named one: progress in [0, 1] to eased progress.
using EaseCurve = std::function<float(float)>;

// New tweens ease with this unless told otherwise; sequences run their timeline linearly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Back curves overshoot by this much; elastic curves oscillate with this period (in units of progress).
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

// t is clamped to [0, 1], so the ends are exact for every curve.
float EvaluateEase(Ease ease, float t);

// The curve of a name as the enumeration spells it ("Linear", "InOutSine", ...); none for another name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Engine

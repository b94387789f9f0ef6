#include "engine/render/GraphicsQuality.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace Engine {
namespace {

const std::array<RenderQuality, GraphicsQuality::kSteps> kLadder{{
    {4, 1.f, true},
    {0, 1.f, true},
    {0, 1.f, false},
    {0, 0.75f, false, true},
    {0, 0.5f, false, true},
}};

// A window is slow when more than a tenth of its frames miss the budget: single hitches (a level being
// built, a file being saved) do not count.
constexpr int kSlowFramesPerWindow = GraphicsQuality::kWindowFrames / 10;
// Frames just over the budget, up to half as long again, are the ones a cheaper step brings under it:
// more than one in a hundred of them over ten seconds steps down too, so that a step that misses a
// little too often (a few frames a second, under the tenth above) is not kept for good. Longer frames
// are hitches (a save, a level being built), which drawing more cheaply would not shorten.
constexpr double kNearMissShare = 1.5;
constexpr int kLongWindowFrames = 10 * GraphicsQuality::kWindowFrames;
constexpr int kNearMissesPerLongWindow = kLongWindowFrames / 100;
// A window is quick when even its slowest frame used under half the budget.
constexpr double kQuickShare = 0.5;
constexpr int kMostWindowsToStepUp = 120;
constexpr int kWindowsToProve = 30;

}  // namespace

const char* GraphicsQuality::SettingName(QualitySetting setting) {
    switch (setting) {
        case QualitySetting::Low:
            return "low";
        case QualitySetting::High:
            return "high";
        case QualitySetting::Auto:
            break;
    }
    return "auto";
}

std::optional<QualitySetting> GraphicsQuality::ParseSetting(std::string_view name) {
    for (QualitySetting s : {QualitySetting::Auto, QualitySetting::Low, QualitySetting::High})
        if (name == SettingName(s)) return s;
    return std::nullopt;
}

std::optional<QualitySetting> GraphicsQuality::StoredSetting(std::string* stored) {
    const std::string text =
        Preferences::Default().GetString(kPreferenceKey, SettingName(QualitySetting::Auto));
    if (stored) *stored = text;
    return ParseSetting(text);
}

std::optional<int> GraphicsQuality::StoredStep(std::string* stored) {
    Preferences& prefs = Preferences::Default();
    if (!prefs.HasKey(kStepPreferenceKey)) return 0;
    // What a value that is no whole number reads as (the preferences report it too).
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    const std::int32_t step = prefs.GetInt(kStepPreferenceKey, kNone);
    if (step >= 0 && step < kSteps) return step;
    if (stored) *stored = step == kNone ? "(not a whole number)" : std::to_string(step);
    return std::nullopt;
}

void GraphicsQuality::ResumeFrom(int learnt) {
    if (setting_ != QualitySetting::Auto) return;
    Move(learnt - 1);
}

GraphicsQuality& GraphicsQuality::Shared() {
    static GraphicsQuality quality;
    return quality;
}

const RenderQuality& GraphicsQuality::StepQuality(int step) {
    return kLadder[static_cast<std::size_t>(std::clamp(step, 0, kSteps - 1))];
}

std::string GraphicsQuality::Describe(int step) {
    const RenderQuality& q = StepQuality(step);
    std::string out = "step " + std::to_string(std::clamp(step, 0, kSteps - 1)) + " (";
    out += q.samples > 0 ? std::to_string(q.samples) + "x multisampling" : "no multisampling";
    out += q.softShadows ? ", soft shadows" : ", flat shadows";
    out += ", 3D view at " + std::to_string(static_cast<int>(q.renderScale * 100.f + 0.5f)) + "%";
    out += q.coarseMeshes ? ", coarse meshes)" : ")";
    return out;
}

void GraphicsQuality::Reset() {
    const QualitySetting setting = setting_;
    *this = GraphicsQuality{};
    setting_ = setting;
    step_ = setting == QualitySetting::Low ? kLowStep : 0;
}

void GraphicsQuality::SetSetting(QualitySetting setting) {
    if (setting == setting_) return;
    setting_ = setting;
    frames_ = slowFrames_ = quickWindows_ = longFrames_ = nearMisses_ = 0;
    slowest_ = 0.0;
    // Auto starts again from the top: the player asked for it, and the frames will tell.
    Move(setting == QualitySetting::Low ? kLowStep : 0);
}

void GraphicsQuality::StepDown() {
    quickWindows_ = 0;
    if (step_ >= kSteps - 1) return;
    // A step up that proved too slow: the next try waits twice as long.
    if (steppedUp_) windowsToStepUp_ = std::min(windowsToStepUp_ * 2, kMostWindowsToStepUp);
    steppedUp_ = false;
    Move(step_ + 1);
}

void GraphicsQuality::Move(int step) {
    step = std::clamp(step, 0, kSteps - 1);
    if (step == step_) return;
    step_ = step;
    probeFrames_ = kProbeFrames;
    probeMisses_ = 0;
    longFrames_ = nearMisses_ = 0;
    Log::Info("Graphics quality: " + Describe(step_));
}

bool GraphicsQuality::Observe(double frameSeconds) {
    if (setting_ != QualitySetting::Auto) return false;
    const bool missed = frameSeconds > kBudgetSeconds;
    ++frames_;
    if (missed) ++slowFrames_;
    slowest_ = std::max(slowest_, frameSeconds);
    if (++longFrames_ > kLongWindowFrames) longFrames_ = nearMisses_ = 0;
    if (missed && frameSeconds <= kBudgetSeconds * kNearMissShare) ++nearMisses_;
    // A new step of which several of the first frames miss the budget has not brought the frames near
    // it: the next step is taken at once instead of after another window's worth of misses.
    bool probedTooSlow = false;
    if (probeFrames_ > 0) {
        --probeFrames_;
        if (missed && ++probeMisses_ >= kProbeMisses) {
            probedTooSlow = true;
            probeFrames_ = 0;
        }
    }
    // A window is slow as soon as more of its frames missed than it may miss: the step goes down then,
    // not at the window's end, so the way down costs a few slow frames a step instead of a second.
    const bool slow =
        slowFrames_ > kSlowFramesPerWindow || probedTooSlow || nearMisses_ > kNearMissesPerLongWindow;
    if (!slow && frames_ < kWindowFrames) return false;

    const bool quick = slowest_ < kBudgetSeconds * kQuickShare;
    frames_ = slowFrames_ = 0;
    slowest_ = 0.0;
    const int before = step_;
    if (slow) {
        // Judged again from here, also at the lowest step, where there is nothing to go down to.
        longFrames_ = nearMisses_ = 0;
        StepDown();
    } else if (quick && step_ > 0) {
        if (++quickWindows_ >= windowsToStepUp_) {
            quickWindows_ = 0;
            steppedUp_ = true;
            Move(step_ - 1);
        }
    } else {
        quickWindows_ = 0;
    }
    // A step that holds the budget for a while has proved itself.
    if (step_ != before || slow)
        steadyWindows_ = 0;
    else if (++steadyWindows_ >= kWindowsToProve)
        steppedUp_ = false;
    return step_ != before;
}

}  // namespace Engine

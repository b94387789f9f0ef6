#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/RenderQuality.h"

namespace Engine {

// The player's choice of how finely the game is drawn.
enum class QualitySetting { Auto, Low, High };

// Picks the render quality. High and Low are fixed steps; Auto starts at the finest step (or one step
// finer than it settled at in the last session) and watches the frames: where they stay over the budget, it
// steps down (multisampling off first, then flat shadows, then a lower resolution of the 3D view), a step as
// soon as more than a tenth of a second's frames missed it, or more than one in a hundred of ten seconds'
// frames missed it by a little; a new step of which three of the first ten frames miss it is not enough, and
// the next is taken at once, so an overwhelmed machine finds its step within a fraction of a second. Where
// the frames are far under the budget again, it steps back up, waiting longer each time a step it left proves
// too slow again. A machine that keeps the budget is never stepped down. It decides only how frames are
// drawn, never anything the game does.
class GraphicsQuality {
public:
    static constexpr int kSteps = 5;
    static constexpr int kLowStep = 3;
    // Frames judged together: about a second.
    static constexpr int kWindowFrames = 60;
    static constexpr double kBudgetSeconds = 1.0 / 60.0;
    // The first frames at a new step, and how many of them missing the budget tell that it is not enough.
    static constexpr int kProbeFrames = 10;
    static constexpr int kProbeMisses = 3;

    // The key the player's choice is stored under in the preferences, as "auto", "low" or "high".
    static constexpr const char* kPreferenceKey = "GraphicsQuality";
    // The key the step auto had settled at when the game last closed is kept under, so that the next
    // start begins next to it instead of stuttering down through all the steps above it again.
    static constexpr const char* kStepPreferenceKey = "GraphicsQualityStep";
    static const char* SettingName(QualitySetting setting);
    static std::optional<QualitySetting> ParseSetting(std::string_view name);
    // The choice stored in the preferences ("auto" when none is); none when what is stored is no choice,
    // and then `stored` (if given) tells what it was.
    static std::optional<QualitySetting> StoredSetting(std::string* stored = nullptr);
    // The step auto settled at last time (0, the top, when none is stored); none when what is stored is
    // no step, and then `stored` (if given) tells what it was.
    static std::optional<int> StoredStep(std::string* stored = nullptr);

    static GraphicsQuality& Shared();

    static const RenderQuality& StepQuality(int step);
    static std::string Describe(int step);

    QualitySetting Setting() const { return setting_; }
    void SetSetting(QualitySetting setting);
    int Step() const { return step_; }
    const RenderQuality& Current() const { return StepQuality(step_); }

    // One frame's work (events to present, without the wait for the next frame). True when the step
    // changed. Only frames that drew are to be given to it: one laid from a kept picture of the last frame
    // costs about the same at every step, and a new step judged on such frames would pass untried.
    bool Observe(double frameSeconds);

    // Back to the finest step with nothing learnt, as at start-up.
    void Reset();
    // Under auto, starts from one step finer than `learnt` (the step an earlier session settled at)
    // instead of the top: a machine that still needs the learnt step finds it again in the first few
    // frames (a new step of which three of the first ten frames miss the budget is left at once), and one
    // that was only stepped down by a passing load, or has become quicker, climbs back a step each session.
    // The frames go on moving it both ways. Fixed settings ignore it.
    void ResumeFrom(int learnt);

private:
    void Move(int step);
    void StepDown();

    QualitySetting setting_ = QualitySetting::Auto;
    int step_ = 0;
    int frames_ = 0;
    int slowFrames_ = 0;
    double slowest_ = 0.0;
    // Consecutive quick windows at this step, and how many a step up needs now.
    int quickWindows_ = 0;
    int windowsToStepUp_ = 5;
    // Whether this step was reached by a step up that has not yet proved itself.
    bool steppedUp_ = false;
    int steadyWindows_ = 0;
    // Frames of a new step still to be judged by the probe, and how many of its frames missed the budget.
    int probeFrames_ = 0;
    int probeMisses_ = 0;
    // Frames of the current ten seconds at this step, and how many of them were just over the budget.
    int longFrames_ = 0;
    int nearMisses_ = 0;
};

}  // namespace Engine

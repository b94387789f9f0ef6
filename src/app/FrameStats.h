#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace App {

// The parts a frame's time goes to, in the order they happen.
enum class FramePart { Events, Update, Ui, Render, Present };
inline constexpr int kFramePartCount = 5;

// Frame times of a run, for --stats: the whole frame and its parts, kept apart for the three stretches of
// a run, so that start-up work shows where it happens and does not hide in the percentiles of play:
// the frames under the loading curtain, the first second after it lifted, and the rest.
// Storage is reserved up front so recording allocates nothing.
class FrameStats {
public:
    enum class Stretch { Loading, FirstSecond, Play };
    static constexpr int kStretchCount = 3;

    explicit FrameStats(std::uint64_t expectedFrames);

    // The wall-clock time (seconds, any origin) at which the frame begins.
    void BeginFrame(double now);
    void Add(FramePart part, double seconds) { current_[static_cast<int>(part)] += seconds; }
    // What the frame has spent on `part` so far.
    double PartSoFar(FramePart part) const { return current_[static_cast<int>(part)]; }
    // The frame ends at `now` (before any pacing sleep); it stepped the game by `gameSeconds` (real time
    // in a played window, 1/60 s on the fixed clock), and `curtainLifted` says whether the loading curtain
    // is off the screen. The first second is counted on the game's clock, so it is 60 frames headless.
    void EndFrame(double now, double gameSeconds, bool curtainLifted);
    // The start of the next frame, or the end of the run: wall time between frames (the pacing sleep
    // included) gives the frames per second a player sees.
    void EndRun(double now);

    std::uint64_t Frames(Stretch stretch) const { return stretches_[static_cast<int>(stretch)].frame.size(); }
    // Frames per second of wall time over the stretch, pacing included; 0 when it has no frames.
    double FramesPerSecond(Stretch stretch) const;
    // Percentile (nearest rank) of the whole frame, or of one part, in seconds.
    double Frame(Stretch stretch, double percentile) const;
    double Part(Stretch stretch, FramePart part, double percentile) const;

    // One line per stretch that has frames: the whole frame as p50, p99 and max with the frames per second,
    // then each part's p50 and p99.
    std::string Report(bool rendered) const;

    static double Percentile(std::vector<double> values, double p);

private:
    struct Series {
        std::vector<double> frame;
        std::array<std::vector<double>, kFramePartCount> parts;
        double wallStart = -1.0;
        double wallEnd = -1.0;
    };

    Series& Current();

    std::array<Series, kStretchCount> stretches_;
    std::array<double, kFramePartCount> current_{};
    double frameStart_ = 0.0;
    // Game time since the curtain was first seen lifted; negative until then.
    double sinceLift_ = -1.0;
    int stretch_ = 0;
    bool open_ = false;
};

}  // namespace App

/*
 * Gathers how long frames and their parts take and turns them into the percentile text for
 * --stats. A frame runs through BeginFrame, any number of Add calls and EndFrame, which picks the
 * stretch and stores the samples there; the chosen stretch stays current until the next BeginFrame
 * or a final EndRun closes its wall time. The queries then read the stored samples without
 * changing them.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace App {
namespace {

// Indexed by Stretch, so the order must match that enum.
constexpr const char* kStretchNames[] = {"under the loading curtain", "first second after the curtain",
                                         "play"};
// Indexed by FramePart, in the same order as the enum.
constexpr const char* kPartNames[] = {"events", "update", "ui", "render", "present"};

}  // namespace

FrameStats::FrameStats(std::uint64_t expectedFrames) {
    // Loading and the first second are short; play takes the rest.
    const std::uint64_t shortStretch = std::min<std::uint64_t>(expectedFrames, 600);
    for (int s = 0; s < kStretchCount; ++s) {
        // With 10000 expected frames this reserves 600, 600 and 10000 samples. The parts get the
        // same room as the whole frame because EndFrame checks only the frame's capacity before it
        // appends to both.
        const std::uint64_t n = s == static_cast<int>(Stretch::Play) ? expectedFrames : shortStretch;
        stretches_[s].frame.reserve(n);
        for (auto& part : stretches_[s].parts) part.reserve(n);
    }
}

void FrameStats::BeginFrame(double now) {
    // The wall time since the last frame's end belongs to the stretch it was in.
    if (open_) EndRun(now);
    // Add sums into these, so a part timed twice in one frame counts both times, but nothing
    // carries over from the last frame.
    current_.fill(0.0);
    frameStart_ = now;
    open_ = true;
}

FrameStats::Series& FrameStats::Current() {
    return stretches_[stretch_];
}

void FrameStats::EndFrame(double now, double gameSeconds, bool curtainLifted) {
    if (curtainLifted && sinceLift_ < 0.0) sinceLift_ = 0.0;
    // Chosen before the clock advances, so the frame that first sees the curtain lifted is already
    // in the first second. With steps of 0.25 s, four frames (at 0, 0.25, 0.5 and 0.75) land there
    // and the fifth is play.
    const Stretch stretch = sinceLift_ < 0.0   ? Stretch::Loading
                            : sinceLift_ < 1.0 ? Stretch::FirstSecond
                                               : Stretch::Play;
    if (sinceLift_ >= 0.0) sinceLift_ += gameSeconds;
    stretch_ = static_cast<int>(stretch);
    Series& s = Current();
    if (s.wallStart < 0.0) s.wallStart = frameStart_;
    // Recording stops at the reserved size rather than allocate mid-run.
    if (s.frame.size() < s.frame.capacity()) {
        s.frame.push_back(now - frameStart_);
        for (int p = 0; p < kFramePartCount; ++p) s.parts[p].push_back(current_[p]);
    }
}

void FrameStats::EndRun(double now) {
    if (!open_) return;
    // Overwritten after every frame of the stretch, so the last value stands and the wall time
    // covers the gaps between frames too.
    Current().wallEnd = now;
    open_ = false;
}

double FrameStats::FramesPerSecond(Stretch stretch) const {
    const Series& s = stretches_[static_cast<int>(stretch)];
    const double wall = s.wallEnd - s.wallStart;
    // Guards the division: 120 frames over 2 s of wall time give 60, a stretch without samples or
    // without elapsed time gives 0.
    if (s.frame.empty() || s.wallStart < 0.0 || wall <= 0.0) return 0.0;
    return static_cast<double>(s.frame.size()) / wall;
}

double FrameStats::Frame(Stretch stretch, double percentile) const {
    return Percentile(stretches_[static_cast<int>(stretch)].frame, percentile);
}

double FrameStats::Part(Stretch stretch, FramePart part, double percentile) const {
    return Percentile(stretches_[static_cast<int>(stretch)].parts[static_cast<int>(part)], percentile);
}

// Takes a copy, so sorting leaves the recorded series in frame order.
double FrameStats::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    // Of 10 values, p50 has rank 5 and p99 has ceil(9.9) = 10, the largest. The clamp lifts the
    // rank 0 that p = 0 would give, which would otherwise index before the first value.
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    return values[rank - 1];
}

std::string FrameStats::Report(bool rendered) const {
    char line[512];
    std::string out;
    for (int s = 0; s < kStretchCount; ++s) {
        const auto stretch = static_cast<Stretch>(s);
        if (Frames(stretch) == 0) continue;
        std::snprintf(
            line, sizeof line, "frame, %s: p50 %.3f ms, p99 %.3f ms, max %.3f ms, %.1f fps (%llu frames)\n",
            kStretchNames[s], Frame(stretch, 50) * 1e3, Frame(stretch, 99) * 1e3, Frame(stretch, 100) * 1e3,
            FramesPerSecond(stretch), static_cast<unsigned long long>(Frames(stretch)));
        out += line;
        out += "  ";
        for (int p = 0; p < kFramePartCount; ++p) {
            const auto part = static_cast<FramePart>(p);
            // The two skipped parts are the last ones, so the comma logic below still holds.
            if (!rendered && (part == FramePart::Render || part == FramePart::Present)) continue;
            std::snprintf(line, sizeof line, "%s%s p50 %.3f / p99 %.3f ms", p ? ", " : "", kPartNames[p],
                          Part(stretch, part, 50) * 1e3, Part(stretch, part, 99) * 1e3);
            out += line;
        }
        out += rendered ? "\n" : " (headless: nothing rendered)\n";
    }
    if (out.empty()) out = "frame: no frames\n";
    return out;
}

}  // namespace App

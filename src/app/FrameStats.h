#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace App {

// Frame times of a run, for --stats. Storage is reserved up front so recording allocates nothing.
class FrameStats {
public:
    explicit FrameStats(std::uint64_t expectedFrames) {
        update_.reserve(expectedFrames);
        render_.reserve(expectedFrames);
    }

    void AddUpdate(double seconds) {
        if (update_.capacity() > update_.size()) update_.push_back(seconds);
        lastRender_ = 0.0;
    }
    void AddRender(double seconds) {
        if (render_.capacity() > render_.size()) render_.push_back(seconds);
        lastRender_ = seconds;
    }
    double LastRender() const { return lastRender_; }
    // "update: p50 0.12 ms, p99 0.40 ms, max 1.20 ms (N frames)" and the same for render.
    std::string Report() const;

    static double Percentile(std::vector<double> values, double p);

private:
    std::vector<double> update_;
    std::vector<double> render_;
    double lastRender_ = 0.0;
};

}  // namespace App

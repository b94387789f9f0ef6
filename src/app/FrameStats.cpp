#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace App {

double FrameStats::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    return values[rank - 1];
}

std::string FrameStats::Report() const {
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "update: p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu frames)\n",
                  Percentile(update_, 50) * 1e3, Percentile(update_, 99) * 1e3,
                  Percentile(update_, 100) * 1e3, update_.size());
    out += line;
    if (render_.empty()) {
        out += "render: nothing rendered (headless)\n";
    } else {
        std::snprintf(line, sizeof line, "render: p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu frames)\n",
                      Percentile(render_, 50) * 1e3, Percentile(render_, 99) * 1e3,
                      Percentile(render_, 100) * 1e3, render_.size());
        out += line;
    }
    return out;
}

}  // namespace App

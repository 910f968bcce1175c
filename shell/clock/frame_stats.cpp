/*
 * Sums up the collected frame times in one line of text, working on a sorted copy so the samples
 * keep their order.
 */
#include "shell/clock/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace desktop {

std::string FrameStats::summary() const {
    if (samples_.empty()) {
        return "no frames";
    }
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // Integer arithmetic: 20 samples give 19 * 95 / 100 = 18, the second largest, and a single
    // sample gives index 0.
    const double p95 = sorted[(sorted.size() - 1) * 95 / 100];
    char text[128];
    std::snprintf(text, sizeof text, "%zu frames: mean %.2f ms, 95%% under %.2f ms, worst %.2f ms",
                  sorted.size(), mean, p95, sorted.back());
    return text;
}

}  // namespace desktop

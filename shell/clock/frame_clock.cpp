#include "shell/clock/frame_clock.h"

#include <algorithm>

namespace desktop {

int FixedStepClock::advance(double elapsed) {
    pending_ += std::clamp(elapsed, 0.0, max_);
    // A hair of tolerance: 60 steps of 1/60 s must add up to 60 frames despite rounding.
    const double kTolerance = interval_ * 1e-6;
    int frames = 0;
    while (pending_ + kTolerance >= interval_) {
        pending_ -= interval_;
        ++frames;
    }
    pending_ = std::max(pending_, 0.0);
    return frames;
}

}  // namespace desktop

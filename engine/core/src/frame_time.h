// When counted time reaches a delay or duration.
#pragma once

#include <cfloat>

namespace engine {

// Sums of frame intervals fall a hair short of round values (60 × 1/60 < 1.0), and the game
// passes its delays as floats (0.8f is a little above 0.8): both are forgiven, so a 0.8 s delay
// ends on frame 48 at 60 fps.
[[nodiscard]] inline bool time_reached(double counted, double target) {
    return counted >= target - (1e-9 + target * FLT_EPSILON);
}

}  // namespace engine

// The strokes of a child at play: the finger put down on what it means to use, brought on to the
// figure it works on, rubbed over it in short and long strokes, held still now and then, and
// lifted; sometimes lifted early, sometimes tapped again at once where it came up.
#pragma once

#include <random>
#include <vector>

#include "engine/geometry.h"
#include "shell/replay/replay_script.h"

namespace desktop {

// A whole number from `lo` to `hi`, both included: the monkey's one way of drawing from its source.
[[nodiscard]] inline int uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A finger at play covers about this many design points a frame.
inline constexpr float kChildFingerSpeed = 12;

// One rub from `start` over `figure`, as replay commands: down, slides and holds, up, and
// perhaps a tap. Every point is a whole design point.
[[nodiscard]] std::vector<ReplayCommand> child_rub(std::mt19937& rng, engine::Vec2 start,
                                                   const engine::Rect& figure);

}  // namespace desktop

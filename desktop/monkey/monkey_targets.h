// Where the monkey touches: mostly on the pictures and labels shown on the screen (their world
// boxes clipped to the 768 × 1024 design), so that it gets deep into the game; otherwise anywhere
// on the design. Each shown node is as likely as the next, except backgrounds (boxes over half
// the design), which a touch anywhere already reaches.
#pragma once

#include <optional>
#include <random>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace desktop {

class TouchTargets {
  public:
    // Percent of picks that land on a collected node when there is one.
    static constexpr int kOnNodePercent = 85;

    // Replaces the targets with the shown nodes of `root` that meet the design.
    void collect(const engine::Node& root);
    [[nodiscard]] std::size_t size() const { return targets_.size(); }

    // A point in whole design points, inside the design.
    [[nodiscard]] engine::Vec2 pick(std::mt19937& rng) const;

  private:
    struct Target {
        engine::Rect box;  // clipped to the design
        double weight;
    };
    // A whole point of `box`, keeping `margin` (a fraction of each side) off its edges.
    [[nodiscard]] static engine::Vec2 point_in(const engine::Rect& box, float margin,
                                               std::mt19937& rng);

    std::vector<Target> targets_;
    double total_weight_ = 0;
};

}  // namespace desktop

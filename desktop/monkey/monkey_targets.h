// Where the monkey touches: mostly on the pictures and labels shown on the screen (their world
// boxes clipped to the 768 × 1024 design, when something of them is left), so that it gets deep
// into the game; otherwise anywhere
// on the design. Each shown node is as likely as the next, except backgrounds (boxes over half
// the design), which a touch anywhere already reaches.
//
// Nodes stacked one after the other on the same box (a column of buttons folded under the one on
// top) are one spot and count once.
//
// Drags go from one shown node to another, as a child drags a tool onto what it works on: they
// start on a node, likelier on one that moves (a pulsing tool slot, a rocking button) and on a
// tool, and end on another node or run across it and on beyond. A tool is a picture that, touched
// down on, played a sound and left the spot (the game picked it up); a drag from one is slower,
// long enough to work it over what it crosses.
#pragma once

#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace desktop {

struct DragPath {
    engine::Vec2 from;
    engine::Vec2 to;
    // The path runs across its end node and on beyond it, rather than stopping on it.
    bool across = false;
    // It starts on a tool (see TouchTargets::touched_down); such a path always runs across.
    bool from_tool = false;
};

class TouchTargets {
  public:
    // Percent of picks that land on a collected node when there is one.
    static constexpr int kOnNodePercent = 85;
    // Percent of drags that start on a collected node and end on or across another one, when
    // there are two; the rest start where a tap would and end near their start.
    static constexpr int kNodeToNodePercent = 70;
    // How much likelier a drag starts on a node running an action than on a still one, and on a
    // tool; the two multiply.
    static constexpr double kMovingStartWeight = 4;
    static constexpr double kToolStartWeight = 8;

    // Replaces the targets with the shown nodes of `root` that meet the design. The picks that
    // follow are to come before the next frame.
    void collect(const engine::Node& root);
    [[nodiscard]] std::size_t size() const { return targets_.size(); }

    // A point in whole design points, inside the design.
    [[nodiscard]] engine::Vec2 pick(std::mt19937& rng) const;

    // A drag from node to node; nullopt when there are not two nodes to drag between, or the
    // draw says this drag is to go elsewhere (kNodeToNodePercent). Points as pick() gives them.
    [[nodiscard]] std::optional<DragPath> pick_drag(std::mt19937& rng) const;

    // Where a child starts a rub: on a shown node, far likelier on one that moves (the hint a
    // child follows) or on a tool it learnt (kChildMovingWeight, kChildToolWeight); nullopt
    // when nothing but backgrounds is shown.
    static constexpr double kChildMovingWeight = 15;
    static constexpr double kChildToolWeight = 15;
    [[nodiscard]] std::optional<engine::Vec2> pick_child_start(std::mt19937& rng) const;
    // The box of the largest shown node that is not a background (the face, the princess), or
    // nullopt.
    [[nodiscard]] std::optional<engine::Rect> largest_figure() const;

    // A touch-down at `point` played a sound, and `now` is the scene after its frame. When the
    // picture of the top-most collected node there has left the spot, it is a tool, remembered
    // for the rest of the run, across collects.
    void touched_down(engine::Vec2 point, const engine::Node& now);
    [[nodiscard]] bool is_tool(std::string_view image) const { return tools_.contains(image); }

  private:
    struct Target {
        engine::Rect box;  // clipped to the design
        double weight;
        bool background;
        const engine::Texture* image;  // its picture (the cache keeps it); null for labels
        const engine::Node* node;      // valid until the next frame
    };
    // A whole point of `box`, keeping `margin` (a fraction of each side) off its edges.
    [[nodiscard]] static engine::Vec2 point_in(const engine::Rect& box, float margin,
                                               std::mt19937& rng);
    // The index of a target drawn by `weights`, one a target; nullopt when none weighs.
    [[nodiscard]] static std::optional<std::size_t> draw(std::mt19937& rng,
                                                         const std::vector<double>& weights);
    // Weights for where a drag starts: backgrounds none, every other node 1, times
    // `moving` when it runs an action and `tool` when it is a tool.
    [[nodiscard]] std::vector<double> start_weights(double moving, double tool) const;

    std::vector<Target> targets_;
    double total_weight_ = 0;
    // The picture of the top-most target at `point` that is not a background; empty for none.
    [[nodiscard]] std::string image_at(engine::Vec2 point) const;
    [[nodiscard]] bool is_tool(const Target& target) const {
        return target.image != nullptr && !tools_.empty() && tools_.contains(target.image->name);
    }

    const engine::Node* root_ = nullptr;  // of the last collect
    std::set<std::string, std::less<>> tools_;
};

}  // namespace desktop

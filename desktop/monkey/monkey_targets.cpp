#include "desktop/monkey/monkey_targets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "shell/trace/node_dump.h"

namespace desktop {
namespace {

constexpr engine::Rect kDesign{{0, 0}, engine::kDesignSize};
// Buttons are not favoured: most of the game's controls are pictures that its screens
// hit-test themselves, and a favoured button (Home) would keep taking the monkey back out.
constexpr double kNodeWeight = 1;
// Backgrounds cover most of the design; a touch anywhere already lands on them.
constexpr double kBackgroundWeight = 0.2;
constexpr float kBackgroundShare = 0.5f;
// Points on a node keep off the outer tenth of its box: pictures often have empty corners.
constexpr float kNodeMargin = 0.1f;
// A drag across its end node runs on beyond it by this share of the way to it, at least.
constexpr float kMinAcrossOvershoot = 0.25f;
constexpr float kMaxAcrossOvershoot = 1.0f;

std::optional<engine::Rect> clip_to_design(const engine::Rect& box) {
    const float x0 = std::max(box.min_x(), kDesign.min_x());
    const float y0 = std::max(box.min_y(), kDesign.min_y());
    const float x1 = std::min(box.max_x(), kDesign.max_x());
    const float y1 = std::min(box.max_y(), kDesign.max_y());
    if (!(x0 <= x1 && y0 <= y1)) {
        return std::nullopt;
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

engine::Vec2 whole_design_point(engine::Vec2 p) {
    return {std::clamp(std::round(p.x), 0.0f, kDesign.size.width - 1),
            std::clamp(std::round(p.y), 0.0f, kDesign.size.height - 1)};
}

// How many times `way` fits beyond `p` before the line leaves the design.
float room_beyond(engine::Vec2 p, engine::Vec2 way) {
    const auto room = [](float at, float step, float size) {
        if (step > 0) {
            return (size - 1 - at) / step;
        }
        if (step < 0) {
            return -at / step;
        }
        return std::numeric_limits<float>::infinity();
    };
    return std::max(0.0f, std::min(room(p.x, way.x, kDesign.size.width),
                                   room(p.y, way.y, kDesign.size.height)));
}

}  // namespace

void TouchTargets::collect(const engine::Node& root) {
    root_ = &root;
    targets_.clear();
    total_weight_ = 0;
    for_each_in_drawing_order(root, [this](const engine::Node& node, int) {
        if ((node.image() == nullptr && node.kind() != "label") || !node.shown()) {
            return;
        }
        const auto box = clip_to_design(node.world_bounding_box());
        const float area = box ? box->size.width * box->size.height : 0;
        // A node shrunk to nothing (a wiped-off drop) or touching the design at a line only
        // offers no spot.
        if (area <= 0) {
            return;
        }
        const bool background = area > kBackgroundShare * kDesign.size.width * kDesign.size.height;
        const double weight = background ? kBackgroundWeight : kNodeWeight;
        const Target target{*box, weight, background, node.image(), &node};
        // The later in drawing order is the one on top.
        if (!targets_.empty() && targets_.back().box == target.box) {
            total_weight_ += weight - targets_.back().weight;
            targets_.back() = target;
            return;
        }
        targets_.push_back(target);
        total_weight_ += weight;
    });
}

std::string TouchTargets::image_at(engine::Vec2 point) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->background && it->box.contains_point(point)) {
            return it->image ? it->image->name : std::string();
        }
    }
    return {};
}

void TouchTargets::touched_down(engine::Vec2 point, const engine::Node& now) {
    // A picture that took the player to another screen is no tool.
    const std::string before = image_at(point);
    if (before.empty() || &now != root_) {
        return;
    }
    TouchTargets after;
    after.collect(now);
    if (after.image_at(point) != before) {
        tools_.insert(before);
    }
}

engine::Vec2 TouchTargets::point_in(const engine::Rect& box, float margin, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(margin, 1.0f - margin);
    const float x = box.min_x() + box.size.width * unit(rng);
    const float y = box.min_y() + box.size.height * unit(rng);
    return whole_design_point({x, y});
}

engine::Vec2 TouchTargets::pick(std::mt19937& rng) const {
    std::uniform_int_distribution<int> percent(0, 99);
    if (targets_.empty() || percent(rng) >= kOnNodePercent) {
        return point_in(kDesign, 0.0f, rng);
    }
    double at = std::uniform_real_distribution<double>(0, total_weight_)(rng);
    for (const Target& target : targets_) {
        if (at < target.weight) {
            return point_in(target.box, kNodeMargin, rng);
        }
        at -= target.weight;
    }
    return point_in(targets_.back().box, kNodeMargin, rng);
}

std::optional<std::size_t> TouchTargets::draw(std::mt19937& rng,
                                              const std::vector<double>& weights) {
    double total = 0;
    for (const double weight : weights) {
        total += weight;
    }
    if (total <= 0) {
        return std::nullopt;
    }
    double at = std::uniform_real_distribution<double>(0, total)(rng);
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double weight = weights[i];
        if (weight <= 0) {
            continue;
        }
        if (at < weight) {
            return i;
        }
        at -= weight;
        last = i;
    }
    return last;
}

std::vector<double> TouchTargets::start_weights(double moving, double tool) const {
    std::vector<double> weights(targets_.size(), 0.0);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        if (!t.background) {
            weights[i] =
                (t.node->running_action_count() > 0 ? moving : 1.0) * (is_tool(t) ? tool : 1.0);
        }
    }
    return weights;
}

std::optional<engine::Vec2> TouchTargets::pick_child_start(std::mt19937& rng) const {
    const auto start = draw(rng, start_weights(kChildMovingWeight, kChildToolWeight));
    if (!start) {
        return std::nullopt;
    }
    return point_in(targets_[*start].box, kNodeMargin, rng);
}

std::optional<engine::Rect> TouchTargets::largest_figure() const {
    const Target* largest = nullptr;
    for (const Target& t : targets_) {
        if (!t.background &&
            (largest == nullptr || t.box.size.width * t.box.size.height >
                                       largest->box.size.width * largest->box.size.height)) {
            largest = &t;
        }
    }
    return largest ? std::optional<engine::Rect>(largest->box) : std::nullopt;
}

std::optional<DragPath> TouchTargets::pick_drag(std::mt19937& rng) const {
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(rng) >= kNodeToNodePercent) {
        return std::nullopt;
    }
    std::vector<double> weights = start_weights(kMovingStartWeight, kToolStartWeight);
    const auto start = draw(rng, weights);
    if (!start) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        weights[i] = targets_[i].background || i == *start ? 0.0 : 1.0;
    }
    const auto end = draw(rng, weights);
    if (!end) {
        return std::nullopt;
    }
    DragPath path;
    path.from = point_in(targets_[*start].box, kNodeMargin, rng);
    const engine::Vec2 on = point_in(targets_[*end].box, kNodeMargin, rng);
    path.from_tool = is_tool(targets_[*start]);
    path.across = percent(rng) < 50 || path.from_tool;
    if (path.across) {
        const engine::Vec2 way = on - path.from;
        const float overshoot =
            std::uniform_real_distribution<float>(kMinAcrossOvershoot, kMaxAcrossOvershoot)(rng);
        // Shortened, not clamped, at the design's edge: the path keeps its line over the node.
        path.to = whole_design_point(on + way * std::min(overshoot, room_beyond(on, way)));
    } else {
        path.to = on;
    }
    return path;
}

}  // namespace desktop

#include "desktop/monkey/monkey_targets.h"

#include <algorithm>
#include <cmath>

#include "desktop/shared/node_dump.h"

namespace desktop {
namespace {

constexpr engine::Rect kDesign{0, 0, 768, 1024};
// Buttons are not favoured: most of the game's controls are pictures that its screens
// hit-test themselves, and a favoured button (Home) would keep taking the monkey back out.
constexpr double kNodeWeight = 1;
// Backgrounds cover most of the design; a touch anywhere already lands on them.
constexpr double kBackgroundWeight = 0.2;
constexpr float kBackgroundShare = 0.5f;
// Points on a node keep off the outer tenth of its box: pictures often have empty corners.
constexpr float kNodeMargin = 0.1f;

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

}  // namespace

void TouchTargets::collect(const engine::Node& root) {
    targets_.clear();
    total_weight_ = 0;
    for_each_in_drawing_order(root, [this](const engine::Node& node, int) {
        if ((node.image() == nullptr && node.kind() != "label") || !node.shown()) {
            return;
        }
        const auto box = clip_to_design(node.world_bounding_box());
        if (!box) {
            return;
        }
        const float area = box->size.width * box->size.height;
        const double weight = area > kBackgroundShare * kDesign.size.width * kDesign.size.height
                                  ? kBackgroundWeight
                                  : kNodeWeight;
        targets_.push_back({*box, weight});
        total_weight_ += weight;
    });
}

engine::Vec2 TouchTargets::point_in(const engine::Rect& box, float margin, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(margin, 1.0f - margin);
    const float x = box.min_x() + box.size.width * unit(rng);
    const float y = box.min_y() + box.size.height * unit(rng);
    return {std::clamp(std::round(x), 0.0f, kDesign.size.width - 1),
            std::clamp(std::round(y), 0.0f, kDesign.size.height - 1)};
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

}  // namespace desktop

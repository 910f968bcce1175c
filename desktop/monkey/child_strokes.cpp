#include "desktop/monkey/child_strokes.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

// Percent of rubs lifted after one stroke at most, and of rubs followed by a tap at once.
constexpr int kLiftEarlyPercent = 15;
constexpr int kTapAgainPercent = 25;
constexpr int kMaxStrokes = 12;
// Of the strokes: short ones (a scrub on one spot), long ones (across the figure); the rest
// hold still.
constexpr int kShortStrokePercent = 45;
constexpr int kLongStrokePercent = 45;
constexpr float kShortReach = 60;
constexpr int kMinHoldFrames = 15;
constexpr int kMaxHoldFrames = 60;
// The strokes run over the figure's edges by this share of its width and height on each side,
// as a child's do: a tool held off its tip reaches the edges only so.
constexpr float kOverEdges = 0.2f;
// The design's last whole points, where a stroke may still end.
constexpr engine::Rect kDesign{0, 0, engine::kDesignSize.width - 1, engine::kDesignSize.height - 1};

engine::Vec2 whole(engine::Vec2 p) {
    return {std::round(p.x), std::round(p.y)};
}

engine::Vec2 clamp_to(const engine::Rect& box, engine::Vec2 p) {
    return whole(
        {std::clamp(p.x, box.min_x(), box.max_x()), std::clamp(p.y, box.min_y(), box.max_y())});
}

engine::Vec2 anywhere_in(std::mt19937& rng, const engine::Rect& box) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return clamp_to(
        box, {box.min_x() + box.size.width * unit(rng), box.min_y() + box.size.height * unit(rng)});
}

ReplayCommand at(Kind kind, engine::Vec2 point) {
    ReplayCommand c;
    c.kind = kind;
    c.from = point;
    return c;
}

// The finger on from `from` to `to` at a child's speed.
ReplayCommand slide(engine::Vec2 from, engine::Vec2 to) {
    ReplayCommand c = at(Kind::slide, from);
    c.to = to;
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    c.steps = std::max(2, static_cast<int>(std::ceil(distance / kChildFingerSpeed)));
    return c;
}

// `figure` grown by kOverEdges on each side, within the design.
engine::Rect rubbed_area(const engine::Rect& figure) {
    const float dx = figure.size.width * kOverEdges;
    const float dy = figure.size.height * kOverEdges;
    const float x0 = std::max(kDesign.min_x(), figure.min_x() - dx);
    const float y0 = std::max(kDesign.min_y(), figure.min_y() - dy);
    const float x1 = std::min(kDesign.max_x(), figure.max_x() + dx);
    const float y1 = std::min(kDesign.max_y(), figure.max_y() + dy);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<ReplayCommand> child_rub(std::mt19937& rng, engine::Vec2 start,
                                     const engine::Rect& shown_figure) {
    const engine::Rect figure = rubbed_area(shown_figure);
    std::vector<ReplayCommand> commands{at(Kind::down, start)};
    engine::Vec2 finger = anywhere_in(rng, figure);
    commands.push_back(slide(start, finger));
    const int strokes =
        uniform(rng, 0, 99) < kLiftEarlyPercent ? uniform(rng, 0, 1) : uniform(rng, 2, kMaxStrokes);
    for (int i = 0; i < strokes; ++i) {
        const int kind = uniform(rng, 0, 99);
        engine::Vec2 to = finger;
        if (kind < kShortStrokePercent) {
            std::uniform_real_distribution<float> reach(-kShortReach, kShortReach);
            to = clamp_to(figure, {finger.x + reach(rng), finger.y + reach(rng)});
        } else if (kind < kShortStrokePercent + kLongStrokePercent) {
            to = anywhere_in(rng, figure);
        } else {
            ReplayCommand hold;
            hold.kind = Kind::frames;
            hold.frames = uniform(rng, kMinHoldFrames, kMaxHoldFrames);
            commands.push_back(hold);
            continue;
        }
        commands.push_back(slide(finger, to));
        finger = to;
    }
    commands.push_back(at(Kind::up, finger));
    if (uniform(rng, 0, 99) < kTapAgainPercent) {
        commands.push_back(at(Kind::tap, finger));
    }
    return commands;
}

}  // namespace desktop

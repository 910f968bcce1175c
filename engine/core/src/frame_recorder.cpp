#include "engine/frame_recorder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace engine {

namespace {

// Past this share of the view, drawing the changed areas one by one costs more than drawing all.
constexpr double kMostShareInAreas = 0.4;

// The share of the view (0, 0, view) the areas cover, counting an overlap twice.
double share_of_view(const std::vector<Rect>& areas, Size view) {
    double covered = 0;
    for (const Rect& area : areas) {
        const double w = std::min<double>(area.max_x(), view.width) - std::max(0.0f, area.min_x());
        const double h = std::min<double>(area.max_y(), view.height) - std::max(0.0f, area.min_y());
        covered += std::max(0.0, w) * std::max(0.0, h);
    }
    return covered / std::max(1.0, static_cast<double>(view.width) * view.height);
}

}  // namespace

FrameChange FrameRecorder::record(const Engine& engine) {
    recorded_.clear();
    engine.draw(recorded_);
    if (everything_) {
        return {true, true, {}};
    }
    FrameChange change = recorded_.change_since(shown_);
    if (change.changed && share_of_view(change.areas, engine.win_size()) > kMostShareInAreas) {
        change.everywhere = true;
    }
    return change;
}

void FrameRecorder::drawn() {
    std::swap(recorded_, shown_);
    everything_ = false;
    ++presented_;
}

}  // namespace engine

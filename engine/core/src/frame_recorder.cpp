#include "engine/frame_recorder.h"

#include <utility>

#include "engine/engine.h"

namespace engine {

FrameChange FrameRecorder::record(const Engine& engine) {
    recorded_.clear();
    engine.draw(recorded_);
    if (everything_) {
        return {true, true, {}};
    }
    return recorded_.change_since(shown_);
}

void FrameRecorder::draw(Canvas& canvas, const FrameChange& change) {
    if (change.everywhere) {
        recorded_.play(canvas);
    } else if (change.changed) {
        recorded_.play(canvas, change.area);
    }
    std::swap(recorded_, shown_);
    everything_ = false;
    ++presented_;
}

}  // namespace engine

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

void FrameRecorder::drawn() {
    std::swap(recorded_, shown_);
    everything_ = false;
    ++presented_;
}

}  // namespace engine

#include "engine/web/input.h"

namespace engine::web {
namespace {

// The engine's touch id for browser pointers: there is one touch at a time.
constexpr int kTouchId = 0;

}  // namespace

bool PointerInput::pointer(PointerPhase phase, int pointer_id, Vec2 at) {
    if (background_) {
        return false;
    }
    if (phase == PointerPhase::down) {
        if (held_) {
            return false;
        }
        held_ = Held{pointer_id, at};
        engine_.queue_touch(TouchPhase::began, kTouchId, at);
        return true;
    }
    if (!held_ || held_->pointer_id != pointer_id) {
        return false;
    }
    if (phase == PointerPhase::move) {
        held_->at = at;
        engine_.queue_touch(TouchPhase::moved, kTouchId, at);
        return true;
    }
    // Any phase other than up ends the touch at the last position stored, not at the one passed
    // in.
    if (phase == PointerPhase::up) {
        held_->at = at;
    }
    end_held();
    return true;
}

// held_ must be set. Its position is copied first because reset destroys it.
void PointerInput::end_held() {
    const Vec2 at = held_->at;
    held_.reset();
    engine_.queue_touch(TouchPhase::ended, kTouchId, at);
}

bool PointerInput::key_up(std::string_view key) {
    if (background_ || (key != "Escape" && key != "Backspace")) {
        return false;
    }
    engine_.queue_key_released(kKeyBack);
    return true;
}

void PointerInput::set_hidden(bool hidden) {
    if (hidden == background_) {
        return;
    }
    if (hidden && held_) {
        // No frame runs while the page is hidden: the game hears the end now, so that what
        // the touch started (a tool's sound loop) stops with it.
        end_held();
        engine_.deliver_queued_input();
    }
    background_ = hidden;
    const auto& callback =
        hidden ? lifecycle_.entered_background : lifecycle_.will_enter_foreground;
    if (callback) {
        callback();
    }
}

}  // namespace engine::web

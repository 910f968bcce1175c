/*
 * Turns SDL events into the engine's touches, back key, frame size and lifecycle callbacks. One
 * press is tracked at a time, from the mouse or from one finger, and while it lasts other presses
 * are ignored. Mouse and finger events both run through begin, move and end, which keep the held
 * press in step with the touch phases queued on the engine. Going to the background or losing
 * focus ends the press early.
 */
#include "engine/sdl/input.h"

namespace engine::sdl {

namespace {

bool is_back_key(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

InputMapper::InputMapper(Engine& engine, Lifecycle lifecycle)
    : engine_(engine), lifecycle_(std::move(lifecycle)) {}

void InputMapper::begin(Held held) {
    held_ = held;
    engine_.queue_touch(TouchPhase::began, held.mouse ? kMouseTouchId : kFingerTouchId, held.at);
}

// Needs a held press. The position is stored as well as queued, since end_now has no event to take
// one from.
void InputMapper::move(Vec2 at) {
    held_->at = at;
    engine_.queue_touch(TouchPhase::moved, held_->mouse ? kMouseTouchId : kFingerTouchId, at);
}

void InputMapper::end(Vec2 at) {
    // The id is read before the reset, which discards the press it depends on.
    const int id = held_->mouse ? kMouseTouchId : kFingerTouchId;
    held_.reset();
    engine_.queue_touch(TouchPhase::ended, id, at);
}

void InputMapper::end_now() {
    if (held_) {
        end(held_->at);
        // Delivered at once rather than left in the queue, so the engine has the touch's end
        // before the background callback runs.
        engine_.deliver_queued_input();
    }
}

void InputMapper::set_background(bool background) {
    if (background) {
        end_now();
    }
    // Minimising and the app's own background event can both report the same change; the callback
    // runs only for the first.
    if (background == background_) {
        return;
    }
    background_ = background;
    const auto& callback =
        background ? lifecycle_.entered_background : lifecycle_.will_enter_foreground;
    if (callback) {
        callback();
    }
}

EventResult InputMapper::mouse(const SDL_Event& event) {
    // Fingers also arrive as mouse events from SDL_TOUCH_MOUSEID; they are handled as fingers.
    const bool from_finger = event.type == SDL_MOUSEMOTION
                                 ? event.motion.which == SDL_TOUCH_MOUSEID
                                 : event.button.which == SDL_TOUCH_MOUSEID;
    // Motion events carry no button, so they pass here and are filtered by `holding` below.
    const bool left = event.type == SDL_MOUSEMOTION || event.button.button == SDL_BUTTON_LEFT;
    if (from_finger || !left) {
        return EventResult::ignored;
    }
    const bool holding = held_ && held_->mouse;
    if (event.type == SDL_MOUSEBUTTONDOWN && !held_) {
        begin({true, 0, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
    } else if (event.type == SDL_MOUSEMOTION && holding) {
        move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
    } else if (event.type == SDL_MOUSEBUTTONUP && holding) {
        end({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    } else {
        return EventResult::ignored;
    }
    return EventResult::handled;
}

EventResult InputMapper::finger(const SDL_TouchFingerEvent& event, Size window_size) {
    // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide becomes
    // 400.
    const Vec2 at{event.x * window_size.width, event.y * window_size.height};
    if (event.type == SDL_FINGERDOWN) {
        if (held_) {
            return EventResult::ignored;
        }
        begin({false, event.fingerId, at});
        return EventResult::handled;
    }
    // A second finger's motion and release are dropped here, as its press was, so they cannot move
    // or end the first finger's touch.
    if (!held_ || held_->mouse || held_->finger != event.fingerId) {
        return EventResult::ignored;
    }
    if (event.type == SDL_FINGERUP) {
        end(at);
    } else {
        move(at);
    }
    return EventResult::handled;
}

EventResult InputMapper::window(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            engine_.set_frame_size(
                {static_cast<float>(event.data1), static_cast<float>(event.data2)});
            return EventResult::handled;
        case SDL_WINDOWEVENT_MINIMIZED:
            set_background(true);
            return EventResult::handled;
        case SDL_WINDOWEVENT_RESTORED:
            set_background(false);
            return EventResult::handled;
        // The release may go to another window, which would leave the press held and block new
        // ones. The background state stays as it is.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            end_now();
            return EventResult::handled;
        default:
            return EventResult::ignored;
    }
}

EventResult InputMapper::handle(const SDL_Event& event, Size window_size) {
    switch (event.type) {
        case SDL_QUIT:
            return EventResult::quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            return mouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return finger(event.tfinger, window_size);
        // Only the release counts, so key repeat while the key is down queues nothing.
        case SDL_KEYUP:
            if (!is_back_key(event.key.keysym.sym)) {
                return EventResult::ignored;
            }
            engine_.queue_key_released(kKeyBack);
            return EventResult::handled;
        case SDL_APP_DIDENTERBACKGROUND:
            set_background(true);
            return EventResult::handled;
        case SDL_APP_WILLENTERFOREGROUND:
            set_background(false);
            return EventResult::handled;
        case SDL_WINDOWEVENT:
            return window(event.window);
        default:
            return EventResult::ignored;
    }
}

}  // namespace engine::sdl

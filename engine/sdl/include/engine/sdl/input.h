// SDL events to engine input, for the desktop player.
//
//  - left mouse button down / motion while held / up, and finger down / motion / up, become
//    touches in view coordinates (window units; finger positions are normalised, so they are
//    multiplied by the window size). The mouse is touch id 0, a finger id 1. One touch at a time,
//    as the engine's listeners take them: a second finger or the mouse while a touch is held is
//    ignored. SDL's mouse events synthesised from fingers are ignored, so a finger makes one
//    touch, not two. A touch still held when the window loses focus, is minimised or goes to
//    the background ends where it was last, delivered to the game at once (no frame runs
//    while the window is away), so no touch is left hanging and what it started stops.
//  - SDL_KEYUP of Escape, Backspace or the Android back button → the engine's back key.
//  - window minimised / restored (and SDL's app background events) → the lifecycle callbacks,
//    once per change.
//  - window size changed → Engine::set_frame_size.
#pragma once

#include <functional>
#include <optional>

#include "engine/engine.h"
#include "engine/sdl/handles.h"

namespace engine::sdl {

struct Lifecycle {
    std::function<void()> entered_background;
    std::function<void()> will_enter_foreground;
};

enum class EventResult { handled, ignored, quit };

class InputMapper {
  public:
    // `engine` must outlive the mapper.
    InputMapper(Engine& engine, Lifecycle lifecycle);

    // `window_size` is the window's size in event units (Window::size()).
    EventResult handle(const SDL_Event& event, Size window_size);

    [[nodiscard]] bool in_background() const { return background_; }
    [[nodiscard]] bool touch_held() const { return held_.has_value(); }

    static constexpr int kMouseTouchId = 0;
    static constexpr int kFingerTouchId = 1;

  private:
    struct Held {
        bool mouse;
        SDL_FingerID finger;
        Vec2 at;  // where it was last
    };
    EventResult mouse(const SDL_Event& event);
    EventResult finger(const SDL_TouchFingerEvent& event, Size window_size);
    EventResult window(const SDL_WindowEvent& event);
    void begin(Held held);
    void move(Vec2 at);
    void end(Vec2 at);
    // Ends the held touch, if any, and hands it to the game now.
    void end_now();
    void set_background(bool background);

    Engine& engine_;
    Lifecycle lifecycle_;
    bool background_ = false;
    std::optional<Held> held_;
};

}  // namespace engine::sdl

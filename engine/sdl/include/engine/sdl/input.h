// SDL events to engine input, for the desktop player.
//
//  - left mouse button down / motion while held / up, and finger down / motion / up, become
//    touches in view coordinates (window units; finger positions are normalised, so they are
//    multiplied by the window size). SDL's mouse events synthesised from fingers are ignored,
//    so a finger makes one touch, not two. A touch still held when the window loses focus ends
//    where it was, so no touch is left hanging.
//  - SDL_KEYUP of Escape, Backspace or the Android back button → the engine's back key.
//  - window minimised / restored (and SDL's app background events) → the lifecycle callbacks,
//    once per change.
//  - window size changed → Engine::set_frame_size.
#pragma once

#include <functional>
#include <map>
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

  private:
    void touch(TouchPhase phase, int id, Vec2 at);
    void end_held_touch();
    void set_background(bool background);
    [[nodiscard]] int finger_id(SDL_FingerID finger);

    Engine& engine_;
    Lifecycle lifecycle_;
    bool background_ = false;
    // The touch held now (mouse id 0, fingers 1, 2, ...) and where it was last.
    std::optional<int> held_;
    Vec2 held_at_;
    std::map<SDL_FingerID, int> fingers_;
    int next_finger_ = 1;
};

}  // namespace engine::sdl

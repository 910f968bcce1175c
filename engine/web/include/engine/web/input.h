// Page events to engine input, for the web player.
//
//  - pointer events (mouse, pen or finger; the page sends pointerdown / move / up / cancel with
//    the pointer's id and its position in CSS pixels of the game's canvas) become the engine's
//    one touch, in view coordinates. One touch at a time: a second pointer while one is held is
//    ignored; a cancelled pointer ends where it was last, so no touch is left hanging.
//  - key up of "Escape" or "Backspace" → the engine's back key.
//  - the page hidden / shown → the lifecycle callbacks, once per change; a touch held when the
//    page is hidden ends there, delivered to the game at once (no frame runs while hidden).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/engine.h"

namespace engine::web {

struct Lifecycle {
    std::function<void()> entered_background;
    std::function<void()> will_enter_foreground;
};

enum class PointerPhase { down = 0, move = 1, up = 2, cancel = 3 };

class PointerInput {
  public:
    // `engine` must outlive the input.
    PointerInput(Engine& engine, Lifecycle lifecycle)
        : engine_(engine), lifecycle_(std::move(lifecycle)) {}

    // True when the event became part of the touch.
    bool pointer(PointerPhase phase, int pointer_id, Vec2 at);
    // True for the back key.
    bool key_up(std::string_view key);
    void set_hidden(bool hidden);

    [[nodiscard]] bool in_background() const { return background_; }
    [[nodiscard]] bool touch_held() const { return held_.has_value(); }

  private:
    struct Held {
        int pointer_id;
        Vec2 at;
    };
    void end_held();

    Engine& engine_;
    Lifecycle lifecycle_;
    bool background_ = false;
    std::optional<Held> held_;
};

}  // namespace engine::web

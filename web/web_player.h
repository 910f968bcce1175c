// The game in the page: the engine on the web backend, stepped from the browser's animation
// frames in fixed 1/60 s steps (as the window player does), the desktop host's behaviour shown
// by the page, the store in local storage.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/web/input.h"

namespace web {

struct PlayerOptions {
    std::optional<float> banner_scale;  // "?banner=0.9" in the page's address
    bool verbose = false;               // "?verbose=1": the game's debug lines in the console
};

// The page's ?banner= value as a banner's scale: none unless it lies between 0 and 1.
[[nodiscard]] inline std::optional<float> page_banner_scale(double value) {
    if (value > 0 && value < 1) {
        return static_cast<float>(value);
    }
    return std::nullopt;
}

class WebPlayer {
  public:
    // Builds the game and runs it from the browser's animation frames. One player at a time.
    static WebPlayer& start(const PlayerOptions& options);
    [[nodiscard]] static WebPlayer* current();

    virtual ~WebPlayer() = default;
    [[nodiscard]] virtual engine::web::PointerInput& input() = 0;
    // Set when a pointer is lifted, until the next frame's step has handled it: a more-games
    // call in that step answers a tap.
    virtual void set_answering_tap(bool answering) = 0;
    // The canvas's size in CSS pixels: the view the touches arrive in.
    virtual void resize(float css_width, float css_height) = 0;
    // The canvas must be drawn whole again, though the game shows the same (a face the page
    // loaded, a canvas whose context came back).
    virtual void redraw() = 0;
    virtual void gate_answer(const std::string& typed) = 0;
    virtual void gate_cancel() = 0;
    virtual void exit_answer(bool leave) = 0;
    // Milliseconds per frame on the screen showing now: game steps, drawing.
    [[nodiscard]] virtual std::string frame_report() = 0;
};

}  // namespace web

// The monkey's game drawn in a real window after every frame, as the window player draws it (only
// what changed, into the kept picture): the same pictures, canvas and renderer, so that a long
// random session exercises their textures and the picture cache. Input comes from the monkey alone;
// the window's own events are drained.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/frame_recorder.h"
#include "engine/geometry.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/window.h"

namespace desktop {

class MonkeyWindow {
  public:
    // Null with `error` set when no window can be opened. `fonts` and `engine` must outlive it.
    [[nodiscard]] static std::unique_ptr<MonkeyWindow> open(engine::Engine& engine,
                                                            engine::sdl::SdlFonts& fonts,
                                                            engine::Size size, std::string& error);

    MonkeyWindow(engine::Engine& engine, engine::sdl::SdlFonts& fonts);

    // Draws what changed of the running scene and shows it.
    void draw();
    // The SDL textures the canvas holds now, and of them those beyond the assets' art (see
    // SdlCanvas::textures_beyond_art).
    [[nodiscard]] std::size_t texture_count() const { return canvas_->texture_count(); }
    [[nodiscard]] std::size_t textures_beyond_art() const { return canvas_->textures_beyond_art(); }
    [[nodiscard]] std::size_t picture_bytes() const { return canvas_->picture_bytes(); }
    // The bytes of the pictures made ahead that no frame has drawn yet.
    [[nodiscard]] std::size_t unclaimed_picture_bytes() const {
        return pictures_.unclaimed_bytes();
    }

  private:
    engine::Engine& engine_;
    engine::sdl::Pictures pictures_;
    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;  // after the window: destroyed before it
    engine::FrameRecorder frames_;
};

}  // namespace desktop

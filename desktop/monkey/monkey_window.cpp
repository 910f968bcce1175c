/*
 * Shows a running engine in a window of its own. open() makes the window from the engine's GL
 * attributes and gives its size back to the engine; draw() then records each frame and passes only
 * changed ones to the canvas and the screen. The constructor alone leaves the window and canvas
 * null, so draw() needs an object that open() returned.
 */
#include "desktop/monkey/monkey_window.h"

#include "engine/sdl/picture_cache.h"

namespace desktop {

MonkeyWindow::MonkeyWindow(engine::Engine& engine, engine::sdl::SdlFonts& fonts)
    : engine_(engine),
      pictures_(fonts, engine.textures(), engine::sdl::Pictures::default_workers(),
                engine::sdl::PictureCache::default_dir(), SDL_PIXELFORMAT_RGBA32) {}

std::unique_ptr<MonkeyWindow> MonkeyWindow::open(engine::Engine& engine,
                                                 engine::sdl::SdlFonts& fonts, engine::Size size,
                                                 std::string& error) {
    auto shown = std::make_unique<MonkeyWindow>(engine, fonts);
    engine::sdl::WindowOptions options;
    options.title = "Quillora monkey";
    options.size = size;
    options.gl = engine.gl_context_attributes();
    // As fast as the game steps: the monkey's frames are not paced by the display.
    options.vsync = false;
    shown->window_ = engine::sdl::Window::create(options, error);
    if (!shown->window_) {
        return nullptr;
    }
    engine.set_frame_size(shown->window_->size());
    // Made last, since it borrows the window's renderer and a pointer to pictures_; both live in
    // the same heap object, so they stay put when the unique_ptr is handed on.
    shown->canvas_ = std::make_unique<engine::sdl::SdlCanvas>(shown->window_->renderer(), fonts,
                                                              engine.textures(), &shown->pictures_);
    return shown;
}

void MonkeyWindow::draw() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pictures_.prepare_new();
    const engine::FrameChange change = frames_.record(engine_);
    if (!change.changed) {
        return;
    }
    canvas_->draw_kept_frame(engine_.win_size(), frames_.frame(), change);
    frames_.drawn();
    window_->present();
}

}  // namespace desktop

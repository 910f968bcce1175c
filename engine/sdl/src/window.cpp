/*
 * Opens the game's window with an SDL renderer and closes both again, and sorts SDL events by what
 * they cost the drawn picture. Window::create() starts the video subsystem, picks a size, then
 * falls back step by step: from the requested GL attributes to the defaults, and from an
 * accelerated renderer to software. It returns null with the reason in `error` only when the last
 * fallback fails too. The finished Window owns renderer, window and one hold on the video
 * subsystem, released in that order.
 */
#include "engine/sdl/window.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine::sdl {

namespace {

// Room left for the title bar and the window frame.
constexpr float kUsableShare = 0.92f;

// SDL reads these when a window is created, so they have to be set before
// make_window(SDL_WINDOW_OPENGL).
void set_gl_attributes(const GlContextAttributes& gl) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencil);
}

Size initial_size(const WindowOptions& options) {
    if (options.size) {
        return *options.size;
    }
    const Size design = kDesignSize;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return design;
    }
    return Window::fit_to_display(design,
                                  {static_cast<float>(usable.w), static_cast<float>(usable.h)});
}

}  // namespace

// The two render resets are events of their own, not window events, so they are tested before the
// filter below; event.window holds valid data only for SDL_WINDOWEVENT.
WindowDamage damage_of(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET) {
        return WindowDamage::targets_lost;
    }
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        return WindowDamage::textures_lost;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return WindowDamage::none;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return WindowDamage::redraw;
        default:
            return WindowDamage::none;
    }
}

// One scale for both sides keeps the design's proportions, and the 1.0 caps it so that a large
// display never enlarges the window. A 768 × 1024 design on a usable 1440 × 900 gets min(1, 1.725,
// 0.8086), so 621 × 828. Each side stays at least 1.
Size Window::fit_to_display(Size design, Size usable) {
    const float scale = std::min({1.0f, usable.width * kUsableShare / design.width,
                                  usable.height * kUsableShare / design.height});
    return {std::max(1.0f, std::round(design.width * scale)),
            std::max(1.0f, std::round(design.height * scale))};
}

Window::Window(WindowPtr window, RendererPtr renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {}

// Left to the members' own destruction, both handles would be freed after this body, when the
// video subsystem has already been given up.
Window::~Window() {
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    const Size size = initial_size(options);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    const auto make_window = [&](Uint32 extra) {
        return WindowPtr(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
                                          static_cast<int>(size.height), flags | extra));
    };
    WindowPtr window;
    if (options.accelerated) {
        set_gl_attributes(options.gl);
        window = make_window(SDL_WINDOW_OPENGL);
        if (!window) {
            warn("no window with the requested GL attributes (%s); trying the defaults",
                 SDL_GetError());
            // The attributes are global to SDL and would otherwise apply to the next window as
            // well.
            SDL_GL_ResetAttributes();
        }
    }
    if (!window) {
        // Reached without acceleration too, then as the first attempt.
        window = make_window(0);
    }
    if (!window) {
        error = std::string("could not make the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    RendererPtr renderer;
    if (options.accelerated) {
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
        if (!renderer) {
            warn("no accelerated renderer (%s); drawing in software", SDL_GetError());
        }
    }
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        error = std::string("could not make a renderer: ") + SDL_GetError();
        // Freed by hand because the local handle would otherwise outlive the SDL_QuitSubSystem
        // below.
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(std::move(window), std::move(renderer)));
}

Size Window::size() const {
    int w = 0;
    int h = 0;
    // In screen coordinates, which on a high-DPI display can be fewer than the renderer's pixels.
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::string Window::renderer_name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) {
        return "unknown";
    }
    return info.name;
}

}  // namespace engine::sdl

// The desktop window and its renderer.
//
// By default the window shows the 768 × 1024 design scaled down to fit the usable area of the
// display (never scaled up); an explicit size overrides that. The GL context attributes are set
// before the window exists. SDL's video subsystem is initialised for the window's lifetime.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/sdl/handles.h"

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Quillora";
    std::optional<Size> size;  // window size; nullopt: fit the design to the display
    GlContextAttributes gl;
    bool accelerated = true;  // false: SDL's software renderer
    bool vsync = true;
    bool hidden = false;
};

// What a window event does to the picture shown, for a player that draws only what changed:
// nothing; leaves the window to be drawn again (exposed, resized, shown, restored, maximised);
// or loses the renderer's target textures, or all its textures, with it.
enum class WindowDamage { none, redraw, targets_lost, textures_lost };
[[nodiscard]] WindowDamage damage_of(const SDL_Event& event);

class Window {
  public:
    // Null with `error` set when SDL has no video or cannot make the window or renderer.
    [[nodiscard]] static std::unique_ptr<Window> create(const WindowOptions& options,
                                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] SDL_Window* window() const { return window_.get(); }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
    // Window size in the units of mouse events: the view's frame size.
    [[nodiscard]] Size size() const;
    // e.g. "opengl" or "software".
    [[nodiscard]] std::string renderer_name() const;
    void present() { SDL_RenderPresent(renderer_.get()); }
    // Waits for the display's refresh at each present from now on (or stops waiting).
    void set_vsync(bool on) { SDL_RenderSetVSync(renderer_.get(), on ? 1 : 0); }

    // The window size that fits the design (width × height) into the usable display area.
    [[nodiscard]] static Size fit_to_display(Size design, Size usable);

  private:
    Window(WindowPtr window, RendererPtr renderer);

    WindowPtr window_;
    RendererPtr renderer_;  // declared last: destroyed before its window
};

}  // namespace engine::sdl

// An offscreen ARGB8888 picture with SDL's software renderer on it, for screenshots, replays
// and tests. Needs no SDL_Init and no display.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/sdl/handles.h"

namespace engine::sdl {

class SoftwareTarget {
  public:
    // Null with `error` set when SDL cannot make the surface or the renderer.
    [[nodiscard]] static std::unique_ptr<SoftwareTarget> create(int width, int height,
                                                                std::string& error);
    // One pixel a design point.
    [[nodiscard]] static std::unique_ptr<SoftwareTarget> create(std::string& error);

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
    [[nodiscard]] SDL_Surface* surface() const { return surface_.get(); }
    [[nodiscard]] int width() const { return surface_->w; }
    [[nodiscard]] int height() const { return surface_->h; }
    // Pixel at (x, y), origin top-left; transparent black outside the picture.
    [[nodiscard]] Color4B pixel(int x, int y) const;
    // Returns false with `error` set when the file cannot be written.
    bool save_png(const std::filesystem::path& path, std::string& error) const;

  private:
    SoftwareTarget(SurfacePtr surface, RendererPtr renderer);

    SurfacePtr surface_;
    RendererPtr renderer_;  // declared last: destroyed before the surface it draws into
};

}  // namespace engine::sdl

#include "engine/sdl/software_target.h"

#include <SDL_image.h>

#include <cstdint>

namespace engine::sdl {

SoftwareTarget::SoftwareTarget(SurfacePtr surface, RendererPtr renderer)
    : surface_(std::move(surface)), renderer_(std::move(renderer)) {}

std::unique_ptr<SoftwareTarget> SoftwareTarget::create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a software target needs a positive size";
        return nullptr;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("could not make the offscreen picture: ") + SDL_GetError();
        return nullptr;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = std::string("could not make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SoftwareTarget>(
        new SoftwareTarget(std::move(surface), std::move(renderer)));
}

Color4B SoftwareTarget::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return {0, 0, 0, 0};
    }
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    Color4B c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SoftwareTarget::save_png(const std::filesystem::path& path, std::string& error) const {
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
        error = "could not write " + path.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::sdl

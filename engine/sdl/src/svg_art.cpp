/*
 * Turns SVG text into an ARGB8888 surface of exactly the requested size, or returns null with the
 * reason in `error`. rasterise_svg lets SDL_image draw, converts the pixels, centres a result of
 * another size on a transparent surface, and refuses a picture in which has_ink finds nothing.
 */
#include "engine/sdl/svg_art.h"

#include <SDL_image.h>

#include <cstdint>

namespace engine::sdl {

namespace {

bool has_ink(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            // The top byte is alpha only in ARGB8888, so the surface must be converted before this
            // test.
            if (row[x] >> 24 != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

SurfacePtr rasterise_svg(std::string_view svg, int width, int height, std::string& error) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!source) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL_image keeps the drawing's aspect ratio; the template's own size should match ours,
    // and a picture a pixel short is placed on a surface of the full size.
    SurfacePtr drawn(IMG_LoadSizedSVG_RW(source, width, height));
    // The loader leaves the source open, so it is closed here for success and failure alike.
    SDL_RWclose(source);
    if (!drawn) {
        error = std::string("not readable SVG: ") + IMG_GetError();
        return nullptr;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        error = SDL_GetError();
        return nullptr;
    }
    if (argb->w != width || argb->h != height) {
        SurfacePtr full(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!full) {
            error = SDL_GetError();
            return nullptr;
        }
        // Plain copying keeps colour and alpha as drawn; blending onto the transparent surface
        // would darken half-transparent pixels.
        SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_NONE);
        // A drawing 98 wide on a width of 100 starts at x = 1.
        SDL_Rect at{(width - argb->w) / 2, (height - argb->h) / 2, argb->w, argb->h};
        SDL_BlitSurface(argb.get(), nullptr, full.get(), &at);
        argb = std::move(full);
    }
    if (!has_ink(*argb)) {
        error = "the drawing is empty";
        return nullptr;
    }
    return argb;
}

}  // namespace engine::sdl

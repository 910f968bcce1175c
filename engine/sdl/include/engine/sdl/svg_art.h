// Drawn art in pixels: the SVG text that the core makes for an image, rasterised by SDL_image.
#pragma once

#include <string>
#include <string_view>

#include "engine/sdl/handles.h"

namespace engine::sdl {

// An ARGB8888 surface of exactly `width` by `height` pixels, or null with `error` set when the
// text is not SVG that SDL_image can read or draws nothing at all.
[[nodiscard]] SurfacePtr rasterise_svg(std::string_view svg, int width, int height,
                                       std::string& error);

}  // namespace engine::sdl

// Pictures made without an image file: a placeholder drawn from its ImageLook, and the checker
// pattern of the fallback picture. Both are ARGB8888 surfaces.
//
// A placeholder is its shape (rect, rounded, ellipse) filled with the look's colour, with a
// darker outline and the label (the look's, else the image name) in the fallback font, as large
// as fits inside. Shape "none" gives a fully transparent picture. Transparent pixels carry the
// colour of the outline next to them, so that filtering at the edges does not darken them.
#pragma once

#include <string>
#include <string_view>

#include "engine/formats/catalogue.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"

namespace engine::sdl {

// `width` and `height` in pixels (at least 1). `fonts` may be null: no label is drawn.
[[nodiscard]] SurfacePtr draw_placeholder(const ImageLook& look, std::string_view name, int width,
                                          int height, SdlFonts* fonts);
[[nodiscard]] SurfacePtr draw_checker(int width, int height);
// The label part of draw_placeholder alone, for a shape drawn without fonts.
void draw_placeholder_label(SDL_Surface& surface, const ImageLook& look, std::string_view name,
                            SdlFonts& fonts);
// `text` as large as fits `box` (pixels of the surface), centred in it, broken at spaces when
// that lets it be larger, in the face of its script (`language`: its two-letter code or empty).
// A text too long for the box even at the smallest size is cut off at the box's edges.
void draw_text_in_box(SDL_Surface& surface, const std::string& text, const SDL_Rect& box,
                      SDL_Color color, SdlFonts& fonts, std::string_view language = {});

}  // namespace engine::sdl

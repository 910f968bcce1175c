// What the desktop draws over the game, in output pixels: the simulated banner in the strip
// that the shrunk screens leave free, the toasts, and the window's question box.
#pragma once

#include <string>
#include <vector>

#include "engine/sdl/canvas.h"

namespace desktop {

struct OutputSize {
    int width = 0;
    int height = 0;
};

// The strip below a screen shrunk to `scale` of the height (toward its top edge).
void draw_banner(engine::sdl::SdlCanvas& canvas, OutputSize output, float scale);
// Rounded pink notes at the top centre, between the corner buttons every screen has there,
// oldest first; `language` is the notes' (it picks the face of Han text).
void draw_toasts(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer, OutputSize output,
                 const std::vector<std::string>& texts, const std::string& language);

// A question box in the middle of the window, a rounded panel in the game's colours: the
// lines, then the two buttons in a row, "go ahead" first (green, with a tick) and "no" (red,
// with a cross), so that a child who cannot read the words still sees which is which. The
// buttons' boxes are returned so that clicks can be matched to them.
struct QuestionBox {
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
    std::string language;  // of the words
};
std::vector<SDL_Rect> draw_question_box(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer,
                                        OutputSize output, const QuestionBox& box);

}  // namespace desktop

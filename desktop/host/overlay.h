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
// A note's text as it is written in a note whose one line is `line`: whole, or broken into two
// lines when one would have to shrink below a readable size, at the space nearest its middle
// (or, in Han and kana written without spaces, between the two characters there).
[[nodiscard]] std::vector<std::string> note_lines(engine::sdl::SdlCanvas& canvas,
                                                  const std::string& text, const SDL_Rect& line,
                                                  const engine::sdl::OverlayStyle& style);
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
// Where a question box's parts go in the output: the panel, a box for each line and, for each
// button in the order of `box.buttons`, its face, its sign and its words. A right-to-left
// language mirrors the row and each button.
struct QuestionLayout {
    struct Button {
        SDL_Rect face;
        SDL_Rect icon;
        SDL_Rect words;
    };
    SDL_Rect panel;
    int line_height = 0;
    int rim = 0;
    std::vector<SDL_Rect> lines;
    std::vector<Button> buttons;
};
[[nodiscard]] bool reads_right_to_left(const std::string& language);
[[nodiscard]] QuestionLayout lay_out_question(OutputSize output, const QuestionBox& box);
// The one size both buttons' words are written at: the style's, or the size the longest of
// them fits its box at.
[[nodiscard]] int shared_button_words_size(engine::sdl::SdlCanvas& canvas,
                                           const QuestionLayout& layout, const QuestionBox& box,
                                           engine::sdl::OverlayStyle style);
std::vector<SDL_Rect> draw_question_box(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer,
                                        OutputSize output, const QuestionBox& box);

}  // namespace desktop

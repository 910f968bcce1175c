#include "desktop/host/overlay.h"

#include <algorithm>

namespace desktop {
namespace {

int scaled(int length, double fraction) {
    return static_cast<int>(length * fraction + 0.5);
}

}  // namespace

void draw_banner(engine::sdl::SdlCanvas& canvas, OutputSize output, float scale) {
    const int strip = output.height - scaled(output.height, scale);
    if (strip <= 0) {
        return;
    }
    engine::sdl::OverlayStyle style;
    style.background = {40, 40, 48, 255};
    style.text = {255, 230, 120, 255};
    style.font_size = std::max(10, std::min(strip / 2, scaled(output.height, 0.03)));
    canvas.draw_overlay_text("Banner advert",
                             SDL_Rect{0, output.height - strip, output.width, strip}, style);
}

void draw_toasts(engine::sdl::SdlCanvas& canvas, OutputSize output,
                 const std::vector<std::string>& texts, float banner_scale) {
    const int width = scaled(output.width, 0.7);
    const int height = std::max(20, scaled(output.height, 0.055));
    const int gap = std::max(4, height / 5);
    int bottom = scaled(output.height, banner_scale) - scaled(output.height, 0.06);
    engine::sdl::OverlayStyle style;
    style.font_size = std::max(10, height / 2);
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        canvas.draw_overlay_text(
            *text, SDL_Rect{(output.width - width) / 2, bottom - height, width, height}, style);
        bottom -= height + gap;
    }
}

std::vector<SDL_Rect> draw_question_box(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer,
                                        OutputSize output, const QuestionBox& box) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 150);
    const SDL_Rect everything{0, 0, output.width, output.height};
    SDL_RenderFillRect(renderer, &everything);

    const int width = scaled(output.width, 0.86);
    const int line_height = std::max(22, scaled(output.height, 0.06));
    const int rows = static_cast<int>(box.lines.size()) + (box.buttons.empty() ? 0 : 1);
    const int height = rows * line_height + line_height;
    const int left = (output.width - width) / 2;
    int top = (output.height - height) / 2;

    SDL_SetRenderDrawColor(renderer, 250, 246, 255, 255);
    const SDL_Rect panel{left, top, width, height};
    SDL_RenderFillRect(renderer, &panel);
    top += line_height / 2;

    engine::sdl::OverlayStyle text_style;
    text_style.background = {250, 246, 255, 255};
    text_style.text = {40, 30, 60, 255};
    text_style.font_size = std::max(10, line_height / 2);
    for (const std::string& line : box.lines) {
        canvas.draw_overlay_text(
            line, SDL_Rect{left + line_height / 2, top, width - line_height, line_height},
            text_style);
        top += line_height;
    }

    std::vector<SDL_Rect> buttons;
    if (box.buttons.empty()) {
        return buttons;
    }
    engine::sdl::OverlayStyle button_style;
    button_style.background = {120, 70, 160, 255};
    button_style.font_size = text_style.font_size;
    const int count = static_cast<int>(box.buttons.size());
    const int slot = width / count;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect button{left + i * slot + slot / 6, top + line_height / 10, slot * 2 / 3,
                              line_height * 4 / 5};
        canvas.draw_overlay_text(box.buttons[static_cast<std::size_t>(i)], button, button_style);
        buttons.push_back(button);
    }
    return buttons;
}

}  // namespace desktop

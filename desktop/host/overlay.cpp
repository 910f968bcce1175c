/*
 * Draws the desktop's own layer over the game with plain geometry and the canvas's overlay text.
 * Sizes derive from the output's size, with lower limits so that small windows stay legible.
 * Toasts are stacked downward, each first split by note_lines so that its pill can be sized. The
 * question box is laid out as pure rectangles before anything is painted, and the same layout then
 * places the panel, signs and words. Painting goes from back to front, so the order of the fills
 * matters.
 */
#include "desktop/host/overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/state/languages.h"

namespace desktop {
namespace {

// Rounds to the nearest pixel for lengths that are not negative: 130 × 0.06 is 7.8, plus 0.5 is
// 8.3, cut to 8.
int scaled(int length, double fraction) {
    return static_cast<int>(length * fraction + 0.5);
}

// A rectangle with round corners of `radius`, as a fan of triangles from its centre.
void fill_rounded(SDL_Renderer* renderer, const SDL_Rect& box, int radius, SDL_Color colour) {
    // Held to half the shorter side so that the corner arcs cannot overlap; a radius of half the
    // height gives a pill.
    const float r = static_cast<float>(std::min({radius, box.w / 2, box.h / 2}));
    constexpr int kSteps = 10;  // per corner
    const SDL_FPoint centre{box.x + box.w / 2.0f, box.y + box.h / 2.0f};
    // Listed from bottom right through bottom left and top left to top right. With y growing
    // downward, this matches the quarter turns of the angle below, so the rim runs round in one
    // direction.
    const SDL_FPoint corners[4] = {{box.x + box.w - r, box.y + box.h - r},
                                   {box.x + r, box.y + box.h - r},
                                   {box.x + r, box.y + r},
                                   {box.x + box.w - r, box.y + r}};
    std::vector<SDL_Vertex> rim;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kSteps; ++step) {
            const double angle =
                (corner + static_cast<double>(step) / kSteps) * std::numbers::pi / 2;
            rim.push_back({{corners[corner].x + r * static_cast<float>(std::cos(angle)),
                            corners[corner].y + r * static_cast<float>(std::sin(angle))},
                           colour,
                           {0, 0}});
        }
    }
    std::vector<SDL_Vertex> triangles;
    // The 4 × 11 rim points give 44 triangles; the modulo joins the last point to the first and
    // closes the shape.
    for (std::size_t i = 0; i < rim.size(); ++i) {
        triangles.push_back({centre, colour, {0, 0}});
        triangles.push_back(rim[i]);
        triangles.push_back(rim[(i + 1) % rim.size()]);
    }
    SDL_RenderGeometry(renderer, nullptr, triangles.data(), static_cast<int>(triangles.size()),
                       nullptr, 0);
}

// A thick white stroke from a to b (points in `box` fractions).
void stroke(SDL_Renderer* renderer, const SDL_Rect& box, SDL_FPoint a, SDL_FPoint b) {
    const SDL_FPoint p{box.x + a.x * box.w, box.y + a.y * box.h};
    const SDL_FPoint q{box.x + b.x * box.w, box.y + b.y * box.h};
    const float length = std::hypot(q.x - p.x, q.y - p.y);
    // Two equal points have no direction, and the division by the length below would fail.
    if (length <= 0) {
        return;
    }
    const float half = std::max(1.5f, box.w * 0.09f);
    // The normal, scaled to half the stroke's width: for a stroke running straight right it is (0,
    // half). Adding and subtracting it at both ends gives the four corners, drawn as two
    // triangles.
    const SDL_FPoint n{-(q.y - p.y) / length * half, (q.x - p.x) / length * half};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[6] = {
        {{p.x + n.x, p.y + n.y}, white, {0, 0}}, {{q.x + n.x, q.y + n.y}, white, {0, 0}},
        {{q.x - n.x, q.y - n.y}, white, {0, 0}}, {{p.x + n.x, p.y + n.y}, white, {0, 0}},
        {{q.x - n.x, q.y - n.y}, white, {0, 0}}, {{p.x - n.x, p.y - n.y}, white, {0, 0}}};
    SDL_RenderGeometry(renderer, nullptr, v, 6, nullptr, 0);
}

// The go-ahead button's tick or the no button's cross, in a square `icon`.
void draw_sign(SDL_Renderer* renderer, const SDL_Rect& icon, bool go_ahead) {
    if (go_ahead) {
        // Both strokes use the point (0.4, 0.82), so the tick's arms meet.
        stroke(renderer, icon, {0.12f, 0.55f}, {0.4f, 0.82f});
        stroke(renderer, icon, {0.4f, 0.82f}, {0.88f, 0.2f});
    } else {
        stroke(renderer, icon, {0.18f, 0.18f}, {0.82f, 0.82f});
        stroke(renderer, icon, {0.82f, 0.18f}, {0.18f, 0.82f});
    }
}

}  // namespace

void draw_banner(engine::sdl::SdlCanvas& canvas, OutputSize output, float scale) {
    // With a height of 1000 and a scale of 0.9 the strip is 100 pixels and the font min(50, 30) =
    // 30. A scale of 1 leaves no strip and draws nothing.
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

std::vector<std::string> note_lines(engine::sdl::SdlCanvas& canvas, const std::string& text,
                                    const SDL_Rect& line, const engine::sdl::OverlayStyle& style) {
    // Shrinking a little reads better than a second line; shrinking more does not.
    const int readable = style.font_size * 4 / 5;
    if (canvas.overlay_text_size(text, line, style) >= readable) {
        return {text};
    }
    // Broken at the space nearest the middle, counted in characters rather than bytes.
    const auto characters = [&text](std::size_t end) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < end; ++i) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of
            // three bytes counts once.
            count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
        }
        return count;
    };
    const std::size_t half = characters(text.size()) / 2;
    std::size_t best = std::string::npos;
    std::size_t best_distance = 0;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        const std::size_t before = characters(at);
        const std::size_t distance = before > half ? before - half : half - before;
        // On a tie the earlier space wins: "More games now" has 14 characters and spaces at 4 and
        // 10, both 3 from the middle, so it becomes "More" and "games now".
        if (best == std::string::npos || distance < best_distance) {
            best = at;
            best_distance = distance;
        }
    }
    if (best != std::string::npos) {
        // The space itself is dropped, so neither line gains a blank at the break.
        return {text.substr(0, best), text.substr(best + 1)};
    }
    // Han and kana are written without spaces and may break between any two characters; a
    // long word of other letters is never cut.
    const auto is_cjk_lead = [](unsigned char c) { return c >= 0xE3 && c <= 0xE9; };
    // Lead bytes E3 to E9 cover U+3000 to U+9FFF. Continuation bytes stay below that range, so
    // testing each byte on its own gives no false match.
    if (std::none_of(text.begin(), text.end(), [&](char c) { return is_cjk_lead(c); })) {
        return {text};
    }
    std::size_t at = 0;
    // Stops just after the lead byte of the last character in the first half; the next loop then
    // steps over the rest of that character, so it is not cut. Six kana of three bytes: this stops
    // at 7, the next at 9.
    while (at < text.size() && characters(at) < half) {
        ++at;
    }
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return {text.substr(0, at), text.substr(at)};
}

void draw_toasts(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer, OutputSize output,
                 const std::vector<std::string>& texts, const std::string& language) {
    const int width = scaled(output.width, 0.6);
    const int height = std::max(20, scaled(output.height, 0.05));
    const int gap = std::max(4, height / 5);
    const int rim = std::max(2, height / 12);
    int top = scaled(output.height, 0.015);
    engine::sdl::OverlayStyle style;
    style.background = {0, 0, 0, 0};
    style.text = {90, 31, 74, 255};
    style.font_size = std::max(10, height / 2);
    style.language = language;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const std::string& text : texts) {
        // Inset by half the height on each side, which keeps the words off the pill's round ends.
        const SDL_Rect first_line{(output.width - width) / 2 + height / 2, top, width - height,
                                  height};
        const std::vector<std::string> lines = note_lines(canvas, text, first_line, style);
        // A second line adds most of a line's height: the lines sit closer than single notes.
        const int line_step = height * 3 / 4;
        // For a height of 50 the step is 37, so two lines make a pill of 87.
        const int pill_height = height + line_step * static_cast<int>(lines.size() - 1);
        const SDL_Rect pill{(output.width - width) / 2, top, width, pill_height};
        fill_rounded(renderer, pill, height / 2, {200, 75, 158, 255});
        // The inner radius shrinks by the rim as well, so the border keeps its width round the
        // corners.
        fill_rounded(renderer, {pill.x + rim, pill.y + rim, pill.w - 2 * rim, pill.h - 2 * rim},
                     height / 2 - rim, {255, 240, 248, 255});
        // Centres the block of lines in the pill. In the example of 87, 18 - 18 puts the first
        // line at the top and the second 37 lower, ending on the pill's lower edge. One line gives
        // no offset.
        int line_top =
            top + (pill_height - height) / 2 - line_step * (static_cast<int>(lines.size()) - 1) / 2;
        for (const std::string& line : lines) {
            canvas.draw_overlay_text(line, {first_line.x, line_top, first_line.w, height}, style);
            line_top += line_step;
        }
        // Advances by this note's own height, so a note of two lines does not cover the next.
        top += pill_height + gap;
    }
}

bool reads_right_to_left(const std::string& language) {
    const languages::Language* row = languages::by_code(language);
    // An unknown language code counts as left to right.
    return row != nullptr && row->right_to_left;
}

QuestionLayout lay_out_question(OutputSize output, const QuestionBox& box) {
    QuestionLayout layout;
    const int width = scaled(output.width, 0.86);
    const int line_height = std::max(22, scaled(output.height, 0.06));
    const int button_height = line_height * 3 / 2;
    const int rows = static_cast<int>(box.lines.size());
    // Two lines at a line height of 60 need 120 for text, 90 for the buttons and 120 for the
    // spaces above, between and below: 330 in all.
    const int height = rows * line_height + button_height + line_height * 2;
    const int left = (output.width - width) / 2;
    int top = (output.height - height) / 2;
    layout.line_height = line_height;
    layout.rim = std::max(3, line_height / 8);
    layout.panel = {left, top, width, height};
    top += line_height / 2 + layout.rim;
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
        layout.lines.push_back({left + line_height / 2, top, width - line_height, line_height});
        top += line_height;
    }

    // Right to left, the row and each button are mirrored: "go ahead" stands on the right and
    // each sign comes first in reading order, on the right of its words.
    const bool mirrored = reads_right_to_left(box.language);
    const int count = static_cast<int>(box.buttons.size());
    // No buttons means no slot, which avoids dividing by zero.
    const int slot = count > 0 ? (width - 2 * layout.rim) / count : 0;
    top += line_height / 2;
    for (int i = 0; i < count; ++i) {
        // Only the place on screen is mirrored. The button is still appended in the order of
        // `box.buttons`, so index 0 remains "go ahead".
        const int place = mirrored ? count - 1 - i : i;
        QuestionLayout::Button button;
        // A slot of 400 holds a face of 360 with 20 free on each side.
        button.face = {left + layout.rim + place * slot + slot / 20, top, slot * 9 / 10,
                       button_height};
        const SDL_Rect& face = button.face;
        const int icon_side = face.h / 2;
        const int icon_inset = face.h / 5;
        const int icon_x =
            mirrored ? face.x + face.w - icon_inset - icon_side : face.x + icon_inset;
        button.icon = {icon_x, face.y + (face.h - icon_side) / 2, icon_side, icon_side};
        const int gap = face.h / 8;
        const int end_inset = face.h / 5;
        if (mirrored) {
            const int words_left = face.x + end_inset;
            // The words fill what is left between the face's inset edge and the sign, less the
            // gap; the other branch is its mirror image.
            button.words = {words_left, face.y, button.icon.x - gap - words_left, face.h};
        } else {
            const int words_left = button.icon.x + button.icon.w + gap;
            button.words = {words_left, face.y, face.x + face.w - words_left - end_inset, face.h};
        }
        layout.buttons.push_back(button);
    }
    return layout;
}

int shared_button_words_size(engine::sdl::SdlCanvas& canvas, const QuestionLayout& layout,
                             const QuestionBox& box, engine::sdl::OverlayStyle style) {
    int size = style.font_size;
    for (std::size_t i = 0; i < layout.buttons.size() && i < box.buttons.size(); ++i) {
        // Starting from the style's size, the minimum can only shrink it, so the words are never
        // enlarged to fill a box.
        size = std::min(size,
                        canvas.overlay_text_size(box.buttons[i], layout.buttons[i].words, style));
    }
    return size;
}

std::vector<SDL_Rect> draw_question_box(engine::sdl::SdlCanvas& canvas, SDL_Renderer* renderer,
                                        OutputSize output, const QuestionBox& box) {
    // Without blending the next fill would hide the game rather than dim it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 40, 10, 40, 140);
    const SDL_Rect everything{0, 0, output.width, output.height};
    SDL_RenderFillRect(renderer, &everything);

    const QuestionLayout layout = lay_out_question(output, box);
    const SDL_Rect& panel = layout.panel;
    const int line_height = layout.line_height;
    const int rim = layout.rim;

    // The game's popup: a pink panel with a plum rim and shadow.
    const int radius = line_height;
    // Shadow first, lowered by two rims, then the plum shape, then the lighter panel inset by one
    // rim: each covers all but an edge of the one before.
    fill_rounded(renderer, {panel.x, panel.y + rim * 2, panel.w, panel.h}, radius,
                 {138, 42, 98, 255});
    fill_rounded(renderer, panel, radius, {200, 75, 158, 255});
    fill_rounded(renderer, {panel.x + rim, panel.y + rim, panel.w - 2 * rim, panel.h - 2 * rim},
                 radius - rim, {255, 240, 248, 255});

    engine::sdl::OverlayStyle text_style;
    text_style.background = {0, 0, 0, 0};
    text_style.text = {90, 31, 74, 255};
    text_style.font_size = std::max(10, line_height / 2);
    text_style.language = box.language;
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
        canvas.draw_overlay_text(box.lines[i], layout.lines[i], text_style);
    }

    // Both buttons' words in one size, the size the longer of them fits at.
    engine::sdl::OverlayStyle button_style = text_style;
    button_style.text = {255, 255, 255, 255};
    button_style.font_size = std::max(10, line_height * 3 / 5);
    // The size set above is the upper limit for this measurement, so it must be set first.
    button_style.font_size = shared_button_words_size(canvas, layout, box, button_style);
    std::vector<SDL_Rect> buttons;
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const QuestionLayout::Button& button = layout.buttons[i];
        // Goes by index, not by position, so the colours and signs stay with their meaning when
        // the row is mirrored.
        const bool go_ahead = i == 0;
        const SDL_Color shade =
            go_ahead ? SDL_Color{46, 112, 49, 255} : SDL_Color{156, 50, 50, 255};
        const SDL_Color face = go_ahead ? SDL_Color{67, 160, 71, 255} : SDL_Color{224, 72, 72, 255};
        fill_rounded(renderer, {button.face.x, button.face.y + rim, button.face.w, button.face.h},
                     button.face.h / 2, shade);
        fill_rounded(renderer, button.face, button.face.h / 2, face);
        draw_sign(renderer, button.icon, go_ahead);
        canvas.draw_overlay_text(box.buttons[i], button.words, button_style);
        // Returned in the order of `box.buttons`, so a hit's index names the button. The shadow is
        // not part of the clickable box.
        buttons.push_back(button.face);
    }
    return buttons;
}

}  // namespace desktop

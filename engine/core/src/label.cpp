/*
 * Draws a string in a font and sizes its node to suit. The constructor and set_string() both end
 * in measure(), which settles the content size from the fixed box or from the measured text, and
 * draw() later hands that size to the canvas together with the style.
 */
#include "engine/label.h"

#include "engine/engine.h"

namespace engine {

std::unique_ptr<Label> Label::create_with_ttf(std::string_view text, std::string_view font_file,
                                              float font_size, Size dimensions, HAlign h_align,
                                              VAlign v_align) {
    return std::make_unique<Label>(std::string(text), std::string(font_file), font_size, dimensions,
                                   h_align, v_align);
}

Label::Label(std::string text, std::string font_file, float font_size, Size dimensions,
             HAlign h_align, VAlign v_align)
    : text_(std::move(text)),
      font_file_(std::move(font_file)),
      font_size_(font_size),
      dimensions_(dimensions),
      h_align_(h_align),
      v_align_(v_align) {
    set_anchor_point({0.5f, 0.5f});
    measure();
}

void Label::set_string(std::string_view text) {
    // The new string is built before the old one is replaced, so a view into this label's own text
    // may be passed.
    text_ = std::string(text);
    measure();
}

// A side of zero or less counts as open: dimensions of (200, 0) keep the width 200 and take the
// measured height. With both sides fixed the text is not measured at all.
void Label::measure() {
    // A fixed box may fix one side only; the other follows the text.
    Size size = dimensions_;
    if (size.width <= 0 || size.height <= 0) {
        const Size measured = Engine::get().text_measurer().measure(font_file_, font_size_, text_);
        if (size.width <= 0) {
            size.width = measured.width;
        }
        if (size.height <= 0) {
            size.height = measured.height;
        }
    }
    set_content_size(size);
}

void Label::draw(Canvas& canvas, const Transform& world) const {
    const TextStyle style{font_file_, font_size_, color_, h_align_, v_align_};
    canvas.draw_text(text_, style, world, content_size(), opacity());
}

}  // namespace engine

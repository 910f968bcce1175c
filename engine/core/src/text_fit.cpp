#include "engine/text_fit.h"

#include <algorithm>

namespace engine {

float font_size_to_fit(TextMeasurer& measurer, std::string_view font_file, float size,
                       std::string_view text, float width, float smallest) {
    // Glyph widths do not scale exactly with the size, so each step is measured afresh.
    constexpr float kStep = 0.96f;
    float candidate = std::max(size, smallest);
    while (candidate > smallest && measurer.measure(font_file, candidate, text).width > width) {
        candidate = std::max(smallest, candidate * kStep);
    }
    return candidate;
}

}  // namespace engine

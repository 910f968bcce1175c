/*
 * Sizes a block of text by walking its lines, split at '\n': the widest line gives the width, the
 * line count gives the height.
 */
#include "engine/sdl/text_measurer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::sdl {

Size SdlTextMeasurer::measure(std::string_view font_file, float size, std::string_view words) {
    const auto [font, text] =
        fonts_.for_text(font_file, static_cast<int>(std::lround(size)), words);
    if (!font) {
        return {};
    }
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        int w = 0;
        int h = 0;
        // An empty line adds no width but still counts, so a trailing '\n' makes the text one line
        // higher.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
        ++lines;
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    // The last line adds no skip: height 20, skip 24 and three lines give 20 + 2 * 24 = 68.
    const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace engine::sdl

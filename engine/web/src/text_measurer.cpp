/*
 * Measures one line of text through the browser, ignoring the first argument; a size of zero or
 * less gives an empty Size.
 */
#include "engine/web/text_measurer.h"

#include <string>

#include "browser.h"

namespace engine::web {

Size WebTextMeasurer::measure(std::string_view, float size, std::string_view text) {
    if (size <= 0) {
        return {};
    }
    const std::string line(text);
    float out[2] = {0, 0};
    qw_measure_text(line.c_str(), size, out);
    return {out[0], out[1]};
}

}  // namespace engine::web

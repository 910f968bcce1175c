// Choosing a font size for a line of text that must fit a width, such as a popup's line inside
// its frame: the largest size, up to the one asked for, at which the measured line fits.
#pragma once

#include <string_view>

#include "engine/services.h"

namespace engine {

// The largest size no greater than `size` at which `text` measures at most `width` wide, going
// down in small steps; `smallest` when even that is too wide (the caller keeps it readable).
[[nodiscard]] float font_size_to_fit(TextMeasurer& measurer, std::string_view font_file, float size,
                                     std::string_view text, float width, float smallest);

}  // namespace engine

// Text measured by the browser in the fallback font (DejaVu Sans where the system has it), at
// the whole pixel size the label asks for: widths and line heights in whole pixels, as the
// desktop's TrueType measurer gives them. Font files under the asset roots are not loaded; every
// label is set in the fallback font, as on the desktop when a font file is missing.
#pragma once

#include "engine/services.h"

namespace engine::web {

class WebTextMeasurer : public TextMeasurer {
  public:
    [[nodiscard]] Size measure(std::string_view font_file, float size,
                               std::string_view text) override;
};

}  // namespace engine::web

// Measures label text with the real font (TTF_SizeUTF8), in points at the font size.
#pragma once

#include "engine/sdl/fonts.h"
#include "engine/services.h"

namespace engine::sdl {

class SdlTextMeasurer : public TextMeasurer {
  public:
    explicit SdlTextMeasurer(SdlFonts& fonts) : fonts_(fonts) {}

    // Lines are split at '\n': the width of the widest, the height of all of them.
    // Without any usable font, the size is zero.
    [[nodiscard]] Size measure(std::string_view font_file, float size,
                               std::string_view text) override;

  private:
    SdlFonts& fonts_;
};

}  // namespace engine::sdl

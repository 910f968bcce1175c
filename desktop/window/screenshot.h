// F12 screenshots of the window.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/sdl/handles.h"

namespace desktop {

// "quillora-YYYYMMDD-HHMMSS.png" in `dir`, with "-2", "-3", ... when that file exists.
[[nodiscard]] std::filesystem::path screenshot_file(const std::filesystem::path& dir,
                                                    std::time_t when);
// The renderer's current output as a PNG; false with `error` set when it cannot be written.
bool save_renderer_png(SDL_Renderer* renderer, const std::filesystem::path& file,
                       std::string& error);

}  // namespace desktop

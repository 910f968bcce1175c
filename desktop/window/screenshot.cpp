/*
 * Picks an unused, time-stamped file name and saves the renderer's pixels there as a PNG, by way
 * of a surface in memory.
 */
#include "desktop/window/screenshot.h"

#include <SDL_image.h>

#include <system_error>

namespace desktop {
namespace fs = std::filesystem;

fs::path screenshot_file(const fs::path& dir, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("quillora-") + stamp;
    fs::path file = dir / (base + ".png");
    std::error_code error;
    // Numbering starts at 2 because the plain name counts as the first. If the check itself fails,
    // `exists` returns false and the current name is used.
    for (int n = 2; fs::exists(file, error); ++n) {
        file = dir / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

bool save_renderer_png(SDL_Renderer* renderer, const fs::path& file, std::string& error) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        error = SDL_GetError();
        return false;
    }
    engine::sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Reads what has been drawn so far, so call this before presenting; afterwards the back
    // buffer's contents are not defined.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::error_code code;
    // The result is not checked here: without the folder, the save below fails and reports it.
    fs::create_directories(file.parent_path(), code);
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace desktop

// Rasterises the game's icon at the sizes the desktop's icon theme wants:
//
//   quillora_icon_sizes SVG FOLDER NAME SIZE...
//
// writes FOLDER/SIZExSIZE/apps/NAME.png for each SIZE, through the same SVG rasteriser as the
// game's drawn art.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/assets.h"
#include "engine/sdl/software_target.h"
#include "engine/sdl/svg_art.h"

namespace {

// The range is inclusive at both ends: 1 and 1024 are accepted, while 0 and 1025 end the run with
// exit code 2.
constexpr int kLargestSize = 1024;

bool write_size(const std::string& svg, const std::filesystem::path& folder,
                const std::string& name, int size, std::string& error) {
    engine::sdl::SurfacePtr drawn = engine::sdl::rasterise_svg(svg, size, size, error);
    if (!drawn) {
        return false;
    }
    auto target = engine::sdl::SoftwareTarget::create(size, size, error);
    if (!target) {
        return false;
    }
    // With blending off the blit copies colour and alpha as drawn; blending would instead weigh
    // each pixel against what the target already holds.
    SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(drawn.get(), nullptr, target->surface(), nullptr);
    const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = folder / dimensions / "apps";
    std::error_code code;
    // A folder that already exists is no error here, so icons can be added to a theme that is
    // partly there.
    std::filesystem::create_directories(dir, code);
    if (code) {
        error = "cannot make " + dir.string() + ": " + code.message();
        return false;
    }
    return target->save_png(dir / (name + ".png"), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: " << argv[0] << " SVG FOLDER NAME SIZE...\n";
        return 2;
    }
    const auto svg = engine::read_file(argv[1]);
    if (!svg) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    // Sizes are handled in the order given, so a bad one stops the run but leaves the icons
    // written before it.
    for (int i = 4; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The parse stops at the first character that is no digit, so the end must be compared
        // too: "48px" yields 48 with the end at "p" and is refused.
        if (failure != std::errc() || end != text.data() + text.size() || size < 1 ||
            size > kLargestSize) {
            std::cerr << "not an icon size (1 to " << kLargestSize << "): " << text << "\n";
            return 2;
        }
        std::string error;
        if (!write_size(*svg, argv[2], argv[3], size, error)) {
            std::cerr << argv[1] << " at " << size << " pixels: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

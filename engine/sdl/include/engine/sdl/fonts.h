// TrueType fonts for labels and placeholder pictures.
//
// A font file name is looked up under the asset roots, once per SdlFonts; when it is not there
// (or cannot be opened) the fallback font is used instead, with one note per name. The fallback
// is DejaVu Sans, found through fontconfig on a thread of its own (reading fontconfig's setup
// takes several milliseconds), so that a start goes on meanwhile; the first use of the fallback
// waits for it. Fonts are opened once per (file, pixel size) and kept open.
//
// SdlFonts initialises SDL_ttf for its lifetime (TTF_Init is counted, so several may exist).
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets.h"
#include "engine/sdl/handles.h"

namespace engine::sdl {

class SdlFonts {
  public:
    // `roots` must outlive the fonts.
    explicit SdlFonts(const AssetRoots& roots);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The font for `font_file` at `pixel_size` (clamped to 1..kMaxPixelSize); the fallback font
    // when the file is not under the roots. Null only when no font can be opened at all (then
    // error() says why). The pointer stays valid as long as this object.
    [[nodiscard]] TTF_Font* get(std::string_view font_file, int pixel_size);
    [[nodiscard]] TTF_Font* fallback(int pixel_size);

    // Empty when no fallback font was found.
    [[nodiscard]] const std::filesystem::path& fallback_file();
    [[nodiscard]] const std::string& error();
    [[nodiscard]] std::size_t open_fonts() const { return fonts_.size(); }

    // The file fontconfig picks for `family` (nullopt with `error` set when there is none).
    [[nodiscard]] static std::optional<std::filesystem::path> find_system_font(
        std::string_view family, std::string& error);

    static constexpr int kMaxPixelSize = 512;

  private:
    TTF_Font* open(const std::filesystem::path& file, int pixel_size);
    // Takes the fallback's lookup once it is done.
    void settle();

    const AssetRoots& roots_;
    bool ttf_ready_ = false;
    std::future<std::pair<std::optional<std::filesystem::path>, std::string>> lookup_;
    std::filesystem::path fallback_file_;
    std::string error_;
    std::map<std::pair<std::filesystem::path, int>, FontPtr> fonts_;
    // Font names as found under the roots; an empty path means the fallback.
    std::map<std::string, std::filesystem::path, std::less<>> files_;
    std::set<std::string, std::less<>> unopenable_;
};

}  // namespace engine::sdl

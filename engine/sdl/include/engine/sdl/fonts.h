// TrueType fonts for labels and placeholder pictures.
//
// Each text is drawn in the face of its script (script_faces.h), from the folder of faces the
// build cuts (rounded.ttf, arabic.otf, ...). A Latin or Cyrillic text is drawn in the font file
// it names when that is under the asset roots, else in the rounded face; a name that is not
// there (or cannot be opened) is noted once. The Arabic face shapes right to left with joined
// letters (SDL_ttf's HarfBuzz). Without the faces folder Latin and Cyrillic are drawn in DejaVu
// Sans (and the other scripts as below), found through fontconfig on a thread of its own (reading
// fontconfig's setup takes several milliseconds), so that a start goes on meanwhile; its first use
// waits for it. Fonts are opened once per (file, pixel size) and kept open.
//
// A script's face that is missing, cannot be opened or has no glyph for a character of a text
// (a table corrected by hand may bring new ones) would draw empty boxes: that text is drawn in
// the font fontconfig picks for the script's language instead (looked up when first needed),
// when that font draws all of it, and the face is named in one warning either way.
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
#include "engine/sdl/script_faces.h"

namespace engine::sdl {

class SdlFonts {
  public:
    // `roots` must outlive the fonts. `faces` is the folder of the cut faces; empty or missing
    // faces are drawn in DejaVu Sans.
    explicit SdlFonts(const AssetRoots& roots, std::filesystem::path faces = {});
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The font for `font_file` at `pixel_size` (clamped to 1..kMaxPixelSize); the fallback font
    // when the file is not under the roots. Null only when no font can be opened at all (then
    // error() says why). The pointer stays valid as long as this object.
    [[nodiscard]] TTF_Font* get(std::string_view font_file, int pixel_size);
    // The rounded face, else DejaVu Sans.
    [[nodiscard]] TTF_Font* fallback(int pixel_size);
    // The face `face` (set up for its direction and script), else the fallback.
    [[nodiscard]] TTF_Font* face(Face face, int pixel_size);

    // The font that draws `text` and the text as it is to be handed to SDL_ttf with it.
    // `font_file` is the Latin font asked for (empty: the rounded face); `language` the text's
    // two-letter code, when known.
    struct Shaped {
        TTF_Font* font = nullptr;
        std::string text;
    };
    [[nodiscard]] Shaped for_text(std::string_view font_file, int pixel_size, std::string_view text,
                                  std::string_view language = {});
    // True when the font has a glyph for every character of `text` (line breaks aside).
    [[nodiscard]] static bool covers(TTF_Font* font, std::string_view text);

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
    // The face's own font, null when it cannot be opened.
    TTF_Font* own_face(Face face, int pixel_size);
    // A font for `text` in place of `face`'s own (`own`, null when it cannot be opened): the
    // system's font for the script's language when it draws all of `text`, else `own` or the
    // fallback. Warns once for the face.
    TTF_Font* stand_in(Face face, int pixel_size, std::string_view text, TTF_Font* own);
    // Takes the fallback's lookup once it is done.
    void settle();

    const AssetRoots& roots_;
    std::filesystem::path faces_;
    bool ttf_ready_ = false;
    std::future<std::pair<std::optional<std::filesystem::path>, std::string>> lookup_;
    std::filesystem::path fallback_file_;
    std::string error_;
    std::map<std::pair<std::filesystem::path, int>, FontPtr> fonts_;
    // Font names as found under the roots; an empty path means the fallback.
    std::map<std::string, std::filesystem::path, std::less<>> files_;
    std::set<std::string, std::less<>> unopenable_;
    // Per face: the system font that stands in for it (empty: none), once looked up, and that
    // font opened at each pixel size, apart from the fonts above since it is set up for the
    // face's direction.
    std::map<Face, std::filesystem::path> stand_in_files_;
    std::map<std::pair<Face, int>, FontPtr> stand_in_fonts_;
    std::set<Face> warned_faces_;
};

}  // namespace engine::sdl

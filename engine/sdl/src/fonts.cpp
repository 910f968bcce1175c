/*
 * Picks and opens the SDL_ttf font that draws a text at a pixel size. for_text() chooses a face by
 * the text's script: rounded text goes through a named asset font or the fallback, another script
 * through its own face and, where that lacks a glyph, through a system font from fontconfig.
 * Opened fonts stay in maps keyed by size, which own them; callers get bare pointers, null when
 * nothing can be opened. The constructor starts the search for the fallback font on another
 * thread, and settle() must collect its result before the fallback path or the error is read.
 */
#include "engine/sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/log.h"

namespace engine::sdl {

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";
// Used only in log messages, to name what draws instead when there is a folder of faces.
constexpr const char* kFallbackName = "the rounded face";

// What fontconfig is asked for when a script's face cannot draw a text.
const char* language_pattern(Face face) {
    switch (face) {
        case Face::arabic:
            return "sans-serif:lang=ar";
        case Face::cjk_jp:
            return "sans-serif:lang=ja";
        case Face::cjk_kr:
            return "sans-serif:lang=ko";
        case Face::cjk_sc:
            return "sans-serif:lang=zh-cn";
        case Face::rounded:
            break;
    }
    return "sans-serif";
}

// Right to left, the font shapes joined Arabic letters in their order.
void set_up_for(Face face, TTF_Font* font) {
    // Direction and script are state of the opened font, so this has to run once for each font
    // opened, before it shapes text.
    if (right_to_left(face)) {
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, "Arab");
    }
}

// The first character of `text` (line breaks aside) that `font` has no glyph for.
std::optional<char32_t> first_missing(TTF_Font* font, std::string_view text) {
    // Broken UTF-8 is read as U+FFFD, so such a text counts as lacking a glyph unless the font has
    // that one.
    std::size_t at = 0;
    while (const auto c = next_code_point(text, at)) {
        if (*c != '\n' && TTF_GlyphIsProvided32(font, *c) == 0) {
            return c;
        }
    }
    return std::nullopt;
}

struct FcDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcConfig* p) const { FcConfigDestroy(p); }
};

}  // namespace

// Gives fontconfig's closest match, which may belong to another family when the one asked for is
// not installed. Uses no state of the object, so the constructor can run it on another thread.
std::optional<std::filesystem::path> SdlFonts::find_system_font(std::string_view family,
                                                                std::string& error) {
    // A private configuration, so that nothing stays cached in fontconfig's global one.
    std::unique_ptr<FcConfig, FcDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        error = "fontconfig could not load its configuration";
        return std::nullopt;
    }
    const std::string name(family);
    std::unique_ptr<FcPattern, FcDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (!pattern) {
        error = "fontconfig could not parse the font name \"" + name + "\"";
        return std::nullopt;
    }
    // FcFontMatch expects both substitutions to have been made on the pattern first.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, FcDeleter> match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        error = "fontconfig knows no font for \"" + name + "\"";
        return std::nullopt;
    }
    // `file` points into memory owned by `match`, so the path is copied out before the pattern is
    // destroyed.
    std::filesystem::path path(reinterpret_cast<const char*>(file));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "fontconfig names \"" + path.string() + "\", which is not a file";
        return std::nullopt;
    }
    return path;
}

SdlFonts::SdlFonts(const AssetRoots& roots, std::filesystem::path faces)
    : roots_(roots), faces_(std::move(faces)) {
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
        warn("%s", error_.c_str());
        return;
    }
    // From here on the destructor owes a TTF_Quit. After a failed start this stays false, and the
    // font getters return null without touching SDL_ttf.
    ttf_ready_ = true;
    lookup_ = std::async(std::launch::async, [] {
        std::string why;
        auto file = find_system_font(kFallbackFamily, why);
        return std::make_pair(std::move(file), std::move(why));
    });
}

// Waits for the search the first time. Taking the result leaves the future invalid, so later calls
// return at once and the warning comes once. If SDL_ttf did not start, no search was begun and the
// earlier error stays.
void SdlFonts::settle() {
    if (!lookup_.valid()) {
        return;
    }
    auto [file, why] = lookup_.get();
    if (file) {
        fallback_file_ = std::move(*file);
    } else {
        error_ = "no fallback font (" + why +
                 "); labels cannot be drawn. Install it with: apt-get install fonts-dejavu-core";
        warn("%s", error_.c_str());
    }
}

const std::filesystem::path& SdlFonts::fallback_file() {
    settle();
    return fallback_file_;
}

const std::string& SdlFonts::error() {
    settle();
    return error_;
}

// The fonts must be closed while SDL_ttf is still running; left to the members' own destruction,
// they would be closed after TTF_Quit.
SdlFonts::~SdlFonts() {
    fonts_.clear();
    stand_in_fonts_.clear();
    if (ttf_ready_) {
        TTF_Quit();
    }
}

TTF_Font* SdlFonts::open(const std::filesystem::path& file, int pixel_size) {
    // The clamped size is the key, so requests for 0 and 1 share one font.
    auto key = std::make_pair(file, std::clamp(pixel_size, 1, kMaxPixelSize));
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    FontPtr font(TTF_OpenFont(file.c_str(), key.second));
    TTF_Font* raw = font.get();
    // A font that fails to open is remembered as null, so the file is not read again.
    fonts_.emplace(std::move(key), std::move(font));
    return raw;
}

TTF_Font* SdlFonts::fallback(int pixel_size) {
    if (!ttf_ready_) {
        return nullptr;
    }
    if (!faces_.empty()) {
        if (TTF_Font* rounded = open(faces_ / face_file(Face::rounded), pixel_size)) {
            return rounded;
        }
    }
    // Reached only when the rounded face is absent or fails to open, so with that face in place
    // nobody waits for fontconfig.
    settle();
    if (fallback_file_.empty()) {
        return nullptr;
    }
    return open(fallback_file_, pixel_size);
}

TTF_Font* SdlFonts::own_face(Face face, int pixel_size) {
    if (!ttf_ready_ || faces_.empty()) {
        return nullptr;
    }
    const std::filesystem::path file = faces_ / face_file(face);
    // Must be asked before open(), which adds the key even on failure, and with the same clamping:
    // size 0 is stored under 1, and looking for 0 would make the font seem new at each call.
    const bool fresh = !fonts_.contains({file, std::clamp(pixel_size, 1, kMaxPixelSize)});
    TTF_Font* font = open(file, pixel_size);
    if (font && fresh) {
        set_up_for(face, font);
    }
    return font;
}

TTF_Font* SdlFonts::face(Face face, int pixel_size) {
    if (face == Face::rounded) {
        return fallback(pixel_size);
    }
    // Checks only that the face opens, not that it covers a text; for_text() does that.
    TTF_Font* font = own_face(face, pixel_size);
    return font ? font : fallback(pixel_size);
}

// `own` is the script's own face, null if it did not open, otherwise lacking a glyph of `text`.
// Tries an installed font for the script and says once per face what became of it.
TTF_Font* SdlFonts::stand_in(Face face, int pixel_size, std::string_view text, TTF_Font* own) {
    if (!ttf_ready_) {
        return nullptr;
    }
    auto file = stand_in_files_.find(face);
    if (file == stand_in_files_.end()) {
        std::string lookup_error;
        auto found = find_system_font(language_pattern(face), lookup_error);
        // A failed search is kept as an empty path, so the slow fontconfig lookup runs once per
        // face.
        file = stand_in_files_.emplace(face, found.value_or(std::filesystem::path())).first;
    }
    TTF_Font* font = nullptr;
    if (!file->second.empty()) {
        // Keyed by face rather than file: if two scripts resolve to the same file, each gets its
        // own font, and a right-to-left setting does not leak into the other.
        const auto key = std::make_pair(face, std::clamp(pixel_size, 1, kMaxPixelSize));
        auto it = stand_in_fonts_.find(key);
        if (it == stand_in_fonts_.end()) {
            FontPtr opened(TTF_OpenFont(file->second.c_str(), key.second));
            if (opened) {
                set_up_for(face, opened.get());
            }
            it = stand_in_fonts_.emplace(key, std::move(opened)).first;
        }
        // Checked for each text, as one font may cover this text and not the next.
        font = covers(it->second.get(), text) ? it->second.get() : nullptr;
    }
    // The message describes the first text that got here; later texts of the same face may end
    // differently without a word.
    if (warned_faces_.insert(face).second) {
        std::string why = faces_.empty() ? "is not there (no folder of faces)" : "cannot be opened";
        if (const auto missing = own ? first_missing(own, text) : std::nullopt) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*missing));
            why = std::string("has no glyph for ") + code;
        }
        const std::string instead =
            font ? "its texts are drawn in " + file->second.string() + " instead"
                 : "no installed font draws them either, so they show as empty boxes";
        warn("the face %s %s; %s", face_file(face), why.c_str(), instead.c_str());
    }
    // A font that covers the whole text wins, then the own face with gaps, then the fallback.
    return font ? font : own ? own : fallback(pixel_size);
}

SdlFonts::Shaped SdlFonts::for_text(std::string_view font_file, int pixel_size,
                                    std::string_view text, std::string_view language) {
    // For scripts other than the rounded face's, `font_file` is ignored. The text returned is in
    // the order the chosen face is shaped in, so draw that one and not the argument.
    const Face chosen = face_for_text(text, language);
    if (chosen != Face::rounded) {
        TTF_Font* font = own_face(chosen, pixel_size);
        if (!covers(font, text)) {
            font = stand_in(chosen, pixel_size, text, font);
        }
        return {font, in_shaping_order(text, chosen)};
    }
    return {font_file.empty() ? fallback(pixel_size) : get(font_file, pixel_size),
            std::string(text)};
}

bool SdlFonts::covers(TTF_Font* font, std::string_view text) {
    // A null font covers nothing, while an empty text is covered by any open font.
    return font && !first_missing(font, text);
}

TTF_Font* SdlFonts::get(std::string_view font_file, int pixel_size) {
    if (!ttf_ready_) {
        return nullptr;
    }
    // Labels ask every frame: look the name up under the roots once.
    auto it = files_.find(font_file);
    if (it == files_.end()) {
        auto file = roots_.find(font_file);
        if (!file) {
            log_tagged(LogLevel::info, "sdl", "font \"%.*s\" is not among the assets; using %s",
                       static_cast<int>(font_file.size()), font_file.data(),
                       faces_.empty() ? kFallbackFamily : kFallbackName);
        }
        // A name that is not found is stored as an empty path, so the message above appears once
        // per name.
        it = files_.emplace(std::string(font_file), file.value_or(std::filesystem::path())).first;
    }
    if (it->second.empty()) {
        return fallback(pixel_size);
    }
    if (TTF_Font* font = open(it->second, pixel_size)) {
        return font;
    }
    // open() remembers failures per size, so a bad file is tried again at each new size, but the
    // warning is given once per name.
    if (unopenable_.insert(std::string(font_file)).second) {
        warn("font \"%.*s\" could not be opened (%s); using %s instead",
             static_cast<int>(font_file.size()), font_file.data(), TTF_GetError(),
             faces_.empty() ? kFallbackFamily : kFallbackName);
    }
    return fallback(pixel_size);
}

}  // namespace engine::sdl

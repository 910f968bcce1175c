// Which face draws a text. SDL_ttf draws a text in one font and cannot fall back to another for
// a character it lacks, so each text is given the face of its script as a whole: Arabic, then
// Hangul, then Kana, then Han (whose regional face follows the text's language: Japanese,
// Korean, else Chinese), else the rounded Latin and Cyrillic face. Every face also has the
// ASCII characters, so digits and plain punctuation inside a text are drawn in its own face.
// fonts/cut_fonts.py cuts the faces with the same rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

enum class Face { rounded, arabic, cjk_jp, cjk_kr, cjk_sc };

// `language` is the text's two-letter code, or empty when it is not known.
[[nodiscard]] Face face_for_text(std::string_view utf8, std::string_view language = {});
// The face's file name in the fonts folder ("rounded.ttf").
[[nodiscard]] const char* face_file(Face face);
[[nodiscard]] bool right_to_left(Face face);

// The text as SDL_ttf is to shape it in `face`. Right to left, the whole text is shaped as one
// right-to-left run, so numbers (which read left to right inside it) are turned round first
// and come out the right way.
[[nodiscard]] std::string in_shaping_order(std::string_view utf8, Face face);

// The next code point of `utf8` from `at`, which moves past it; nullopt at the end. A broken
// sequence gives U+FFFD and moves one byte.
[[nodiscard]] std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& at);

}  // namespace engine::sdl

/*
 * Chooses a font face for UTF-8 text from the Unicode ranges its characters fall in, and reorders
 * digits for the right-to-left face. next_code_point is the decoder behind both jobs:
 * face_for_text and in_shaping_order step through their strings with it. The chosen Face then
 * leads to a file name through face_file and decides whether in_shaping_order changes anything. No
 * state is kept between calls.
 */
#include "engine/sdl/script_faces.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine::sdl {
namespace {

using Ranges = std::initializer_list<std::pair<char32_t, char32_t>>;

bool in(char32_t c, Ranges ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const auto& r) { return c >= r.first && c <= r.second; });
}

constexpr Ranges kArabic = {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
constexpr Ranges kHangul = {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7AF}};
constexpr Ranges kKana = {{0x3040, 0x30FF}, {0x31F0, 0x31FF}};
constexpr Ranges kHan = {{0x3000, 0x303F}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFEF}};

bool is_digit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

}  // namespace

// Moves `at` past what was read and returns nullopt only at the end. A malformed or cut-off
// sequence yields U+FFFD and advances by one byte, so a loop over this function ends on any input.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& at) {
    if (at >= s.size()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || at + length > s.size()) {
        ++at;
        return U'\uFFFD';
    }
    // The shift strips the length marker from the lead byte, leaving 5, 4 or 3 bits for 2, 3 or 4
    // bytes. For D9 A1 that is 0x19, then 0x19 << 6 | 0x21 = 0x661.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return c;
}

Face face_for_text(std::string_view utf8, std::string_view language) {
    bool hangul = false;
    bool kana = false;
    bool han = false;
    std::size_t at = 0;
    while (const auto c = next_code_point(utf8, at)) {
        // A single Arabic character settles the choice, whatever else the text holds.
        if (in(*c, kArabic)) {
            return Face::arabic;
        }
        hangul = hangul || in(*c, kHangul);
        kana = kana || in(*c, kKana);
        han = han || in(*c, kHan);
    }
    // Korean and Japanese text can also contain Han characters, so their own scripts are tested
    // first. Han alone does not tell the languages apart, and only then does `language` count.
    if (hangul) {
        return Face::cjk_kr;
    }
    if (kana) {
        return Face::cjk_jp;
    }
    if (han) {
        return language == "ja" ? Face::cjk_jp : language == "ko" ? Face::cjk_kr : Face::cjk_sc;
    }
    return Face::rounded;
}

const char* face_file(Face face) {
    // Indexed by the enumerator's value, so the names must stay in the order of Face.
    static constexpr std::array<const char*, 5> kFiles = {"rounded.ttf", "arabic.otf", "cjk-jp.otf",
                                                          "cjk-kr.otf", "cjk-sc.otf"};
    return kFiles[static_cast<std::size_t>(face)];
}

bool right_to_left(Face face) {
    return face == Face::arabic;
}

std::string in_shaping_order(std::string_view utf8, Face face) {
    std::string out(utf8);
    if (!right_to_left(face)) {
        return out;
    }
    // Reverse each run of digits code point by code point (Arabic-Indic digits are two bytes).
    std::size_t at = 0;
    // Each pass handles one digit run or one other character. "a12" becomes "a21": the run is
    // replaced by the same bytes in another order, so the length holds and `end` stays valid after
    // the replacement.
    while (at < out.size()) {
        std::size_t start = at;
        std::size_t end = at;
        std::size_t probe = at;
        while (const auto c = next_code_point(out, probe)) {
            if (!is_digit(*c)) {
                break;
            }
            // `probe` also moves past the character that ends the run, so `end` records only the
            // position after the last digit.
            end = probe;
        }
        if (end == start) {
            std::size_t skip = at;
            (void)next_code_point(out, skip);
            at = skip;
            continue;
        }
        std::string run;
        std::size_t from = end;
        while (from > start) {
            std::size_t back = from - 1;
            // Stepping back over continuation bytes finds where the character starts, so
            // multi-byte digits are moved whole.
            while (back > start && (static_cast<unsigned char>(out[back]) & 0xC0) == 0x80) {
                --back;
            }
            run += out.substr(back, from - back);
            from = back;
        }
        out.replace(start, end - start, run);
        at = end;
    }
    return out;
}

}  // namespace engine::sdl

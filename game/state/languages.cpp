/*
 * Holds the language table and the lookups over it. in_force() takes the stored choice when it
 * names a row, and otherwise falls to for_device(), which tries the device's code and ends at
 * English. The pointers and references handed out lead into one constant array, so they stay valid
 * for the whole run.
 */
#include "game/state/languages.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/formats/words.h"

namespace languages {
namespace {

// The popup's three columns, filled row by row; its last row holds two buttons. Italian and
// Portuguese have no title of a device's own: there the main menu shows English's until one of
// them is chosen.
constexpr std::array<Language, 11> kLanguages{{
    {"ar", 1, "arabic", {180, 740}, 1, true},
    {"zh", 2, "cjk-sc", {380, 740}, 2, false},
    {"en", 3, "rounded", {580, 740}, 3, false},
    {"fr", 4, "rounded", {180, 570}, 4, false},
    {"de", 5, "rounded", {380, 570}, 5, false},
    {"it", 6, "rounded", {580, 570}, 3, false},
    {"pt", 7, "rounded", {180, 400}, 3, false},
    {"ja", 8, "cjk-jp", {380, 400}, 8, false},
    {"ko", 9, "cjk-kr", {580, 400}, 9, false},
    {"ru", 10, "rounded", {180, 235}, 10, false},
    {"es", 11, "rounded", {380, 235}, 11, false},
}};

constexpr std::string_view kEnglish = "en";

}  // namespace

std::span<const Language> all() {
    return kLanguages;
}

const Language* by_stored(int stored) {
    // Stored numbers run from 1 to 11, so 0 matches no row and gives nullptr, which in_force()
    // reads as nothing chosen.
    const auto it = std::find_if(kLanguages.begin(), kLanguages.end(),
                                 [stored](const Language& row) { return row.stored == stored; });
    return it == kLanguages.end() ? nullptr : &*it;
}

const Language* by_code(std::string_view code) {
    const auto it = std::find_if(kLanguages.begin(), kLanguages.end(),
                                 [code](const Language& row) { return row.code == code; });
    return it == kLanguages.end() ? nullptr : &*it;
}

const Language& for_device(std::string_view device_code) {
    const Language* spoken = by_code(device_code);
    // The dereference relies on the table having an "en" row. Codes are compared whole: "fr" finds
    // French, but "fr-FR" would give English.
    return spoken != nullptr ? *spoken : *by_code(kEnglish);
}

const Language& in_force(int stored_choice, std::string_view device_code) {
    const Language* chosen = by_stored(stored_choice);
    // Stored 6 gives Italian on any device; stored 0 gives Japanese on a "ja" device and English
    // on an "sv" one.
    return chosen != nullptr ? *chosen : for_device(device_code);
}

void put_in_force(const Language& language) {
    engine::Engine::get().words().set_language(std::string(language.code));
}

std::string button_image(const Language& language) {
    return "Language_" + std::to_string(language.stored) + "_moonpetal.png";
}

std::string title_image(int number) {
    return "Language_title_" + std::to_string(number) + "_moonpetal.png";
}

}  // namespace languages

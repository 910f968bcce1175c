// The game's languages, one row each: the code its words and drawings go by, the number the
// language popup stores for it (which also numbers its pictures), the face of its script and
// the way that runs, its place in the popup and the main menu's title on a device in it. The
// popup, the main menu and the hosts all read this table; the game tells the engine's words
// which language is in force, and the hosts read it there.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace languages {

struct Language {
    // Two letters: lang/<code>.txt, and the lang= of its popup button's drawing.
    std::string_view code;
    // The "set_language" value the popup stores when it is chosen; its button is
    // "Language_<stored>_moonpetal.png" and the main menu's title then
    // "Language_title_<stored>_...".
    int stored;
    // The cut face (game_fonts/<face>.*) that draws its script.
    std::string_view face;
    // Where its button stands in the popup (design points).
    engine::Vec2 popup_spot;
    // The number of the main menu's title while nothing is chosen on a device in this language.
    int device_title;
    // Its script runs from right to left: a question for a grown-up is laid out mirrored.
    bool right_to_left;
};

// Every language, in the popup's order (its buttons carry their index as tag).
[[nodiscard]] std::span<const Language> all();

// The row `stored` names, else nullptr.
[[nodiscard]] const Language* by_stored(int stored);
// The row of `code`, else nullptr.
[[nodiscard]] const Language* by_code(std::string_view code);

// The device's language when the game has it, else English.
[[nodiscard]] const Language& for_device(std::string_view device_code);
// The language in force: the stored choice when it names a row, else for_device().
[[nodiscard]] const Language& in_force(int stored_choice, std::string_view device_code);

// Tells the running engine's words that `language` is in force.
void put_in_force(const Language& language);

// The popup's button of `language`.
[[nodiscard]] std::string button_image(const Language& language);
// The main menu's title numbered `number` (a row's stored number or device title).
[[nodiscard]] std::string title_image(int number);

}  // namespace languages

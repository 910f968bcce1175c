// What the desktop and browser hosts write for a grown-up, in the language of the game: the
// word tables of engine/formats/words.h (lang/fr.txt), a line per key:
//
//     KEY = TEXT            {name} marks in TEXT are filled in by the host
//     numbers = 23 twenty-three|37 thirty-seven|...   numbers the gate may ask in words
//
// A key a table lacks is taken from the English table, so a table being translated still
// shows every text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/formats/words.h"
#include "engine/services.h"

namespace desktop {

// The language the host writes in: the one the running game has put in force in its engine's
// words (game/state/languages.h), asked afresh at each call; English while no engine runs.
[[nodiscard]] std::string game_language();

class HostWords {
  public:
    // Reads lang/<language>.txt over lang/en.txt. A line that is not KEY = TEXT, and numbers
    // that are not NUMBER WORDS|..., are left out with a message in `warnings`; nullopt (with a
    // message) when neither table can be read.
    [[nodiscard]] static std::optional<HostWords> load(const engine::AssetRoots& roots,
                                                       std::string_view language,
                                                       std::vector<std::string>& warnings);
    // The text of `key` with its {name} marks filled in; the key itself when no table has it.
    [[nodiscard]] std::string get(
        std::string_view key,
        const std::vector<std::pair<std::string_view, std::string>>& fills = {}) const;
    // The gate's numbers in words, with their values.
    [[nodiscard]] const std::vector<std::pair<int, std::string>>& numbers() const {
        return numbers_;
    }
    [[nodiscard]] const std::string& language() const { return language_; }

  private:
    std::string language_;
    engine::WordTable texts_;
    std::vector<std::pair<int, std::string>> numbers_;
};

}  // namespace desktop

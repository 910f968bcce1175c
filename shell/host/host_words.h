// What the desktop and browser hosts write for a grown-up, in the language of the game: the
// word tables of engine/formats/words.h (lang/fr.txt), a line per key:
//
//     KEY = TEXT            {name} marks in TEXT are filled in by the host
//     numbers = 23 twenty-three|37 thirty-seven|...   numbers the gate may ask in words
//
// A key a table lacks is taken from the English table, so a table being translated still
// shows every text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/formats/words.h"
#include "engine/services.h"

namespace desktop {

// The two-letter codes of the game's languages, in the language popup's order: the stored
// choice k (1 to 11) is kLanguages[k - 1].
inline constexpr std::string_view kLanguages[] = {"ar", "zh", "en", "fr", "de", "it",
                                                  "pt", "ja", "ko", "ru", "es"};

// The language the host writes in: the stored choice when it is one of the eleven, else the
// device's language when the game has it, else English.
[[nodiscard]] std::string host_language(int stored_choice, std::string_view device_language);
// host_language() of the game's stored choice and the device, asked afresh at each call; both
// must outlive the function.
[[nodiscard]] std::function<std::string()> game_language(const engine::Store& store,
                                                         const engine::Device& device);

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

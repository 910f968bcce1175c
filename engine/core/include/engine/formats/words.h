// The words the game writes for a grown-up, in the game's language: one table per language
// under lang/ in the asset roots (lang/fr.txt), a line per key, KEY = TEXT, read as
// text_lines.h says; blank lines and lines starting with '#' are left out, and so is a bad
// line alone (with a warning naming it). A catalogue label written @KEY, and a label the game
// makes from text(KEY), show the text of KEY in the game's language, else in English, else
// the key itself, so a table being translated still shows every word.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/formats/text_lines.h"

namespace engine {

using WordTable = std::map<std::string, std::string, std::less<>>;

// Adds the keys and texts of every good line of one table's text to `out`; each line that is
// not KEY = TEXT is left out and noted in `bad`.
void parse_words(std::string_view text, WordTable& out, BadLines& bad);

// The most characters (code points) a table's text keeps. No screen has room for more, and a
// label is laid out, measured and drawn for each of its characters, so a stray long line
// would cost every frame that shows it.
inline constexpr std::size_t kMaxTextChars = 500;

// Cuts each text of `table` that is longer than kMaxTextChars there, with one warning naming
// the table's file (`file`, "lang/fr.txt") and the key.
void cut_long_texts(WordTable& table, std::string_view file);

class Words {
  public:
    explicit Words(const AssetRoots& roots) : roots_(roots) {}

    // The two-letter code of the language in force, which the game tells whenever it changes;
    // English until told.
    void set_language(std::string language) { language_ = std::move(language); }
    [[nodiscard]] const std::string& language() const { return language_; }

    [[nodiscard]] std::string text(std::string_view key);

  private:
    // The table of `language`, read once; empty when it is missing, without its bad lines
    // (each warned about once) when it has some.
    const WordTable& table(const std::string& language);

    const AssetRoots& roots_;
    std::string language_ = "en";
    std::unordered_map<std::string, WordTable> tables_;
};

}  // namespace engine

/*
 * Builds the host's texts from the word tables and fills in their marks. load() lays the game's
 * language over English, key by key, and checks the gate's numbers on the way; get() then looks a
 * key up and replaces its marks. Problems in a table become warnings for the caller to log.
 */
#include "shell/host/host_words.h"

#include <algorithm>
#include <charconv>

#include "engine/engine.h"

namespace desktop {
namespace {

using engine::trim_blanks;

// Entries "N WORDS" separated by '|'; false on an entry without a number.
bool parse_numbers(std::string_view text, std::vector<std::pair<int, std::string>>& out) {
    // "23 twenty-three|37 thirty-seven" is cut at index 15 and gives (23, "twenty-three"), then
    // (37, "thirty-seven"). A bar at the very end is accepted, while an empty entry between two
    // bars fails. On failure `out` may already hold the entries before the bad one.
    while (!text.empty()) {
        // Without a further bar find() gives npos, and min() turns that into the end of the text.
        const std::size_t bar = std::min(text.find('|'), text.size());
        const std::string_view entry = trim_blanks(text.substr(0, bar));
        int value = 0;
        const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        const std::string_view words = trim_blanks(entry.substr(end - entry.data()));
        if (ec != std::errc{} || words.empty()) {
            return false;
        }
        out.emplace_back(value, std::string(words));
        text = bar < text.size() ? text.substr(bar + 1) : std::string_view{};
    }
    return true;
}

}  // namespace

std::string game_language() {
    engine::Engine* engine = engine::Engine::current();
    return engine != nullptr ? engine->words().language() : "en";
}

std::optional<HostWords> HostWords::load(const engine::AssetRoots& roots, std::string_view language,
                                         std::vector<std::string>& warnings) {
    HostWords words;
    words.language_ = std::string(language);
    // English goes first, so the language's own entries overwrite it in the loop below.
    std::vector<std::string_view> tables{"en"};
    if (language != "en") {
        tables.push_back(language);
    }
    bool found = false;
    for (const std::string_view table : tables) {
        const std::string name = "lang/" + std::string(table) + ".txt";
        const auto path = roots.find(name);
        const auto text = path ? engine::read_file(*path, 64 * 1024) : std::nullopt;
        if (!text) {
            continue;
        }
        found = true;
        engine::WordTable texts;
        engine::BadLines bad;
        engine::parse_words(*text, texts, bad);
        engine::cut_long_texts(texts, name);
        for (std::string& message : bad.messages(name, "; left out")) {
            warnings.push_back(std::move(message));
        }
        // Numbers the gate cannot read are left out like a bad line, so English's stand in.
        if (const auto it = texts.find("numbers"); it != texts.end()) {
            // Parsed into a list of its own, so a half-read one never replaces the numbers already
            // taken from English.
            std::vector<std::pair<int, std::string>> numbers;
            if (parse_numbers(it->second, numbers)) {
                words.numbers_ = std::move(numbers);
            } else {
                warnings.push_back(name + ": numbers needs NUMBER WORDS|...; left out");
                // Erased before the merge below, which would otherwise put the bad text over
                // English's entry.
                texts.erase(it);
            }
        }
        for (auto& [key, text_of_key] : texts) {
            words.texts_.insert_or_assign(key, std::move(text_of_key));
        }
    }
    // One readable table is enough. If that is English's alone, language() still gives the
    // language asked for.
    if (!found) {
        warnings.push_back("no table lang/" + std::string(language) + ".txt nor lang/en.txt");
        return std::nullopt;
    }
    return words;
}

std::string HostWords::get(
    std::string_view key,
    const std::vector<std::pair<std::string_view, std::string>>& fills) const {
    const auto it = texts_.find(key);
    std::string text = it == texts_.end() ? std::string(key) : it->second;
    for (const auto& [name, value] : fills) {
        const std::string mark = "{" + std::string(name) + "}";
        // The search goes on behind the inserted value, so a value that contains its own mark
        // cannot loop forever. "{a} x {b}" with a = 7 and b = 8 becomes "7 x 8".
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

}  // namespace desktop

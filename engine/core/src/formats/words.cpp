/*
 * Looks up the game's texts by key and language. Words::text asks for the table of the current
 * language and then the English one; a table is read from its file on first use, parsed, cut to
 * the permitted text length and kept. Bad lines and overlong texts are logged and do not stop the
 * rest from loading.
 */
#include "engine/formats/words.h"

#include "engine/log.h"

namespace engine {

namespace {

// A table larger than this is not one of ours.
constexpr std::size_t kMaxTableBytes = 64 * 1024;

}  // namespace

void parse_words(std::string_view text, WordTable& out, BadLines& bad) {
    for_each_line(text, [&](std::size_t number, std::string_view line) {
        if (line.empty() || line.front() == '#') {
            return;
        }
        const std::size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos
                                         ? std::string_view{}
                                         : trim_blanks(line.substr(0, equals));
        // Covers both a line without '=' and one with nothing before it.
        if (key.empty()) {
            bad.add(number, "not KEY = TEXT");
            return;
        }
        // Only the first '=' divides, so a text may contain more of them. When a key occurs twice,
        // the later line wins.
        out.insert_or_assign(std::string(key), std::string(trim_blanks(line.substr(equals + 1))));
    });
}

void cut_long_texts(WordTable& table, std::string_view file) {
    for (auto& [key, text] : table) {
        // Up to the first byte of the character after the last one kept, if there is one.
        std::size_t chars = 0;
        std::size_t at = 0;
        for (; at < text.size(); ++at) {
            // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Skipping them
            // counts characters and never cuts inside one.
            if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
                continue;  // inside a character
            }
            if (chars == kMaxTextChars) {
                break;
            }
            ++chars;
        }
        // The end was reached without exceeding the limit, so nothing is cut.
        if (at == text.size()) {
            continue;
        }
        text.resize(at);
        warn_once("words:" + std::string(file) + ":" + key,
                  "%.*s: the text of '%s' is longer than %zu characters; it is cut there",
                  static_cast<int>(file.size()), file.data(), key.c_str(), kMaxTextChars);
    }
}

// A table is kept even when its file is missing or its name is not accepted. It is then empty, and
// the file is not looked for again.
const WordTable& Words::table(const std::string& language) {
    if (const auto it = tables_.find(language); it != tables_.end()) {
        return it->second;
    }
    WordTable table;
    const std::string name = "lang/" + language + ".txt";
    const auto path = AssetRoots::is_safe_name(name) ? roots_.find(name) : std::nullopt;
    const auto text = path ? read_file(*path, kMaxTableBytes) : std::nullopt;
    BadLines bad;
    if (text) {
        parse_words(*text, table, bad);
    }
    for (const std::string& message : bad.messages(name, "; left out")) {
        warn("%s", message.c_str());
    }
    cut_long_texts(table, name);
    return tables_.emplace(language, std::move(table)).first->second;
}

std::string Words::text(std::string_view key) {
    for (const std::string& language : {this->language(), std::string("en")}) {
        const WordTable& words = table(language);
        if (const auto it = words.find(key); it != words.end()) {
            return it->second;
        }
    }
    // A key found in neither table is shown as it is.
    return std::string(key);
}

}  // namespace engine

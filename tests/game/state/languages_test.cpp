// The table of languages against the files each row names, and the choice of the language in
// force.
#include "game/state/languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/formats/catalogue.h"
#include "engine/formats/words.h"

namespace {

engine::AssetCatalogue game_catalogue() {
    engine::AssetCatalogue catalogue;
    std::vector<std::string> errors;
    engine::load_catalogue_dir(QUILLORA_ASSETS_DIR "/catalogue", catalogue, errors);
    EXPECT_TRUE(errors.empty());
    return catalogue;
}

std::optional<std::string> art_value(const engine::CatalogueEntry& entry, std::string_view key) {
    if (entry.look.art) {
        for (const auto& [name, value] : entry.look.art->values) {
            if (name == key) {
                return value;
            }
        }
    }
    return std::nullopt;
}

// The code points of UTF-8 text.
std::set<char32_t> code_points(std::string_view text) {
    std::set<char32_t> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && at + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        }
        out.insert(c);
        at += length;
    }
    return out;
}

// Every text written in `row`'s language: its button's name and its word table.
std::string written_in(const languages::Language& row, const engine::AssetCatalogue& catalogue) {
    std::string written;
    if (const engine::CatalogueEntry* button = catalogue.find(languages::button_image(row))) {
        written = button->look.label;
    }
    const engine::AssetRoots roots({QUILLORA_ASSETS_DIR});
    const auto path = roots.find("lang/" + std::string(row.code) + ".txt");
    engine::WordTable table;
    engine::BadLines bad;
    engine::parse_words(path ? engine::read_file(*path).value_or("") : "", table, bad);
    for (const auto& [key, text] : table) {
        written += text;
    }
    return written;
}

bool in_a_right_to_left_script(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

TEST(LanguageTable, EachRowNamesItsOwnPicturesAndWordTable) {
    const engine::AssetCatalogue catalogue = game_catalogue();
    const engine::AssetRoots roots({QUILLORA_ASSETS_DIR});
    std::set<std::string_view> codes;
    std::set<int> stored;
    for (const languages::Language& row : languages::all()) {
        SCOPED_TRACE(std::string(row.code));
        EXPECT_TRUE(codes.insert(row.code).second);
        EXPECT_TRUE(stored.insert(row.stored).second);
        // Its button is drawn as its own language, which marks it while in force.
        const engine::CatalogueEntry* button = catalogue.find(languages::button_image(row));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(art_value(*button, "lang"), std::string(row.code));
        EXPECT_NE(catalogue.find(languages::title_image(row.stored)), nullptr);
        EXPECT_NE(catalogue.find(languages::title_image(row.device_title)), nullptr);
        EXPECT_TRUE(roots.find("lang/" + std::string(row.code) + ".txt"));
        // A stored choice is never 0: that is what the store gives for a key never written.
        EXPECT_NE(row.stored, 0);
        // Its words run the way it says.
        const std::set<char32_t> letters = code_points(written_in(row, catalogue));
        EXPECT_EQ(std::any_of(letters.begin(), letters.end(), in_a_right_to_left_script),
                  row.right_to_left);
    }
    EXPECT_NE(languages::by_code("en"), nullptr);
}

// The game's fonts are cut to the characters it writes, each face to its script's
// (characters.txt lists them, a face a line); the face a row names must hold every character
// of its language's words and of its button.
TEST(LanguageTable, EachRowsFaceDrawsItsWordsAndItsName) {
    std::ifstream listing(std::filesystem::path(QUILLORA_FONTS_DIR) / "characters.txt");
    if (!listing) {
        GTEST_SKIP() << "the fonts were not cut in this build";
    }
    std::map<std::string, std::set<char32_t>, std::less<>> faces;
    for (std::string line; std::getline(listing, line);) {
        const std::size_t colon = line.find(": ");
        const std::size_t blank = line.find(' ');
        if (colon != std::string::npos && blank != std::string::npos) {
            faces[line.substr(0, blank)] = code_points(line.substr(colon + 2));
        }
    }
    const engine::AssetCatalogue catalogue = game_catalogue();
    for (const languages::Language& row : languages::all()) {
        SCOPED_TRACE(std::string(row.code));
        const auto face = faces.find(row.face);
        ASSERT_NE(face, faces.end()) << row.face;
        const std::string written = written_in(row, catalogue);
        ASSERT_FALSE(written.empty());
        for (const char32_t c : code_points(written)) {
            EXPECT_TRUE(face->second.contains(c))
                << row.face << " lacks U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

// The page's build reads the rows from the table's source, a row a line (web/CMakeLists.txt),
// before the program has loaded: what it reads must be the whole table.
TEST(LanguageTable, EachRowIsALineThePagesBuildReads) {
    std::ifstream source(QUILLORA_GAME_DIR "/state/languages.cpp");
    ASSERT_TRUE(source);
    const std::regex row(
        R"row(^ *\{"([a-z][a-z])", ([0-9]+), "([a-z-]+)", .*, (true|false)\},$)row");
    std::vector<std::string> read;
    for (std::string line; std::getline(source, line);) {
        if (std::smatch match; std::regex_search(line, match, row)) {
            read.push_back(match[1].str() + " " + match[2].str() + " " + match[3].str() + " " +
                           match[4].str());
        }
    }
    std::vector<std::string> table;
    for (const languages::Language& language : languages::all()) {
        table.push_back(std::string(language.code) + " " + std::to_string(language.stored) + " " +
                        std::string(language.face) + " " +
                        (language.right_to_left ? "true" : "false"));
    }
    EXPECT_EQ(read, table);
}

TEST(LanguageInForce, IsTheStoredChoiceElseTheDevicesLanguageElseEnglish) {
    struct Case {
        int stored;
        std::string_view device;
        std::string_view code;
    };
    const Case cases[] = {
        {8, "fr", "ja"},  {1, "en", "ar"},  {11, "de", "es"}, {0, "ko", "ko"},
        {12, "it", "it"}, {-1, "pt", "pt"}, {0, "sv", "en"},  {99, "", "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languages::in_force(c.stored, c.device).code, c.code)
            << c.stored << " " << c.device;
    }
}

}  // namespace

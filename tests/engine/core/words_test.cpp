// Word tables: the text of a key in the game's language, English in its place, and the
// catalogue labels @KEY that follow a change of language.
#include "engine/formats/words.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/formats/catalogue.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

class WordTables : public testing::Test {
  protected:
    WordTables() {
        write("en.txt", "# English\ntitle = Choose a language\nclose = Close\n");
        write("fr.txt", "title = Choisissez une langue\n");
        // A bad line is left out alone; an editor's byte-order mark and CRLF ends are read.
        write("ru.txt", "not a line\ntitle = Выберите язык\n= no key\n");
        write("de.txt",
              "\xEF\xBB\xBFtitle = Sprache w\xC3\xA4hlen\r\nclose = Schlie\xC3\x9F"
              "en\r\n");
        std::ofstream(dir_.path() / "outside.txt") << "title = Outside\n";
        words_.set_language("fr");
    }

    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_.path() / "lang" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    TempDir dir_;
    AssetRoots roots_{{dir_.path()}};
    Words words_{roots_};
};

TEST_F(WordTables, GiveTheGamesLanguageElseEnglishElseTheKey) {
    struct Case {
        std::string language;
        std::string key;
        std::string text;
    };
    const Case cases[] = {
        {"fr", "title", "Choisissez une langue"},
        {"fr", "close", "Close"},              // the French table lacks it
        {"ja", "title", "Choose a language"},  // no Japanese table
        {"ru", "title", "Выберите язык"},      // read past the bad line
        {"de", "title", "Sprache w\xC3\xA4hlen"},
        {"de", "close",
         "Schlie\xC3\x9F"
         "en"},
        {"../outside", "title", "Choose a language"},  // not a table's name
        {"fr", "nothing", "nothing"},
    };
    for (const Case& c : cases) {
        words_.set_language(c.language);
        EXPECT_EQ(words_.text(c.key), c.text) << c.language << " " << c.key;
    }
}

TEST_F(WordTables, ACatalogueLabelAtKeyFollowsTheLanguage) {
    AssetCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.parse("\"t.png\" 10x10 rect #ffffff @title\n", "c.txt", error)) << error;
    EXPECT_FALSE(catalogue.parse("\"bad.png\" 10x10 rect #ffffff @Title\n", "c.txt", error));
    EXPECT_EQ(error, "c.txt:1: label '@Title' is not @KEY (a-z, 0-9, _)");

    TextureCache textures(roots_, catalogue, &words_);
    const Texture& title = textures.get("t.png");
    EXPECT_EQ(title.look.label, "Choisissez une langue");
    EXPECT_EQ(title.look.label_language, "fr");
    words_.set_language("en");
    EXPECT_EQ(textures.get("t.png").look.label, "Choose a language");
    EXPECT_EQ(&textures.get("t.png"), &title);  // changed in place: sprites keep it

    TextureCache without_words(roots_, catalogue);
    EXPECT_EQ(without_words.get("t.png").look.label, "title");
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Tables with texts longer than a screen holds, in a folder made before the engine reads it.
struct LongTables {
    LongTables() {
        std::filesystem::create_directories(dir.path() / "lang");
        std::ofstream(dir.path() / "lang" / "en.txt")
            << "long = " << long_line << "\nfull = " << repeated("\xC3\xA9", kMaxTextChars)
            << "\ncyrillic = " << repeated("\xD1\x8F", 600) << "\n";
        std::ofstream(dir.path() / "lang" / "fr.txt") << "long = Choisissez " << long_line << "\n";
    }
    TempDir dir;
    const std::string long_line = repeated("Choose a language ", 3300);  // 59400 bytes
};

AssetCatalogue long_label_catalogue() {
    AssetCatalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.parse("\"t.png\" 10x10 rect #ffffff @long\n", "c.txt", error)) << error;
    return catalogue;
}

class LongTexts : protected LongTables, public EngineFixture {
  protected:
    LongTexts() : EngineFixture(AssetRoots({dir.path()}), long_label_catalogue()) {}
    [[nodiscard]] int warnings_about(const std::string& file, const std::string& key) {
        const std::string text = file + ": the text of '" + key + "' is longer than 500 characters";
        int count = 0;
        for (const std::string& warning : log().warnings()) {
            count += warning.starts_with(text) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LongTexts, AreCutAtTheCapOnWholeCharactersWithOneWarningNamingTableAndKey) {
    const std::string text = engine().words().text("long");
    EXPECT_EQ(text, long_line.substr(0, kMaxTextChars));
    EXPECT_EQ(engine().textures().get("t.png").look.label, text);
    EXPECT_EQ(engine().words().text("long"), text);
    EXPECT_EQ(warnings_about("lang/en.txt", "long"), 1);

    // 500 characters of two bytes each are kept whole; 600 are cut after the 500th.
    EXPECT_EQ(engine().words().text("full"), repeated("\xC3\xA9", kMaxTextChars));
    EXPECT_EQ(engine().words().text("cyrillic"), repeated("\xD1\x8F", kMaxTextChars));
    EXPECT_EQ(warnings_about("lang/en.txt", "full"), 0);
    EXPECT_EQ(warnings_about("lang/en.txt", "cyrillic"), 1);

    // Each table's text is named by its own file.
    engine().words().set_language("fr");
    EXPECT_EQ(engine().textures().get("t.png").look.label,
              ("Choisissez " + long_line).substr(0, kMaxTextChars));
    EXPECT_EQ(warnings_about("lang/fr.txt", "long"), 1);
    EXPECT_EQ(warnings_about("lang/en.txt", "long"), 1);
}

}  // namespace
}  // namespace engine

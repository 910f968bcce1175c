// Word tables: the text of a key in the game's language, English in its place, and the
// catalogue labels @KEY that follow a change of language.
#include "engine/words.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/catalogue.h"
#include "engine/texture.h"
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
        words_.set_language([this] { return language_; });
    }

    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_.path() / "lang" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    TempDir dir_;
    AssetRoots roots_{{dir_.path()}};
    Words words_{roots_};
    std::string language_ = "fr";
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
        language_ = c.language;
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
    language_ = "en";
    EXPECT_EQ(textures.get("t.png").look.label, "Choose a language");
    EXPECT_EQ(&textures.get("t.png"), &title);  // changed in place: sprites keep it

    TextureCache without_words(roots_, catalogue);
    EXPECT_EQ(without_words.get("t.png").look.label, "title");
}

}  // namespace
}  // namespace engine

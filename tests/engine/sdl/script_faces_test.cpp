// Each text's face by its script, the cut faces covering every text the game writes, and
// Arabic shaped right to left with joined letters.
#include "engine/sdl/script_faces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/catalogue.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/handles.h"
#include "sdl_fixture.h"
#include "support/temp_dir.h"

namespace quillora_test {
namespace {

using engine::sdl::Face;

// A text, the language it is said to be in, and the face expected for it. An empty language means
// that the text alone must decide.
struct FaceCase {
    const char* text;
    const char* language;
    Face face;
};

class FaceChoice : public ::testing::TestWithParam<FaceCase> {};

// The script decides first; the language matters only where the script leaves several faces open,
// as Han does.
TEST_P(FaceChoice, FollowsTheScriptThenTheLanguage) {
    EXPECT_EQ(engine::sdl::face_for_text(GetParam().text, GetParam().language), GetParam().face);
}

// The same Han text gives the Japanese face with "ja" and the simplified Chinese one without a
// language. Kana or Hangul settle the face by themselves, and "3 × 7" stays in the rounded face
// even for "ja", because it holds no Han.
INSTANTIATE_TEST_SUITE_P(
    Table, FaceChoice,
    testing::Values(FaceCase{"English", "", Face::rounded},
                    FaceCase{"Français", "fr", Face::rounded},
                    FaceCase{"Русский", "", Face::rounded}, FaceCase{"العربية", "", Face::arabic},
                    // Arabic with plain digits in it is still the Arabic face's.
                    FaceCase{"٧ × 8 = ؟", "en", Face::arabic}, FaceCase{"中文", "", Face::cjk_sc},
                    // Han alone: the regional face of the text's language.
                    FaceCase{"日本語", "ja", Face::cjk_jp}, FaceCase{"日本語", "", Face::cjk_sc},
                    FaceCase{"答え", "", Face::cjk_jp}, FaceCase{"한국어", "", Face::cjk_kr},
                    FaceCase{"3 × 7", "ja", Face::rounded},
                    // A broken UTF-8 byte is one character of no script.
                    FaceCase{"ab\xFF", "", Face::rounded}));

// Arabic text is laid out from right to left as a whole, which would show its numbers backwards.
// Turning each number round beforehand cancels that: "21" laid from the right puts the 2 at the
// right end and reads as 12.
TEST(ShapingOrder, TurnsNumbersRoundOnlyRightToLeft) {
    using engine::sdl::in_shaping_order;
    // Each run of digits turns round by itself; the signs and spaces between the runs keep their
    // places, so the order of the sum is unchanged.
    EXPECT_EQ(in_shaping_order("12 + 345 = ?", Face::arabic), "21 + 543 = ?");
    // Arabic-Indic digits are two bytes each; they turn round whole.
    EXPECT_EQ(in_shaping_order("\xD9\xA5\xD9\xA6 \xD8\xA8", Face::arabic),
              "\xD9\xA6\xD9\xA5 \xD8\xA8");
    // A left-to-right face needs no turning, so the text comes back as it was.
    EXPECT_EQ(in_shaping_order("12 + 345", Face::rounded), "12 + 345");
    EXPECT_EQ(in_shaping_order("", Face::arabic), "");
}

#ifdef QUILLORA_FONTS_DIR

// Checks the font files themselves, so it is built only when QUILLORA_FONTS_DIR is defined. The
// faces are told apart by the family name stored in each font.
class CutFaces : public ::testing::Test {
  protected:
    CutFaces() : fonts_(roots_, QUILLORA_FONTS_DIR) {}

    // A missing font or a font without a family name gives an empty string, so a comparison fails
    // with a readable message instead of reading a null pointer.
    std::string family(TTF_Font* font) {
        const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
        return name ? name : "";
    }
    // Ink columns of `text` drawn in `font`: for each x, the height of its tallest ink run.
    std::vector<int> column_heights(TTF_Font* font, const std::string& text) {
        engine::sdl::SurfacePtr drawn(
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
        std::vector<int> heights;
        // An empty result means that nothing could be drawn; the caller has to check for it before
        // looking for the tallest column.
        if (!drawn) {
            return heights;
        }
        // Converted to a known layout so that the alpha is always the top byte of a pixel.
        engine::sdl::SurfacePtr argb(
            SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        for (int x = 0; x < argb->w; ++x) {
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                // The shift binds tighter than the comparison, so this tests the alpha alone;
                // pixels at half strength or less do not count as ink.
                if (row[x] >> 24 > 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
            // The span from the first inked row to the last, gaps included: ink at rows 10 and 30
            // only gives 21. A column without ink gives 0, so there is one entry for each x.
            heights.push_back(top < 0 ? 0 : bottom - top + 1);
        }
        return heights;
    }

    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
};

// The first line asks for a font file by name and still expects the rounded family. The Japanese
// text needs its language, since Han alone would give the simplified Chinese face.
TEST_F(CutFaces, EachTextIsDrawnInTheFaceOfItsScript) {
    EXPECT_EQ(family(fonts_.for_text("fonts/Marker Felt.ttf", 30, "Play").font), "Quillora Round");
    EXPECT_EQ(family(fonts_.for_text({}, 30, "العربية").font), "Quillora Arabic");
    EXPECT_EQ(family(fonts_.for_text({}, 30, "中文").font), "Quillora CJK SC");
    EXPECT_EQ(family(fonts_.for_text({}, 30, "日本語", "ja").font), "Quillora CJK JP");
    EXPECT_EQ(family(fonts_.for_text({}, 30, "한국어").font), "Quillora CJK KR");
}

TEST_F(CutFaces, CoverEveryLabelOfTheCatalogue) {
    engine::AssetCatalogue catalogue;
    std::vector<std::string> errors;
    engine::load_catalogue_dir(std::filesystem::path(QUILLORA_ASSETS_DIR) / "catalogue", catalogue,
                               errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Guards the loop below, which would pass without checking anything if the catalogue were
    // empty.
    ASSERT_GT(catalogue.size(), 100u);
    for (const auto& [name, entry] : catalogue.entries()) {
        std::string language;
        if (entry.look.art) {
            // A picture's art may carry its language under the key "lang". Without one the
            // language stays empty and the label's script decides alone.
            for (const auto& [key, value] : entry.look.art->values) {
                language = key == "lang" ? value : language;
            }
        }
        const auto shaped = fonts_.for_text({}, 24, entry.look.label, language);
        EXPECT_TRUE(engine::sdl::SdlFonts::covers(shaped.font, entry.look.label))
            << name << ": \"" << entry.look.label << "\" in " << family(shaped.font);
    }
}

// The hosts' words in every language, with their marks filled in as the hosts fill them.
TEST_F(CutFaces, CoverEveryTextOfTheHostsTables) {
    int texts = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUILLORA_ASSETS_DIR) / "lang")) {
        // Each table is named after its language, so the file name without its extension chooses
        // the face.
        const std::string language = entry.path().stem().string();
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            // Only the first equals sign separates key and text; later ones, as in a sum, belong
            // to the text.
            const std::size_t equals = line.find('=');
            if (line.empty() || line[0] == '#' || equals == std::string::npos) {
                continue;
            }
            std::string text = line.substr(equals + 1);
            for (const char* mark : {"{a}", "{b}", "{n}", "{typed}"}) {
                // Searches from the start again after each replacement. This ends because the
                // digits put in contain no mark.
                for (std::size_t at = text.find(mark); at != std::string::npos;
                     at = text.find(mark)) {
                    // All ten digits go in, so the face is checked for whichever number may stand
                    // there.
                    text.replace(at, std::string_view(mark).size(), "0123456789");
                }
            }
            const auto shaped = fonts_.for_text({}, 24, text, language);
            EXPECT_TRUE(engine::sdl::SdlFonts::covers(shaped.font, text))
                << entry.path().filename() << ": \"" << text << "\" in " << family(shaped.font);
            ++texts;
        }
    }
    // More than 165 texts must have been read, so empty tables or lines that are all skipped
    // cannot pass unnoticed.
    EXPECT_GT(texts, 11 * 15);
}

TEST_F(CutFaces, ArabicIsJoinedAndReadsRightToLeft) {
    TTF_Font* arabic = fonts_.face(Face::arabic, 48);
    ASSERT_NE(arabic, nullptr);
    // Four joined behs take less room than four standing alone.
    int joined = 0;
    int alone = 0;
    int h = 0;
    ASSERT_EQ(TTF_SizeUTF8(arabic, "\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8", &joined, &h), 0);
    ASSERT_EQ(TTF_SizeUTF8(arabic, "\xD8\xA8", &alone, &h), 0);
    EXPECT_LT(joined, 4 * alone - alone / 2);
    // Alef, then a space and beh: the tall alef, written first, stands at the right.
    const std::vector<int> heights = column_heights(arabic, "\xD8\xA7 \xD8\xA8\xD8\xA8");
    ASSERT_FALSE(heights.empty());
    std::size_t tallest = 0;
    for (std::size_t x = 0; x < heights.size(); ++x) {
        tallest = heights[x] > heights[tallest] ? x : tallest;
    }
    EXPECT_GT(tallest, heights.size() / 2);
}

// The faces as a damaged install leaves them: the Arabic face unreadable, the Japanese one
// gone, the others as cut (so without the characters of a word they were not cut for). The
// engine is there to hear the warnings.
class DamagedFaces : public SdlEngineTest {
  protected:
    static std::filesystem::path damage(const std::filesystem::path& dir) {
        for (const char* file : {"rounded.ttf", "cjk-kr.otf", "cjk-sc.otf"}) {
            std::filesystem::copy_file(std::filesystem::path(QUILLORA_FONTS_DIR) / file,
                                       dir / file);
        }
        std::ofstream(dir / "arabic.otf") << "not a font";
        return dir;
    }
    static std::string family(TTF_Font* font) {
        const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
        return name ? name : "";
    }

    TempDir dir_;
    engine::sdl::SdlFonts damaged_{font_roots_, damage(dir_.path())};
};

TEST_F(DamagedFaces, DrawTheirTextsInAnInstalledFontThatHasThemAndWarnOnceEach) {
    struct Case {
        const char* text;
        const char* language;
        const char* warning;  // empty: drawn in its own face, no warning
        bool drawn;
    };
    const Case cases[] = {
        {"العربية", "", "the face arabic.otf cannot be opened; its texts are drawn in ", true},
        {"日本語", "ja", "the face cjk-jp.otf cannot be opened; its texts are drawn in ", true},
        {"中文", "", "", true},
        // Not in the cut Chinese face (nor any text of the game).
        {"鬱蒼", "", "the face cjk-sc.otf has no glyph for U+9B31; its texts are drawn in ", true},
        // U+10FFFD is in no font at all.
        {"한국어\U0010FFFD", "",
         "the face cjk-kr.otf has no glyph for U+10FFFD; no installed font draws them either",
         false},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const auto shaped = damaged_.for_text({}, 30, c.text, c.language);
            ASSERT_NE(shaped.font, nullptr) << c.text;
            EXPECT_EQ(engine::sdl::SdlFonts::covers(shaped.font, c.text), c.drawn)
                << c.text << " in " << family(shaped.font);
            EXPECT_EQ(family(shaped.font).starts_with("Quillora"), c.warning[0] == '\0' || !c.drawn)
                << c.text << " in " << family(shaped.font);
        }
    }
    int warned = 0;
    for (const Case& c : cases) {
        if (c.warning[0] != '\0') {
            EXPECT_EQ(warnings_containing(c.warning), 1) << c.warning;
            ++warned;
        }
    }
    EXPECT_EQ(warnings_containing("the face "), warned);

    // The stand-in for the Arabic face shapes as the face would: joined, right to left.
    TTF_Font* arabic = damaged_.for_text({}, 48, "\xD8\xA8").font;
    int joined = 0;
    int alone = 0;
    int h = 0;
    ASSERT_EQ(TTF_SizeUTF8(arabic, "\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8", &joined, &h), 0);
    ASSERT_EQ(TTF_SizeUTF8(arabic, "\xD8\xA8", &alone, &h), 0);
    EXPECT_LT(joined, 4 * alone - alone / 2);
}

#endif

}  // namespace
}  // namespace quillora_test

/*
 * Checks the catalogue, a text format with one image or numbered run of images to a line: name,
 * optional range, size, shape, colour and optional label. Single lines are tried first, good and
 * bad, then whole texts, random bytes, and last a folder of files read through load_catalogue_dir.
 * The rule that runs through them is tolerance: a bad line is reported by file and line number and
 * skipped, while the good lines around it still count. So many tests check both the message and
 * what the catalogue holds after a failed parse.
 */
#include "engine/formats/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/formats/text_lines.h"
#include "support/param_name.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

struct GoodLine {
    std::string line;
    std::string name;
    Size size;
    Shape shape;
    Color4B fill;
    std::string label;
};

class CatalogueGoodLine : public testing::TestWithParam<GoodLine> {};

TEST_P(CatalogueGoodLine, ParsesEveryField) {
    const GoodLine& c = GetParam();
    AssetCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.parse(c.line, "menus.txt", error)) << error;
    // One line without a pattern must add exactly one entry.
    ASSERT_EQ(catalogue.size(), 1u);
    const CatalogueEntry* entry = catalogue.find(c.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, c.size);
    EXPECT_EQ(entry->look.shape, c.shape);
    EXPECT_EQ(entry->look.fill, c.fill);
    EXPECT_EQ(entry->look.label, c.label);
}

// The rows cover the optional and odd parts of a line. Without a label the name is used. Six
// colour digits mean opaque, while eight set the alpha: #0a0B0c80 is 10, 11, 12 and 128, in either
// letter case. Tabs and a trailing carriage return count as space, 16384 is the largest side, and
// a percent sign not followed by d is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogueGoodLine,
    testing::Values(GoodLine{R"("Level-1.png"           300x260  rounded  #7fc8f8  "Spa")",
                             "Level-1.png",
                             {300, 260},
                             Shape::rounded,
                             {0x7f, 0xc8, 0xf8, 255},
                             "Spa"},
                    GoodLine{"play.png 200x100 rect #FF0000",
                             "play.png",
                             {200, 100},
                             Shape::rect,
                             {255, 0, 0, 255},
                             "play.png"},
                    GoodLine{R"("Main Menu BG.png" 768x1024 none #00000000 "Two words")",
                             "Main Menu BG.png",
                             {768, 1024},
                             Shape::none,
                             {0, 0, 0, 0},
                             "Two words"},
                    GoodLine{"  a.png\t1x16384\tellipse\t#0a0B0c80  \r",
                             "a.png",
                             {1, 16384},
                             Shape::ellipse,
                             {10, 11, 12, 128},
                             "a.png"},
                    GoodLine{R"(50%.png 10x10 rect #ffffff)",
                             "50%.png",
                             {10, 10},
                             Shape::rect,
                             {255, 255, 255, 255},
                             "50%.png"}),
    [](const auto& info) { return param_name(info.index, info.param.name); });

TEST(Catalogue, PatternExpandsToEveryNumberOfTheRange) {
    AssetCatalogue catalogue;
    std::string error;
    // Each number from 1 to 10 becomes an entry of its own, with the number put in place of %d in
    // the name and, as there is no label, in the label too.
    ASSERT_TRUE(catalogue.parse(R"("Lence %d_Penal.png" 1..10  90x90  ellipse  #4a90d9)",
                                "makeup.txt", error))
        << error;
    EXPECT_EQ(catalogue.size(), 10u);
    for (const char* name : {"Lence 1_Penal.png", "Lence 7_Penal.png", "Lence 10_Penal.png"}) {
        const CatalogueEntry* entry = catalogue.find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->size, (Size{90, 90}));
        EXPECT_EQ(entry->look.label, name);
    }
    // Just outside the range on both sides, a number padded with a zero, and the pattern itself:
    // none of them is an entry.
    for (const char* name :
         {"Lence 0_Penal.png", "Lence 11_Penal.png", "Lence 01_Penal.png", "Lence %d_Penal.png"}) {
        EXPECT_EQ(catalogue.find(name), nullptr) << name;
    }
}

TEST(Catalogue, PatternRangesAtTheLimits) {
    AssetCatalogue catalogue;
    std::string error;
    // The smallest and the largest range: 0..0 is one entry and 0..999 is 1000, which makes the
    // 1001 expected. 0..1000 is one number too many and is refused further down.
    ASSERT_TRUE(
        catalogue.parse("a%d.png 0..0 1x1 rect #000000\n"
                        "b%d.png 0..999 1x1 rect #000000 \"B\"\n",
                        "limits.txt", error))
        << error;
    EXPECT_EQ(catalogue.size(), 1001u);
    ASSERT_NE(catalogue.find("b999.png"), nullptr);
    // A written label is shared by the whole range.
    EXPECT_EQ(catalogue.find("b999.png")->look.label, "B");
}

TEST(Catalogue, HoldsAtMostItsEntryLimit) {
    AssetCatalogue catalogue;
    std::string text;
    const long lines = static_cast<long>(AssetCatalogue::kMaxEntries) / 1000;
    // Each row adds 1000 names, and the row number in the name keeps them distinct, so no entry
    // replaces another. Running up to and including lines adds one row more than fits, and that
    // row is text line lines + 1.
    for (long line = 0; line <= lines; ++line) {
        text += "\"p" + std::to_string(line) + "_%d.png\" 0..999 1x1 rect #000000\n";
    }
    std::string error;
    EXPECT_FALSE(catalogue.parse(text, "big.txt", error));
    EXPECT_EQ(error, "big.txt:" + std::to_string(lines + 1) + ": more than " +
                         std::to_string(AssetCatalogue::kMaxEntries) + " entries");
    // Reaching the limit stops the adding but keeps what was read: the catalogue stays full.
    EXPECT_EQ(catalogue.size(), AssetCatalogue::kMaxEntries);
}

// Texts as editors leave them and slips on single lines: every good line is read, and the first
// bad one is named with its bytes escaped.
struct TolerantText {
    // Becomes the test's name as it stands, so it may hold only letters, digits and underscores.
    const char* name;
    std::string text;
    std::vector<std::string> found;
    std::string error;  // the first message, empty when every line is good
    // Has a default, so only a row about the file name itself needs to give one.
    std::string source = "menus.txt";
};

class CatalogueTolerance : public testing::TestWithParam<TolerantText> {};

TEST_P(CatalogueTolerance, ReadsEveryGoodLine) {
    const TolerantText& c = GetParam();
    AssetCatalogue catalogue;
    std::string error;
    // parse succeeds only when no line was bad, so its result has to agree with whether the row
    // expects a message.
    EXPECT_EQ(catalogue.parse(c.text, c.source, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    // The exact count shows that a bad line left nothing behind.
    EXPECT_EQ(catalogue.size(), c.found.size());
    for (const std::string& name : c.found) {
        ASSERT_NE(catalogue.find(name), nullptr) << name;
        // Good lines in this table must be 10x10, which keeps the rows down to a list of names.
        EXPECT_EQ(catalogue.find(name)->size, (Size{10, 10})) << name;
    }
}

// An open quote ends with its line and does not swallow the next one, so a.png is still found.
// That row has a second fault in its last line, but the single error text holds only the first.
// Control bytes come out escaped, \x1b for instance, in the quoted word and in the file name
// alike, so a message stays on one line and cannot drive a terminal.
INSTANTIATE_TEST_SUITE_P(
    Texts, CatalogueTolerance,
    testing::Values(
        TolerantText{"CommentsAndBlankLines",
                     "# menus\n\nplay.png 10x10 rect #ff0000\n   # indented comment\r\n\t \n"
                     "later.png 10x10 rect #ff0000",
                     {"play.png", "later.png"},
                     ""},
        TolerantText{"ByteOrderMark",
                     "\xEF\xBB\xBF\"Level-1.png\" 10x10 rect #ff0000\nb.png 10x10 rect #ff0000\n",
                     {"Level-1.png", "b.png"},
                     ""},
        TolerantText{"CrlfLineEnds",
                     "a.png 10x10 rect #ff0000 \"A\"\r\n\r\nb.png 10x10 rect #ff0000\r\n",
                     {"a.png", "b.png"},
                     ""},
        TolerantText{"BadLineAmongGoodOnes",
                     "play.png 10x10 rect #ff0000\nhome.png 10xten rect #ff0000\n"
                     "later.png 10x10 rect #ff0000\n",
                     {"play.png", "later.png"},
                     "menus.txt:2: expected WIDTHxHEIGHT, got '10xten'"},
        TolerantText{"BadFirstAndLastLines",
                     "\"open 10x10 rect #ff0000\na.png 10x10 rect #ff0000\nb.png 10x10 rect",
                     {"a.png"},
                     "menus.txt:1: missing closing quote"},
        TolerantText{"ControlBytesAreEscaped",
                     "a.png 10x10 st\x1b[2Jar #ff0000\nb.png 10x10 rect #ff0000\n",
                     {"b.png"},
                     "menus.txt:1: unknown shape 'st\\x1b[2Jar' (rect, rounded, ellipse or none)"},
        TolerantText{"ControlBytesOfTheFileNameAreEscaped",
                     "a.png 10x10 rect red\n",
                     {},
                     "new\\nline\\x07.txt:1: expected a colour #RRGGBB or #RRGGBBAA, got 'red'",
                     "new\nline\a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of garbage names its first few bad lines and counts the rest.
TEST(Catalogue, NamesTheFirstBadLinesAndCountsTheRest) {
    std::string text = "good.png 1x1 rect #000000\n";
    for (int line = 2; line <= 20; ++line) {
        text += "junk\n";
    }
    AssetCatalogue catalogue;
    // With a list in place of a single text, parse reports several bad lines and not just the
    // first.
    std::vector<std::string> errors;
    EXPECT_FALSE(catalogue.parse(text, "menus.txt", errors));
    std::vector<std::string> expected;
    for (int line = 2; line < 2 + static_cast<int>(BadLines::kNamed); ++line) {
        expected.push_back("menus.txt:" + std::to_string(line) +
                           ": expected WIDTHxHEIGHT, got end of line");
    }
    // The closing line carries the file but no line number, and counts those of the 19 that were
    // not named.
    expected.push_back("menus.txt: " + std::to_string(19 - BadLines::kNamed) + " more bad lines");
    EXPECT_EQ(errors, expected);
    EXPECT_NE(catalogue.find("good.png"), nullptr);
}

struct BadLine {
    std::string line;
    std::string error;
};

class CatalogueBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(CatalogueBadLine, NamesFileLineAndFault) {
    AssetCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(
        catalogue.parse("ok.png 1x1 rect #000000\n" + GetParam().line, "menus.txt", error));
    EXPECT_EQ(error, "menus.txt:2: " + GetParam().error);
    EXPECT_EQ(catalogue.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogueBadLine,
    testing::Values(
        BadLine{"a.png abc rect #ffffff", "expected WIDTHxHEIGHT, got 'abc'"},
        BadLine{"a.png 0x10 rect #ffffff", "size '0x10' is outside 1x1..16384x16384"},
        BadLine{"a.png 10x16385 rect #ffffff", "size '10x16385' is outside 1x1..16384x16384"},
        BadLine{"a.png -5x10 rect #ffffff", "expected WIDTHxHEIGHT, got '-5x10'"},
        BadLine{"a.png 99999999999x1 rect #ffffff", "expected WIDTHxHEIGHT, got '99999999999x1'"},
        BadLine{"a.png 10x10 star #ffffff",
                "unknown shape 'star' (rect, rounded, ellipse or none)"},
        BadLine{"a.png 10x10 rect #fffff", "expected a colour #RRGGBB or #RRGGBBAA, got '#fffff'"},
        BadLine{"a.png 10x10 rect #gg0000",
                "expected a colour #RRGGBB or #RRGGBBAA, got '#gg0000'"},
        BadLine{"a.png 10x10 rect", "expected a colour, got end of line"},
        BadLine{"a.png", "expected WIDTHxHEIGHT, got end of line"},
        BadLine{R"(a.png 10x10 rect #ffffff "L" extra)", "unexpected 'extra' after the label"},
        BadLine{R"("a.png 10x10 rect #ffffff)", "missing closing quote"},
        BadLine{R"("a.png"10x10 rect #ffffff)", "expected a space after the closing quote"},
        BadLine{R"("" 10x10 rect #ffffff)", "empty name"},
        BadLine{R"("a %d %d.png" 1..2 10x10 rect #ffffff)",
                "name 'a %d %d.png' has more than one %d"},
        BadLine{R"("a %d.png" 10x10 rect #ffffff)",
                "expected a range FIRST..LAST after a name with %d, got '10x10'"},
        BadLine{R"("a %d.png" -1..3 10x10 rect #ffffff)",
                "expected a range FIRST..LAST after a name with %d, got '-1..3'"},
        BadLine{R"("a %d.png" 5..3 10x10 rect #ffffff)", "range '5..3' runs backwards"},
        BadLine{R"("a %d.png" 0..1000 10x10 rect #ffffff)",
                "range '0..1000' has more than 1000 numbers"},
        BadLine{"a.png 10x10 rect " + std::string(60, 'f'),
                "expected a colour #RRGGBB or #RRGGBBAA, got '" + std::string(40, 'f') + "...'"}),
    [](const auto& info) { return param_name(info.index, info.param.error); });

// Whatever the bytes, the parser returns, and a failure names the file and a line.
TEST(Catalogue, SurvivesRandomInput) {
    // Made of characters that mean something to the format, such as quotes, %d, dots, x and #, so
    // short random texts get past the first check more often than plain noise would.
    const std::string alphabet = "ab%d.x09 \t\"#\n\r-fF";
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // 0 to 59 characters, so empty text comes up as well.
        std::string text(rng() % 60, ' ');
        for (char& c : text) {
            c = alphabet[rng() % alphabet.size()];
        }
        AssetCatalogue catalogue;
        std::string error;
        // Some of the texts are valid, blank ones for instance, so success is accepted and only
        // the form of a failure is checked.
        if (!catalogue.parse(text, "f.txt", error)) {
            EXPECT_EQ(error.rfind("f.txt:", 0), 0u) << text;
        }
    }
}

// Gives each test a temporary folder of its own to fill with catalogue files.
class CatalogueDir : public testing::Test {
  protected:
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps line ends as written on every platform, and the unnamed stream closes
        // at once, so the file is complete before it is read.
        std::ofstream(dir_.path() / name, std::ios::binary) << text;
    }
    TempDir dir_;
};

// b.txt is written before a.txt, yet the size 20x20 from b.txt has to win: files are read by name,
// and a later entry replaces an earlier one of the same name. Only x.png is replaced; y.png from
// a.txt stays.
TEST_F(CatalogueDir, ReadsTextFilesInNameOrderAndReportsEachBadLine) {
    write("b.txt", "x.png 20x20 rect #000000\n");
    write("a.txt", "x.png 10x10 rect #000000\ny.png 5x5 rect #000000\n");
    write("c.txt", "z.png 1x1 rect #000000\nbad\nw.png 1x1 rect #000000\nworse 1x1\n");
    // A valid line in a file that is not .txt: it must not be read.
    write("notes.md", "not.png 1x1 rect #000000\n");
    AssetCatalogue catalogue;
    std::vector<std::string> errors;
    load_catalogue_dir(dir_.path(), catalogue, errors);
    EXPECT_EQ(errors, (std::vector<std::string>{"c.txt:2: expected WIDTHxHEIGHT, got end of line",
                                                "c.txt:4: expected a shape, got end of line"}));
    ASSERT_NE(catalogue.find("x.png"), nullptr);
    EXPECT_EQ(catalogue.find("x.png")->size, (Size{20, 20}));
    EXPECT_NE(catalogue.find("y.png"), nullptr);
    EXPECT_NE(catalogue.find("z.png"), nullptr);
    EXPECT_NE(catalogue.find("w.png"), nullptr);
    EXPECT_EQ(catalogue.find("not.png"), nullptr);
}

TEST_F(CatalogueDir, MissingFolderIsOneError) {
    AssetCatalogue catalogue;
    std::vector<std::string> errors;
    load_catalogue_dir(dir_.path() / "absent", catalogue, errors);
    // A folder that is not there is reported through the same list, once, and does not throw.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(catalogue.size(), 0u);
}

}  // namespace
}  // namespace engine

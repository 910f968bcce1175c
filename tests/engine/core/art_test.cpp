// SVG templates: marks, sections and errors; the catalogue's art clause and its variants; the
// pictures a template gives for an image.
#include "engine/formats/art.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/formats/catalogue.h"
#include "support/param_name.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// As an empty expected text means failure, a template that rightly expands to nothing cannot be a
// row here.
struct ExpandCase {
    std::string name;
    std::string text;
    std::string expected;  // empty: expansion fails
};

class ArtExpand : public testing::TestWithParam<ExpandCase> {};

TEST_P(ArtExpand, FillsMarksOrRefuses) {
    const ExpandCase& c = GetParam();
    // The key word is there twice so that a row can show the later value winning. The values 1 and
    // 0 switch a section on and off.
    const std::vector<std::pair<std::string, std::string>> values{
        {"fill", "#804020"}, {"on", "1"}, {"off", "0"}, {"word", "hi"}, {"word", "later"}};
    std::string out;
    std::string error;
    const bool ok = expand_art_template(c.text, values, out, error);
    if (c.expected.empty()) {
        EXPECT_FALSE(ok) << out;
        // A refusal has to come with a reason, whatever its wording.
        EXPECT_FALSE(error.empty());
    } else {
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(out, c.expected);
    }
}

// The shades work on each channel. Dark keeps six tenths: 0x80 is 128, 76.8 rounds to 77, which is
// 4d. Light goes halfway to 255: 128 gives 191.5, rounded to 192, which is c0. A section whose key
// is unset is left out without looking up the marks inside it, so SectionUnset succeeds where
// UnknownKey fails.
INSTANTIATE_TEST_SUITE_P(
    Marks, ArtExpand,
    testing::Values(ExpandCase{"Plain", "<a>{{fill}}</a>", "<a>#804020</a>"},
                    ExpandCase{"LaterValueWins", "{{word}}", "later"},
                    ExpandCase{"Dark", "{{fill:dark}}", "#4d2613"},
                    ExpandCase{"Light", "{{fill:light}}", "#c0a090"},
                    ExpandCase{"SectionOn", "a{{#on}}b{{/on}}c", "abc"},
                    ExpandCase{"SectionOff", "a{{#off}}b{{/off}}c", "ac"},
                    ExpandCase{"SectionUnset", "a{{#gone}}{{gone}}{{/gone}}c", "ac"},
                    ExpandCase{"Inverted", "{{^off}}x{{/off}}{{^on}}y{{/on}}", "x"},
                    ExpandCase{"Nested", "{{#on}}1{{#off}}2{{/off}}3{{/on}}", "13"},
                    ExpandCase{"UnknownKey", "{{nope}}", ""},
                    ExpandCase{"ColourOfAWord", "{{word:dark}}", ""},
                    ExpandCase{"UnknownShade", "{{fill:pale}}", ""},
                    ExpandCase{"Unclosed", "{{fill", ""}, ExpandCase{"OpenSection", "{{#on}}x", ""},
                    ExpandCase{"WrongClose", "{{#on}}x{{/off}}", ""},
                    ExpandCase{"Empty", "{{}}", ""}),
    [](const auto& info) { return info.param.name; });

// The variants are dealt out from the start of the range, not by the number itself: 3, 4 and 5
// take the three colours in turn, and 6 starts again with #f00.
TEST(ArtClause, VariantsGoRoundTheRangeAndTheNumberIsFilledIn) {
    AssetCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.parse(
        R"("kid%d.png" 3..6 120x220 rounded #5b8def "Kid" art kid.svg colour=#f00|#0f0|#00f name=k%d "box=0 0 1 1")",
        "menus.txt", error))
        << error;
    // Gives the value an image's drawing got for a key, or a text no clause here holds, so a
    // missing key shows plainly in the failure. The image must be in the catalogue, as the result
    // of find is used directly.
    const auto value = [&](const char* image, const std::string& key) {
        const auto& values = catalogue.find(image)->look.art->values;
        for (const auto& [k, v] : values) {
            if (k == key) {
                return v;
            }
        }
        return std::string("(unset)");
    };
    EXPECT_EQ(catalogue.find("kid3.png")->look.art->file, "kid.svg");
    EXPECT_EQ(catalogue.find("kid3.png")->look.label, "Kid");
    EXPECT_EQ(value("kid3.png", "colour"), "#f00");
    EXPECT_EQ(value("kid4.png", "colour"), "#0f0");
    EXPECT_EQ(value("kid6.png", "colour"), "#f00");
    EXPECT_EQ(value("kid5.png", "name"), "k5");
    // The clause sets no key n; the parser adds the image's number under that name.
    EXPECT_EQ(value("kid5.png", "n"), "5");
    // Quoting the whole KEY=VALUE is what lets the value hold spaces.
    EXPECT_EQ(value("kid5.png", "box"), "0 0 1 1");
}

// With no quoted text before it, the word art has to be read as the start of the clause and not as
// a label.
TEST(ArtClause, WithoutALabelTheNameIsTheLabel) {
    AssetCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.parse("a.png 10x10 rect #ffffff art a.svg", "x.txt", error)) << error;
    EXPECT_EQ(catalogue.find("a.png")->look.label, "a.png");
    EXPECT_EQ(catalogue.find("a.png")->look.art->file, "a.svg");
}

// In order: no file, a file that is not .svg, a path that climbs out of the folder, a key with a
// capital letter, and a word without an equals sign.
TEST(ArtClause, BadClausesNameTheirFault) {
    for (const char* line :
         {"a.png 10x10 rect #ffffff art", "a.png 10x10 rect #ffffff art a.png",
          "a.png 10x10 rect #ffffff art ../a.svg", "a.png 10x10 rect #ffffff art a.svg Key=1",
          "a.png 10x10 rect #ffffff art a.svg novalue"}) {
        AssetCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.parse(line, "x.txt", error)) << line;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the file and line.
        EXPECT_EQ(error.rfind("x.txt:1: ", 0), 0u) << error;
    }
}

// Writes templates into the art folder of a temporary asset root and looks them up through
// ArtTemplates. Members are built in the order they are declared, and each is made from the one
// before, so dir_, roots_ and art_ must keep that order.
class ArtPictures : public testing::Test {
  protected:
    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_.path() / "art" / name;
        // Names such as parts/hand.svg need a folder below art.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A red image with one value of its own, ink. The label holds an ampersand so that tests can
    // see where it gets escaped.
    ImageLook look(const std::string& file) {
        ImageLook l(Shape::rect, {255, 0, 0, 255}, "Go & play");
        l.art = ImageArt{file, {{"ink", "#00ff00"}}};
        return l;
    }
    TempDir dir_;
    AssetRoots roots_{{dir_.path()}};
    ArtTemplates art_{roots_};
};

TEST_F(ArtPictures, SizesTheDrawingAndReadsItsTextBox) {
    // Only ink comes from the image's own values; width, height, fill and label are supplied by
    // the picture call, from its arguments and the look.
    write("b.svg",
          R"(<svg width="{{width}}" height="{{height}}" data-text-box="0.1 0.2 0.5 0.25" )"
          R"(data-text-colour="{{ink}}"><rect fill="{{fill}}"/><title>{{label}}</title></svg>)");
    std::string error;
    const auto picture = art_.picture(look("b.svg"), 120, 60, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_NE(picture->svg.find(R"(width="120" height="60")"), std::string::npos);
    EXPECT_NE(picture->svg.find(R"(fill="#ff0000")"), std::string::npos);
    // The label is escaped inside the drawing, where a bare ampersand would break the XML, but
    // stays as written in the text box checked below.
    EXPECT_NE(picture->svg.find("Go &amp; play"), std::string::npos);
    ASSERT_TRUE(picture->text);
    EXPECT_EQ(picture->text->text, "Go & play");
    // The box is four numbers: the first is x and the last is the height.
    EXPECT_FLOAT_EQ(picture->text->x, 0.1f);
    EXPECT_FLOAT_EQ(picture->text->height, 0.25f);
    EXPECT_EQ(picture->text->colour, (Color4B{0, 255, 0, 255}));
}

TEST_F(ArtPictures, ADrawingWithoutATextBoxHasNoWords) {
    write("plain.svg", R"(<svg width="{{width}}" height="{{height}}"></svg>)");
    std::string error;
    const auto picture = art_.picture(look("plain.svg"), 10, 10, error);
    ASSERT_TRUE(picture) << error;
    // The look still has a label; without data-text-box in the template no text comes back with
    // the picture.
    EXPECT_FALSE(picture->text);
}

TEST_F(ArtPictures, MissingOrBrokenTemplatesAndPartsSayWhy) {
    write("broken.svg", "<svg>{{nope}}</svg>");
    write("notsvg.svg", "hello");
    write("badbox.svg", R"(<svg data-text-box="1 2"></svg>)");
    // A part that includes itself is stopped by the limit on depth, which is the message expected
    // below.
    write("self.svg", "<svg>{{>self_part.svg}}</svg>");
    write("self_part.svg", "<g>{{>self_part.svg}}</g>");
    write("gonepart.svg", "<svg>{{>nowhere.svg}}</svg>");
    write("badpair.svg", "<svg>{{>p.svg novalue}}</svg>");
    write("badpart.svg", "<svg>{{>p.svg}}</svg>");
    write("p.svg", "<g>{{nope}}</g>");
    write("nofile.svg", "<svg>{{>}}</svg>");
    write("badref.svg", "<svg>{{>p.svg ink=@nope}}</svg>");
    write("escape.svg", "<svg>{{>../b.svg}}</svg>");
    // Six levels of parts, each holding ten of the next, over a kilobyte: a gigabyte.
    write("huge.svg", "<svg>{{>level1.svg}}</svg>");
    // The chain is seven parts deep, within the depth limit. 4 MiB is reached after about 4200
    // copies of the last part, well before 10000 parts are filled in, so the size limit is the one
    // to report.
    for (int level = 1; level <= 6; ++level) {
        std::string text = "<g>";
        for (int i = 0; i < 10; ++i) {
            text += "{{>level" + std::to_string(level + 1) + ".svg}}";
        }
        write("level" + std::to_string(level) + ".svg", text + "</g>");
    }
    write("level7.svg", std::string(1000, ' '));
    // Eight small parts, each holding a hundred of the next, the last empty: never large, but
    // 10^14 parts to fill in.
    write("bomb.svg", "<svg>{{>bomb1.svg}}</svg>");
    // bomb1 to bomb8 make a chain exactly 8 deep, which is still allowed, and the output stays
    // empty, so only the count of parts can stop it.
    for (int level = 1; level <= 7; ++level) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text += "{{>bomb" + std::to_string(level + 1) + ".svg}}";
        }
        write("bomb" + std::to_string(level) + ".svg", text);
    }
    write("bomb8.svg", "");
    // Some five thousand parts, each reading four kilobytes that a section leaves out: 20 MB.
    write("wide.svg", "<svg>{{>wide1.svg}}</svg>");
    // 1 + 100 + 100 * 50 gives 5101 parts, under the limit of 10000, and nothing is written out.
    // What runs over is the reading: 5000 times 4000 characters is 20 million steps, above
    // 16777216. No value named off is set here, so the section is skipped.
    std::string wide1;
    std::string wide2;
    for (int i = 0; i < 100; ++i) {
        wide1 += "{{>wide2.svg}}";
        wide2 += i < 50 ? "{{>wide3.svg}}" : "";
    }
    write("wide1.svg", wide1);
    write("wide2.svg", wide2);
    write("wide3.svg", "{{#off}}" + std::string(4000, ' ') + "{{/off}}");
    // One part with 20000 values, looking each of a thousand marks up past all of them.
    std::string many = "<svg>{{>lookups1.svg";
    // width is not among these values, so each lookup has to pass all 20000 of them: 1000 marks
    // make 20 million steps, again above the limit.
    for (int i = 0; i < 20000; ++i) {
        many += " a=1";
    }
    write("lookups.svg", many + "}}</svg>");
    std::string lookups;
    for (int i = 0; i < 1000; ++i) {
        lookups += "{{width}}";
    }
    write("lookups1.svg", lookups);
    for (const auto& [file, reason] : std::vector<std::pair<std::string, std::string>>{
             {"gone.svg", "no template"},
             {"broken.svg", "unknown key"},
             {"notsvg.svg", "no <svg>"},
             {"badbox.svg", "four numbers"},
             {"self.svg", "more than 8 deep"},
             {"gonepart.svg", "no template 'art/nowhere.svg'"},
             {"badpair.svg", "expected KEY=VALUE"},
             {"badpart.svg", "part 'p.svg': unknown key 'nope'"},
             {"nofile.svg", "names no file"},
             {"badref.svg", "unknown key 'nope'"},
             {"escape.svg", "no template"},
             {"huge.svg", "larger than 4 MiB"},
             {"bomb.svg", "more than 10000 parts"},
             {"wide.svg", "more than 16777216 steps"},
             {"lookups.svg", "more than 16777216 steps"}}) {
        std::string error;
        EXPECT_FALSE(art_.picture(look(file), 10, 10, error)) << file;
        EXPECT_NE(error.find(reason), std::string::npos) << file << ": " << error;
    }
    // Without a way to read parts, a part mark is an error too.
    std::string out;
    std::string error;
    // Called without the argument that reads parts, and with no values.
    EXPECT_FALSE(expand_art_template("{{>p.svg}}", {}, out, error));
    EXPECT_NE(error.find("cannot be read here"), std::string::npos) << error;
}

// A part sees the values of the place that includes it, with those on its own mark laid over them.
// The first hand gets blue. For the second, @fill:dark is worked out where the mark stands: red
// 255 becomes 153, so #990000. The nail has no values of its own and lightens the ink of its hand:
// #0000ff gives #8080ff and #990000 gives #cc8080.
TEST_F(ArtPictures, PartsAreFilledInWithTheValuesOfTheirPlace) {
    // The x delimiter is needed because the text itself holds a bracket followed by a quote, which
    // would end a plain raw string.
    write(
        "fig.svg",
        R"x(<svg width="{{width}}" height="{{height}}"><g transform="scale(2)">)x"
        R"({{>parts/hand.svg ink=#0000ff}}</g>{{>parts/hand.svg ink=@fill:dark}}{{#off}}{{>gone.svg}}{{/off}})"
        R"(</svg>)");
    write("parts/hand.svg", R"(<path fill="{{ink}}" data-w="{{width}}"/>{{>parts/nail.svg}})");
    write("parts/nail.svg", R"(<circle fill="{{ink:light}}"/>)");
    ImageLook l = look("fig.svg");
    // Turns the last section off. The part it names is never written, so the test passes only if a
    // skipped section leaves its parts unread.
    l.art->values.emplace_back("off", "0");
    std::string error;
    const auto picture = art_.picture(l, 30, 20, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->svg, R"x(<svg width="30" height="20"><g transform="scale(2)">)x"
                            R"(<path fill="#0000ff" data-w="30"/><circle fill="#8080ff"/></g>)"
                            R"(<path fill="#990000" data-w="30"/><circle fill="#cc8080"/></svg>)");
}

}  // namespace
}  // namespace engine

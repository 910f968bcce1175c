// Fonts, text measuring and labels drawn with the real font.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/label.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

using engine::Color4B;
using engine::HAlign;

// Checks text in two ways: by comparing sizes from text_.measure, and by rendering black labels on
// a white layer and finding where the dark pixels fell. The drawing tests share one path: build
// the scene, call render(), then have dark_span read the finished frame. Scanning before render()
// would look at pixels the labels have not reached yet. Limits are mostly relative to a measured
// size, so the tests do not depend on exact glyph shapes.
constexpr const char* kGameFont = "fonts/Marker Felt.ttf";

class TextTest : public SdlSceneTest {
  protected:
    // Columns (in window pixels) of the dark pixels in the band of rows around design y.
    struct Span {
        int count = 0;
        // Starts beyond any column, as max_x starts before the first, so the first dark pixel
        // replaces both. With no dark pixel min_x stays huge and would pass a lower-bound check,
        // so callers check count too.
        int min_x = 1 << 20;
        int max_x = -1;
    };
    Span dark_span(int design_y, int half_height) const {
        Span s;
        // Design y runs upward and pixel rows run downward, hence 1024 - design_y. The end row is
        // excluded: y 512 with half height 40 scans rows 472 to 551.
        for (int y = 1024 - design_y - half_height; y < 1024 - design_y + half_height; ++y) {
            for (int x = 0; x < 768; ++x) {
                const Color4B c = target_->pixel(x, y);
                // Black text has smoothed edges, so greys up to 99 per channel still count as ink.
                // Alpha is not looked at.
                if (c.r + c.g + c.b < 300) {
                    ++s.count;
                    s.min_x = std::min(s.min_x, x);
                    s.max_x = std::max(s.max_x, x);
                }
            }
        }
        return s;
    }
};

TEST_F(TextTest, MeasuredWidthGrowsWithTheText) {
    float previous = 0;
    float height = 0;
    for (const char* text : {"a", "ab", "abc", "abcd", "abcd efgh"}) {
        const engine::Size size = text_.measure(kGameFont, 30, text);
        EXPECT_GT(size.width, previous) << text;
        previous = size.width;
        // The first string sets the height that the later ones must match exactly.
        if (height == 0) {
            height = size.height;
        }
        EXPECT_EQ(size.height, height) << "one line keeps one height";
    }
    EXPECT_GT(height, 30 * 0.9f);
    EXPECT_LT(height, 30 * 1.6f);
    // Doubling the size should about double the width; 1.8 leaves room for rounding of glyph
    // advances.
    EXPECT_GT(text_.measure(kGameFont, 60, "abc").width,
              1.8f * text_.measure(kGameFont, 30, "abc").width);
}

TEST_F(TextTest, LinesStackAndTheWidestCounts) {
    const engine::Size one = text_.measure(kGameFont, 24, "Princess");
    const engine::Size two = text_.measure(kGameFont, 24, "Princess\nSpa");
    // "Spa" is narrower than "Princess", so the second line must add height but no width.
    EXPECT_EQ(two.width, one.width);
    EXPECT_GT(two.height, 1.8f * one.height);
}

TEST_F(TextTest, FontUnderTheAssetsIsUsedAndABrokenOneFallsBack) {
    std::string error;
    const auto serif = engine::sdl::SdlFonts::find_system_font("DejaVu Serif", error);
    ASSERT_TRUE(serif) << error;
    std::filesystem::create_directories(assets_.path() / "fonts");
    std::filesystem::copy_file(*serif, assets_.path() / "fonts/Serif.ttf");
    write_file(assets_.path() / "fonts/Broken.ttf", "not a font at all");

    // A path with no file gives the fallback font's width, the yardstick for the two files written
    // above.
    const float fallback = text_.measure("fonts/absent.ttf", 40, "Wedding gown").width;
    EXPECT_NE(text_.measure("fonts/Serif.ttf", 40, "Wedding gown").width, fallback);
    EXPECT_EQ(text_.measure("fonts/Broken.ttf", 40, "Wedding gown").width, fallback);
    EXPECT_EQ(text_.measure("fonts/Broken.ttf", 20, "Wedding gown").width,
              text_.measure("fonts/absent.ttf", 20, "Wedding gown").width);
    // The broken file was measured at sizes 40 and 20, yet only one warning may name it.
    EXPECT_EQ(warnings_containing("Broken.ttf"), 1);
}

TEST_F(TextTest, LabelTakesItsMeasuredSizeAndDrawsInItsColour) {
    scene_->add_child(engine::ColorLayer::create({255, 255, 255, 255}, {768, 1024}));
    auto* label = scene_->add_child(engine::Label::create_with_ttf("Makeover", kGameFont, 48));
    label->set_color({0, 0, 0});
    label->set_position(384, 512);
    const engine::Size measured = text_.measure(kGameFont, 48, "Makeover");
    EXPECT_EQ(label->content_size(), measured);
    render();
    // The half height is the full label height, so the band is twice as tall as the label and also
    // catches ink above or below its box.
    const Span s = dark_span(512, static_cast<int>(measured.height));
    EXPECT_GT(s.count, 500);
    EXPECT_GE(s.min_x, 384 - measured.width / 2 - 2);
    EXPECT_LE(s.max_x, 384 + measured.width / 2 + 2);
    EXPECT_GT(s.max_x - s.min_x, measured.width * 0.8f);
}

TEST_F(TextTest, LabelOpacityAndVisibilityApply) {
    scene_->add_child(engine::ColorLayer::create({255, 255, 255, 255}, {768, 1024}));
    auto* faded = scene_->add_child(engine::Label::create_with_ttf("Faded", kGameFont, 48));
    faded->set_color({0, 0, 0});
    faded->set_position(384, 700);
    faded->set_opacity(0);
    auto* hidden = scene_->add_child(engine::Label::create_with_ttf("Hidden", kGameFont, 48));
    hidden->set_color({0, 0, 0});
    hidden->set_position(384, 300);
    hidden->set_visible(false);
    render();
    // The bands cover rows 294 to 353 and 694 to 753, so they do not overlap and a failure points
    // to one label.
    EXPECT_EQ(dark_span(700, 30).count, 0);
    EXPECT_EQ(dark_span(300, 30).count, 0);
}

TEST_F(TextTest, LabelAlignsInsideItsBox) {
    struct Case {
        HAlign align;
        // Both ranges and box are centred sensibly around x = 384: text in the wrong alignment
        // crosses a limit, as centred ink straddles 384, the edge of the left and right ranges.
        int from, to;  // window columns the ink must stay within
    };
    // A 600-point box from x = 84 to 684.
    for (Case c : {Case{HAlign::left, 84, 384}, Case{HAlign::center, 234, 534},
                   Case{HAlign::right, 384, 684}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        // The cases share one scene; a label left from the previous case would add its own ink to
        // the span.
        scene_->remove_all_children();
        scene_->add_child(engine::ColorLayer::create({255, 255, 255, 255}, {768, 1024}));
        auto* label = scene_->add_child(
            engine::Label::create_with_ttf("Dress up", kGameFont, 40, {600, 80}, c.align));
        label->set_color({0, 0, 0});
        label->set_position(384, 512);
        render();
        const Span s = dark_span(512, 40);
        ASSERT_GT(s.count, 100);
        EXPECT_GE(s.min_x, c.from);
        EXPECT_LE(s.max_x, c.to);
    }
}

}  // namespace
}  // namespace quillora_test

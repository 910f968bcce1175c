// Placeholder pictures drawn from an ImageLook, and the fallback checker.
#include "engine/sdl/placeholder_art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdl_fixture.h"

namespace quillora_test {
namespace {

using engine::Color4B;
using engine::ImageLook;
using engine::Shape;

// The pitch is a row's length in bytes and may include padding, so the row is found in bytes
// before the cast to 32-bit pixels. The surface must have four bytes per pixel, and x and y must
// lie inside it, since nothing here checks them.
Color4B pixel(SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
    Color4B c;
    SDL_GetRGBA(reinterpret_cast<const std::uint32_t*>(row)[x], s.format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

constexpr Color4B kFill{200, 100, 50, 255};
constexpr Color4B kOutline{120, 60, 30, 255};  // 60 % of the fill
// near_color compares red, green and blue even where alpha is 0, so a shape must leave this colour
// in its fully transparent pixels too.
constexpr Color4B kOutside{120, 60, 30, 0};    // transparent, in the outline's colour
constexpr Color4B kClear{200, 100, 50, 0};     // transparent, in the fill's colour

struct ShapeCase {
    const char* name;
    Shape shape;
    Color4B corner;    // (1, 1)
    Color4B top_edge;  // (w / 2, 1)
    Color4B centre;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"Rect", Shape::rect, kOutline, kOutline, kFill},
                      ShapeCase{"Rounded", Shape::rounded, kOutside, kOutline, kFill},
                      ShapeCase{"Ellipse", Shape::ellipse, kOutside, kOutline, kFill},
                      ShapeCase{"None", Shape::none, kClear, kClear, kClear}),
    [](const auto& info) { return info.param.name; });

TEST_P(ShapeTest, FillsItsShapeWithADarkerOutline) {
    const ShapeCase& c = GetParam();
    auto art = engine::sdl::draw_placeholder({c.shape, kFill, " "}, "shape.png", 160, 120, nullptr);
    ASSERT_TRUE(art);
    ASSERT_EQ(art->w, 160);
    ASSERT_EQ(art->h, 120);
    EXPECT_TRUE(near_color(pixel(*art, 1, 1), c.corner, 3));
    EXPECT_TRUE(near_color(pixel(*art, 80, 1), c.top_edge, 3));
    EXPECT_TRUE(near_color(pixel(*art, 80, 60), c.centre, 0));
}

// Mirroring x to w - 1 - x pairs column 0 with 6 at width 7 and leaves column 3 as its own mirror;
// at width 8, columns 3 and 4 pair up. A curve placed half a pixel off shows as a mismatch.
TEST_P(ShapeTest, EveryPixelMatchesItsMirrorImagesAtOddAndEvenSizes) {
    for (const auto& [w, h] :
         {std::pair{7, 5}, std::pair{8, 6}, std::pair{101, 33}, std::pair{1, 1}, std::pair{2, 9}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto art =
            engine::sdl::draw_placeholder({GetParam().shape, kFill, " "}, "s.png", w, h, nullptr);
        ASSERT_TRUE(art);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color4B p = pixel(*art, x, y);
                ASSERT_EQ(p, pixel(*art, w - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(p, pixel(*art, x, h - 1 - y)) << x << "," << y;
            }
        }
        // Even the 1x1 picture must be opaque at its middle, pixel (0, 0), so a tiny shape may not
        // vanish.
        if (GetParam().shape != Shape::none) {
            EXPECT_EQ(pixel(*art, w / 2, h / 2).a, 255);
        }
    }
}

TEST(PlaceholderArt, KeepsTheFillsOwnAlpha) {
    auto art =
        engine::sdl::draw_placeholder({Shape::rect, {0, 0, 255, 100}, " "}, "x", 40, 40, nullptr);
    EXPECT_TRUE(near_color(pixel(*art, 20, 20), {0, 0, 255, 100}, 0));
}

// Counts pixels that differ clearly from the fill, and notes the outermost columns they reach.
struct Ink {
    int count = 0;
    // Starts beyond any width drawn here, so the first ink pixel replaces it. With no ink it stays
    // 1048576 and max_x stays -1, so a bounds check needs count beside it.
    int min_x = 1 << 20;
    int max_x = -1;
};

// A pixel is ink when at least one channel, alpha included, is more than 40 away from the fill:
// against a red of 40, 80 is still fill and 81 is ink. A surface 16 pixels or less in either
// direction gives a count of 0.
Ink ink(SDL_Surface& s, Color4B fill) {
    Ink out;
    // Inside the outline only.
    for (int y = 8; y < s.h - 8; ++y) {
        for (int x = 8; x < s.w - 8; ++x) {
            if (!near_color(pixel(s, x, y), fill, 40)) {
                ++out.count;
                out.min_x = std::min(out.min_x, x);
                out.max_x = std::max(out.max_x, x);
            }
        }
    }
    return out;
}

class PlaceholderLabel : public ::testing::Test {
  protected:
    // roots_ is declared before fonts_, so it is already built when fonts_ is constructed from it;
    // keep that order.
    PlaceholderLabel() : fonts_(roots_) {}
    engine::AssetRoots roots_;
    engine::sdl::SdlFonts fonts_;
};

TEST_F(PlaceholderLabel, DefaultsToTheImageName) {
    ASSERT_FALSE(fonts_.fallback_file().empty()) << fonts_.error();
    const ImageLook look{Shape::rect, {40, 40, 120, 255}, ""};
    auto named = engine::sdl::draw_placeholder(look, "Spa_Button.png", 300, 120, &fonts_);
    // The control: same size, fill and name, but a space for a label, so the ink in the first
    // picture can come only from the name.
    auto blank = engine::sdl::draw_placeholder({Shape::rect, look.fill, " "}, "Spa_Button.png", 300,
                                               120, &fonts_);
    EXPECT_GT(ink(*named, look.fill).count, 300);
    EXPECT_EQ(ink(*blank, look.fill).count, 0);
}

TEST_F(PlaceholderLabel, TextContrastsWithTheFill) {
    struct Case {
        Color4B fill;
        bool dark_text;
    };
    for (Case c : {Case{{250, 240, 200, 255}, true}, Case{{20, 30, 60, 255}, false}}) {
        auto art =
            engine::sdl::draw_placeholder({Shape::rect, c.fill, "Hello"}, "", 200, 100, &fonts_);
        int darkest = 3 * 255;
        int lightest = 0;
        for (int y = 10; y < 90; ++y) {
            for (int x = 10; x < 190; ++x) {
                const Color4B p = pixel(*art, x, y);
                darkest = std::min(darkest, p.r + p.g + p.b);
                lightest = std::max(lightest, p.r + p.g + p.b);
            }
        }
        // The sum of the channels stands for brightness. The pale fill sums to 690, so some pixel
        // must fall below 390; the dark one sums to 110, so some pixel must rise above 410.
        const int fill = c.fill.r + c.fill.g + c.fill.b;
        if (c.dark_text) {
            EXPECT_LT(darkest, fill - 300);
        } else {
            EXPECT_GT(lightest, fill + 300);
        }
    }
}

TEST_F(PlaceholderLabel, LongLabelsShrinkToFitInside) {
    struct Case {
        int width, height;
        const char* label;
    };
    for (Case c : {Case{90, 90, "Lence 10_Penal.png"}, Case{400, 60, "A very long label indeed"},
                   Case{768, 1024, "Castle"}}) {
        SCOPED_TRACE(c.label);
        auto art = engine::sdl::draw_placeholder({Shape::rect, {40, 40, 120, 255}, c.label}, "",
                                                 c.width, c.height, &fonts_);
        const Ink i = ink(*art, {40, 40, 120, 255});
        // Rules out a picture without ink, whose untouched min_x and max_x would satisfy both
        // bounds below.
        EXPECT_GT(i.count, 20);
        EXPECT_GE(i.min_x, c.width * 5 / 100);
        EXPECT_LE(i.max_x, c.width * 95 / 100);
    }
}

// Words broken into lines: each line centred in the box, all of them inside it, whatever the
// length of the text.
TEST_F(PlaceholderLabel, WordsBreakIntoCentredLinesInsideTheBox) {
    // The surface is 300 by 160, which leaves 30 pixels free at each side of the box and 20 above
    // and below, so text that overruns the box shows up there.
    const SDL_Rect box{30, 20, 240, 120};
    for (const int repeats : {3, 12, 2000}) {
        std::string text;
        for (int i = 0; i < repeats; ++i) {
            text += i == 0 ? "Choose a language" : " Choose a language";
        }
        SCOPED_TRACE(repeats);
        engine::sdl::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, 300, 160, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(surface.get(), nullptr, 0);
        engine::sdl::draw_text_in_box(*surface, text, box, {255, 255, 255, 255}, fonts_);
        // The bands of rows with ink, and where each band's ink begins and ends.
        struct Band {
            int top = 0, bottom = 0, min_x = 1 << 20, max_x = -1;
        };
        std::vector<Band> bands;
        bool in_band = false;
        for (int y = 0; y < surface->h; ++y) {
            int min_x = 1 << 20;
            int max_x = -1;
            for (int x = 0; x < surface->w; ++x) {
                if (pixel(*surface, x, y).a > 100) {
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                }
            }
            // A row without ink closes the band, so a band equals one line of text only while
            // blank rows separate the lines.
            if (max_x < 0) {
                in_band = false;
                continue;
            }
            if (!in_band) {
                bands.push_back({y, y});
                in_band = true;
            }
            Band& band = bands.back();
            band.bottom = y;
            band.min_x = std::min(band.min_x, min_x);
            band.max_x = std::max(band.max_x, max_x);
        }
        // Must stop the test here if it fails, as front() and back() are undefined on an empty
        // vector.
        ASSERT_GE(bands.size(), 2u) << "on one line";
        EXPECT_GE(bands.front().top, box.y);
        EXPECT_LT(bands.back().bottom, box.y + box.h);
        const int middle = box.x + box.w / 2;
        for (const Band& band : bands) {
            EXPECT_GE(band.min_x, box.x);
            EXPECT_LT(band.max_x, box.x + box.w);
            // Comparing sums avoids halving: the middle is 150, so the ends must add up to 300
            // within 6, at most 3 pixels off centre. Ink from 40 to 259 adds up to 299.
            EXPECT_NEAR(band.min_x + band.max_x, 2 * middle, 6) << "line at " << band.top;
        }
    }
}

TEST(FallbackArt, IsACheckerOfTwoColours) {
    auto art = engine::sdl::draw_checker(64, 64);
    ASSERT_TRUE(art);
    // A diagonal step of 8 pixels keeps the colour and a sideways step of 8 changes it, as squares
    // 8 pixels wide would give.
    EXPECT_TRUE(near_color(pixel(*art, 2, 2), pixel(*art, 10, 10), 0));
    EXPECT_FALSE(near_color(pixel(*art, 2, 2), pixel(*art, 10, 2), 30));
    EXPECT_EQ(pixel(*art, 2, 2).a, 255);
}

}  // namespace
}  // namespace quillora_test

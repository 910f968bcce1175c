// The font size that lets a line fit a width.
#include "engine/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each code unit is `per_char` wide per point of size, except that sizes over `kink` measure
// a little wider than proportionally, as real faces do at their hinted sizes.
class TableMeasurer : public engine::TextMeasurer {
  public:
    engine::Size measure(std::string_view, float size, std::string_view text) override {
        ++calls;
        const float stretch = size > 30 ? 1.1f : 1.0f;
        return {0.5f * size * stretch * static_cast<float>(text.size()), 1.2f * size};
    }
    int calls = 0;
};

struct Case {
    std::string text;
    float size;
    float width;
    float smallest;
    float expected_at_most;  // the size fits; and no more than this
    float expected_at_least;
};

TEST(FontSizeToFit, TakesTheLargestSizeThatFitsAndNeverGoesBelowTheSmallest) {
    const Case cases[] = {
        {"short", 40, 400, 20, 40, 40},                  // fits as asked: unchanged
        {std::string(20, 'x'), 40, 400, 20, 36.4f, 32},  // shrinks past the wider hinted sizes
        {std::string(40, 'x'), 40, 400, 20, 20, 20},     // too long even small: the smallest
        {"", 40, 10, 20, 40, 40},                        // nothing to fit
        {"abc", 10, 400, 20, 20, 20},                    // asked below the smallest: the smallest
    };
    for (const Case& c : cases) {
        TableMeasurer measurer;
        const float size =
            engine::font_size_to_fit(measurer, "f.ttf", c.size, c.text, c.width, c.smallest);
        EXPECT_LE(size, c.expected_at_most) << c.text;
        EXPECT_GE(size, c.expected_at_least) << c.text;
        if (size > c.smallest) {
            EXPECT_LE(measurer.measure("f.ttf", size, c.text).width, c.width) << c.text;
        }
        EXPECT_LT(measurer.calls, 40) << c.text;
    }
}

}  // namespace

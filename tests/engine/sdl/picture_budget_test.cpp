// Sharing a total of decoded pixels among pictures: whole while they fit, the largest cut down.
#include "picture_budget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <ostream>
#include <vector>

namespace quillora_test {
namespace {

using engine::sdl::PictureBudget;
using engine::sdl::PixelSize;

// The share reported when nothing has to be cut. As the largest value of the type, it also makes
// every picture pass the "whole <= share" test below.
constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

struct ShareCase {
    const char* name;
    std::vector<PixelSize> pictures;
    std::size_t budget;  // pixels
    std::size_t share;   // the most pixels one may keep; kWhole: no limit
};

// GoogleTest finds this by the type of its argument and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.name;
}

class ShareTest : public ::testing::TestWithParam<ShareCase> {};

// AllFit adds up to exactly its budget: 100 + 200 + 300 = 600. With one large picture, the small
// ones take 100 + 200 of 1000 and leave it 700. With two large ones, 1100 - 100 = 1000 is split
// into 500 each.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ShareTest,
    ::testing::Values(
        ShareCase{"AllFit", {{10, 10}, {20, 10}, {30, 10}}, 600, kWhole},
        ShareCase{"NoneYet", {}, 0, kWhole},
        ShareCase{"OneLargeTakesWhatIsLeft", {{10, 10}, {20, 10}, {100, 100}}, 1000, 700},
        ShareCase{"TwoLargeShareEqually", {{10, 10}, {50, 100}, {100, 50}}, 1100, 500},
        // 300 fits its equal share of 900, 400 not of the 600 left.
        ShareCase{"ASmallerOneIsCutWithTheLargest", {{30, 10}, {40, 10}, {100, 100}}, 900, 300},
        ShareCase{"NothingToShare", {{10, 10}, {1, 1}}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_P(ShareTest, TheLargestAreCutDownUntilAllFit) {
    const ShareCase& c = GetParam();
    // The budget is given in bytes while the cases count pixels, hence the factor.
    PictureBudget budget(c.budget * PictureBudget::kBytesPerPixel);
    std::vector<std::size_t> pixels;
    for (const PixelSize& p : c.pictures) {
        pixels.push_back(static_cast<std::size_t>(p.width) * p.height);
    }
    budget.share(pixels);
    EXPECT_EQ(budget.share(), c.share);
    std::size_t total = 0;
    for (const PixelSize& p : c.pictures) {
        const PixelSize fitted = budget.fit(p);
        const auto whole = static_cast<std::size_t>(p.width) * p.height;
        const auto kept = static_cast<std::size_t>(fitted.width) * fitted.height;
        total += kept;
        if (whole <= c.share) {
            EXPECT_EQ(fitted.width, p.width);
            EXPECT_EQ(fitted.height, p.height);
        } else {
            // A fitted picture keeps at least one pixel, so with a share of 0 the limit is 1.
            EXPECT_LE(kept, std::max<std::size_t>(c.share, 1));
        }
    }
    // With nothing to share, the one pixel each picture still keeps adds up to more than the
    // budget of 0, so the total is checked just for a real share.
    if (c.share > 0) {
        EXPECT_LE(total, c.budget);
    }
}

struct FitCase {
    const char* name;
    PixelSize picture;
    std::size_t share;
    PixelSize fitted;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

// The share limits the area, so each side shrinks by the square root of the ratio: 4000x1000 cut
// to 250,000 pixels is a sixteenth of the area, thus a quarter of each side, 1000x250. A side that
// would drop below one pixel is held at 1 and the other takes the whole share, as 1x100000 becomes
// 1x100.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FitTest,
    ::testing::Values(FitCase{"SquareHalvedEachWay", {8192, 8192}, 4096 * 4096, {4096, 4096}},
                      FitCase{"WideKeepsItsShape", {4000, 1000}, 1000 * 250, {1000, 250}},
                      FitCase{"TallKeepsItsShape", {300, 1200}, 150 * 600, {150, 600}},
                      FitCase{"TooThinKeepsOnePixelAcross", {1, 100000}, 100, {1, 100}},
                      FitCase{"TooFlatKeepsOnePixelDown", {100000, 2}, 100, {100, 1}},
                      FitCase{"NoShareStillOnePixel", {50, 50}, 0, {1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_P(FitTest, ScalesDownToTheShare) {
    const FitCase& c = GetParam();
    // A budget of exactly the share, shared with one other picture that takes nothing.
    PictureBudget budget(c.share * PictureBudget::kBytesPerPixel);
    budget.share({static_cast<std::size_t>(c.picture.width) * c.picture.height, 0});
    // The expected sizes hold for this share alone, so the test stops here if the budget worked
    // out another.
    ASSERT_EQ(budget.share(), c.share);
    const PixelSize fitted = budget.fit(c.picture);
    EXPECT_EQ(fitted.width, c.fitted.width);
    EXPECT_EQ(fitted.height, c.fitted.height);
}

}  // namespace
}  // namespace quillora_test

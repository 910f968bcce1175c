// The child's rub: one touch from where it starts over the figure and its edges, each slide on
// from where the finger is, in whole points.
#include "desktop/monkey/child_strokes.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

TEST(ChildRub, OneTouchFromTheStartOverTheFigureAndItsEdges) {
    const engine::Rect figure{173, 253, 400, 600};
    // The figure grown by a fifth of its size on each side, within the design.
    const engine::Rect reach{93, 133, 560, 840};
    const engine::Vec2 start{140, 230};
    int early_lifts = 0;
    int taps_again = 0;
    int holds = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        const std::vector<ReplayCommand> rub = child_rub(rng, start, figure);
        ASSERT_GE(rub.size(), 3u);
        EXPECT_EQ(rub.front().kind, Kind::down);
        EXPECT_EQ(rub.front().from, start);
        engine::Vec2 finger = start;
        std::size_t i = 1;
        int slides = 0;
        for (; i < rub.size() && rub[i].kind != Kind::up; ++i) {
            if (rub[i].kind == Kind::frames) {
                ++holds;
                continue;
            }
            ASSERT_EQ(rub[i].kind, Kind::slide);
            EXPECT_EQ(rub[i].from, finger) << "seed " << seed;
            EXPECT_TRUE(reach.contains_point(rub[i].to)) << "seed " << seed;
            EXPECT_EQ(rub[i].to.x, std::round(rub[i].to.x));
            // No faster than a finger at play, give or take the rounding up of the steps.
            const float distance = std::hypot(rub[i].to.x - finger.x, rub[i].to.y - finger.y);
            EXPECT_LE(distance / static_cast<float>(rub[i].steps), kChildFingerSpeed);
            finger = rub[i].to;
            ++slides;
        }
        ASSERT_LT(i, rub.size()) << "seed " << seed << ": the rub never lifts";
        EXPECT_EQ(rub[i].from, finger);
        early_lifts += slides <= 2 ? 1 : 0;
        if (i + 1 < rub.size()) {
            ASSERT_EQ(i + 2, rub.size());
            EXPECT_EQ(rub[i + 1].kind, Kind::tap);
            EXPECT_EQ(rub[i + 1].from, finger);
            ++taps_again;
        }
    }
    // Each way of the child's shows often in 300 rubs.
    EXPECT_GT(early_lifts, 20);
    EXPECT_GT(taps_again, 40);
    EXPECT_GT(holds, 40);
}

}  // namespace
}  // namespace desktop

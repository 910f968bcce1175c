/*
 * Checks how the fixed-step clock turns uneven real time into whole frames and carries the rest.
 */
#include "shell/clock/frame_clock.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

constexpr double kInterval = 1.0 / 60.0;

TEST(FixedStepClock, SixtyIntervalsOfRealTimeGiveSixtyFrames) {
    FixedStepClock clock(kInterval, 0.25);
    int frames = 0;
    for (int i = 0; i < 60; ++i) {
        frames += clock.advance(kInterval);
    }
    EXPECT_EQ(frames, 60);
}

TEST(FixedStepClock, AccumulatesPartsOfAFrameAndCarriesTheRest) {
    FixedStepClock clock(kInterval, 0.25);
    EXPECT_EQ(clock.advance(kInterval * 0.6), 0);
    EXPECT_EQ(clock.advance(kInterval * 0.6), 1);
    // 0.6 + 0.6 gave one frame and left 0.2, so 0.8 is missing; 0.2 + 2.5 then gives two.
    EXPECT_NEAR(clock.until_next(), kInterval * 0.8, 1e-9);
    EXPECT_EQ(clock.advance(kInterval * 2.5), 2);
}

TEST(FixedStepClock, ClampsALongPauseAndIgnoresTimeGoingBack) {
    FixedStepClock clock(kInterval, 0.25);
    // Clamped to 0.25 s, which is 15 frames.
    EXPECT_EQ(clock.advance(30.0), 15);
    EXPECT_EQ(clock.advance(-5.0), 0);
    clock.advance(kInterval * 0.9);
    // Without the reset, 0.9 + 0.5 would give a frame.
    clock.reset();
    EXPECT_EQ(clock.advance(kInterval * 0.5), 0);
}

}  // namespace
}  // namespace desktop

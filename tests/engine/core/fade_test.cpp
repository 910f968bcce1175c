// A stop's fade, as the mixer applies it a block at a time: the sound ends without a step.
#include "engine/fade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

TEST(FadeOut, EndsASoundWithoutAStepAtAnyBlocksEdge) {
    // A loud 200 Hz hum on two channels at 48 kHz, faded over 30 ms in the mixer's blocks.
    constexpr int kRate = 48000;
    constexpr std::size_t kFrames = kRate / 10, kBlock = 1024;
    std::vector<std::int16_t> hum(kFrames * 2);
    for (std::size_t f = 0; f < kFrames; ++f) {
        const auto s = static_cast<std::int16_t>(
            std::lround(20000 * std::sin(6.283185307 * 200 * static_cast<double>(f) / kRate)));
        hum[2 * f] = hum[2 * f + 1] = s;
    }
    std::vector<std::int16_t> out = hum;
    FadeOut fade(kRate, 2, 0.03f);
    for (std::size_t at = 0; at < out.size(); at += kBlock * 2) {
        EXPECT_FALSE(fade.done() && at < 1440 * 2);
        fade.apply(std::span(out).subspan(at, std::min(kBlock * 2, out.size() - at)));
    }
    EXPECT_TRUE(fade.done());
    int largest_step = 0, hum_step = 0;
    for (std::size_t i = 2; i < out.size(); ++i) {
        largest_step = std::max(largest_step, std::abs(out[i] - out[i - 2]));
        hum_step = std::max(hum_step, std::abs(hum[i] - hum[i - 2]));
    }
    // No step larger than the hum's own from one frame to the next (a halt would jump by up to
    // 20000), and silence from 30 ms on.
    EXPECT_LE(largest_step, hum_step + 30);
    for (std::size_t f = 1440; f < kFrames; ++f) {
        ASSERT_EQ(out[2 * f], 0) << f;
    }
    // Halfway through it is at half its loudness.
    EXPECT_NEAR(std::abs(out[2 * 732]), std::abs(hum[2 * 732]) * 0.5, 150);
    EXPECT_GT(std::abs(hum[2 * 732]), 5000);
}

}  // namespace
}  // namespace engine

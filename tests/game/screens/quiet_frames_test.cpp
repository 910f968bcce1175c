// What the game's screens draw again at rest: on a screen whose only motion is the pulse of its
// back button, every frame draws that button's corner alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/frame_recorder.h"
#include "game/screens/Description_screen.h"
#include "game_harness.h"

namespace {

// The most of the screen's 768 × 1024 points that one frame of `Screen` at rest draws again.
template <class Screen>
double largest_share_drawn_at_rest(int frames) {
    GameHarness game;
    EXPECT_NE(game.enter<Screen>(), nullptr);
    game.step_seconds(3);
    engine::FrameRecorder recorder;
    (void)recorder.record(game.engine());
    recorder.drawn();
    double largest = 0;
    for (int i = 0; i < frames; ++i) {
        game.step_frames(1);
        const engine::FrameChange change = recorder.record(game.engine());
        EXPECT_FALSE(change.everywhere);
        double drawn = 0;
        for (const engine::Rect& area : change.areas) {
            drawn += static_cast<double>(area.size.width) * area.size.height;
        }
        largest = std::max(largest, drawn / (768.0 * 1024.0));
        if (change.changed) {
            recorder.drawn();
        }
    }
    return largest;
}

TEST(QuietScreens, AScreenAtRestDrawsOnlyItsPulsingButtonAgain) {
    EXPECT_LT(largest_share_drawn_at_rest<Description_screen>(600), 0.03);
}

}  // namespace

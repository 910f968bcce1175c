#include <gtest/gtest.h>

#include "game/framework/Places.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"
#include "game_harness.h"

namespace {

// The spa's build chooses the in-play panel's fold: a spa that is never built leaves it alone.
TEST(Places, APlaceAskedForAfterAnotherChangeInTheSameFrameIsNeverBuilt) {
    GameHarness game;
    framework::go_to<GamesLink_Screen>();
    framework::go_to(framework::Place::spa);
    game.step_frames(1);
    ASSERT_NE(game.running_screen(), nullptr);
    EXPECT_EQ(game.running_screen()->class_name(), "GamesLink_Screen");
    EXPECT_EQ(globals::setting_panel_open_mode, panel_fold::kNoFold);
}

}  // namespace

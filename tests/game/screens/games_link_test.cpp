/*
 * Checks the screen of links to other games: its build log, its four tiles, the video, previous
 * and home buttons, the back key and the shrinking under a banner. The fixture enters the screen
 * and then clears sounds and host calls, so each test counts only what its own taps cause. Taps go
 * through the harness, and their effect is read from the host's calls, the sounds, the log and the
 * current screen. Tests that leave the screen must not use the fixture's pointer afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game_harness.h"

namespace {

class GamesLink : public testing::Test {
  protected:
    // The log is not cleared here, because the test of the build lines reads what was written
    // while the screen was being entered. A failed ASSERT in SetUp keeps the test body from
    // running.
    void SetUp() override {
        screen = game.enter<GamesLink_Screen>();
        ASSERT_NE(screen, nullptr);
        game.sound().clear();
        game.host().clear();
    }

    GameHarness game;
    GamesLink_Screen* screen = nullptr;
};

TEST_F(GamesLink, BuildWritesItsProgressLinesInOrder) {
    std::vector<std::string> progress;
    for (const auto& line : game.log().lines()) {
        // Other log lines are skipped, so only the order and completeness of the progress lines
        // matter. The numbers jump from 3 to 6.
        if (line.text.ends_with("_level")) {
            progress.push_back(line.text);
        }
    }
    EXPECT_EQ(progress, (std::vector<std::string>{"1_level", "2_level", "3_level", "6_level"}));
}

TEST_F(GamesLink, ShrinksAtOnceWhenTheHostReportsABanner) {
    globals::scale_view = 0.9f;
    game.step_frames(3);
    // Exact equality after three frames means the scale is set in one go, not eased. The anchor at
    // top centre keeps the upper edge in place, so the height is lost at the bottom.
    EXPECT_EQ(screen->scale_y(), screen->factor_y * 0.9f);
    EXPECT_EQ(screen->anchor_point(), (engine::Vec2{0.5f, 1.0f}));
}

class GamesLinkTile : public GamesLink, public testing::WithParamInterface<int> {};

// Tiles are numbered from 1 but stored from 0: tile 3 is game_tiles[2] and must call game3_link
// twice, with the other links at 0.
TEST_P(GamesLinkTile, EveryTapPlaysTheTapSoundAndCallsItsLink) {
    const int tile = GetParam();
    game.tap_node(screen->game_tiles[static_cast<std::size_t>(tile - 1)]);
    game.tap_node(screen->game_tiles[static_cast<std::size_t>(tile - 1)]);

    for (int n = 1; n <= GamesLink_Screen::kTileCount; ++n) {
        EXPECT_EQ(game.host().count("game" + std::to_string(n) + "_link"), n == tile ? 2 : 0);
    }
    EXPECT_EQ(game.sound().effects(),
              (std::vector<std::string>{"level_viewtap.mp3", "level_viewtap.mp3"}));
    // Input stays on after a tap, which is what lets the second tap count as well.
    EXPECT_TRUE(game.engine().dispatcher().enabled());
    EXPECT_EQ(game.screen<GamesLink_Screen>(), screen);
}

// The end of the range is left out, so this runs tiles 1 to 4.
INSTANTIATE_TEST_SUITE_P(EachTile, GamesLinkTile, testing::Range(1, 5),
                         [](const auto& info) { return "Tile" + std::to_string(info.param); });

TEST_F(GamesLink, VideoButtonShowsAnAdvertAndLosesTheBackKeyFor0_8Seconds) {
    // A plain picture at 0.9 of the factors, tested by the screen's own handler; it does not
    // pulse.
    EXPECT_EQ(screen->video_button->kind(), "sprite");
    game.step_seconds(1);
    EXPECT_EQ(screen->video_button->running_action_count(), 0u);
    EXPECT_EQ(screen->video_button->scale_x(), 0.9f * screen->factor_x);
    EXPECT_EQ(screen->video_button->scale_y(), 0.9f * screen->factor_y);

    game.tap_node(screen->video_button);
    EXPECT_EQ(game.host().count("displayVideoAds"), 1);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    // The tap switches off input for the whole game, not just for this button, and that is why the
    // back key is lost too.
    EXPECT_FALSE(game.engine().dispatcher().enabled());

    // Still inside the 0.8 seconds: the key press is dropped, leaving neither a change of screen
    // nor a log line.
    game.step_seconds(0.7);
    game.key_back();
    game.step_frames(1);
    EXPECT_EQ(game.screen<GamesLink_Screen>(), screen);
    EXPECT_FALSE(game.log().contains("You pressed back button"));

    // 0.7 s, one frame and 0.1 s add up to just over 0.8 s, so input is back.
    game.step_seconds(0.1);
    EXPECT_TRUE(game.engine().dispatcher().enabled());
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
}

TEST_F(GamesLink, PreviousLeadsBackToTheActivitySelection) {
    game.tap_node(screen->previous_button);
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
    // Only the first sound is compared, so sounds that follow the tap do not matter here.
    EXPECT_EQ(game.sound().effects().front(), "level_viewtap.mp3");
}

TEST_F(GamesLink, HomeButtonAndBackKeyLeadToTheMainMenu) {
    game.tap_node(screen->home_button);
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_EQ(game.sound().effects().front(), "click.mp3");

    // The home button has already left the first screen, so a new one is entered to try the back
    // key.
    ASSERT_NE(game.enter<GamesLink_Screen>(), nullptr);
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_TRUE(game.log().contains("You pressed back button"));
}

TEST_F(GamesLink, WithABannerATouchLandsOnThePreviousButtonDrawnUnderIt) {
    globals::scale_view = 0.9f;
    game.step_frames(3);
    // Comparing with a bare 0.9 relies on factor_y being 1 in this harness. The box below is read
    // after the shrink, so it is where the button is drawn now.
    ASSERT_EQ(screen->scale_y(), 0.9f);
    // Just above the previous button as it is drawn: a miss.
    const engine::Rect box = screen->previous_button->world_bounding_box();
    // Ten points above the top edge, since y grows upwards. The silence checked below shows that
    // no other button took the tap either.
    game.tap({box.mid_x(), box.max_y() + 10});
    game.step_frames(1);
    ASSERT_EQ(game.screen<GamesLink_Screen>(), screen);
    ASSERT_TRUE(game.sound().effects().empty());

    // Just inside its drawn bottom edge: back to the hub.
    game.tap({box.mid_x(), box.min_y() + 10});
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

}  // namespace

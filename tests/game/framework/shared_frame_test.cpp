// Several events in one frame, the way the window player delivers everything pending before it
// steps: a scene change asked for by one of them ends the old screen's frame, so nothing behind
// it (input, timers) can lock input for good or ask for a second change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/activities/spa/spa_screen_playarea.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game_harness.h"

namespace {

constexpr const char* kTap = "tap_sound.mp3";

[[nodiscard]] bool input_enabled(GameHarness& game) {
    return game.engine().dispatcher().enabled();
}

[[nodiscard]] int effects_played(GameHarness& game, const std::string& file) {
    const auto effects = game.sound().effects();
    return static_cast<int>(std::count(effects.begin(), effects.end(), file));
}

// The new screen takes input: its back key is heard.
void expect_back_key_heard(GameHarness& game) {
    const int before = game.log().count("You pressed back button");
    game.key_back();
    EXPECT_EQ(game.log().count("You pressed back button"), before + 1);
}

struct LeaveCase {
    const char* name;
    bool on_games_link;  // else on the hub
    // Asks for the change; runs inside the together block.
    std::function<void(GameHarness&)> leave;
    bool lands_on_main_menu;  // else the activity selection
};

class LeaveWithVideoTap : public testing::TestWithParam<LeaveCase> {};

// A change asked for, then a video-advert tap aimed at the old screen in the same frame: the tap
// is dropped, so its 0.8 s lock (whose timer would die with the old screen) never starts, and the
// next screen takes input.
TEST_P(LeaveWithVideoTap, TheTapIsDroppedAndTheNextScreenTakesInput) {
    GameHarness game;
    auto* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    engine::Sprite* video = hub->video_button;
    if (GetParam().on_games_link) {
        auto* link = game.enter<GamesLink_Screen>();
        ASSERT_NE(link, nullptr);
        video = link->video_button;
    }
    const engine::Vec2 video_point = centre(video);
    game.together([&] {
        GetParam().leave(game);
        game.tap(video_point);
    });
    game.step_frames(1);

    if (GetParam().lands_on_main_menu) {
        EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    } else {
        EXPECT_NE(game.screen<level_screen>(), nullptr);
    }
    EXPECT_EQ(game.host().count("displayVideoAds"), 0);
    EXPECT_TRUE(input_enabled(game));
    game.step_seconds(1);
    EXPECT_TRUE(input_enabled(game));
    expect_back_key_heard(game);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LeaveWithVideoTap,
    testing::Values(
        LeaveCase{"HubBackKey", false, [](GameHarness& g) { g.key_back(); }, true},
        LeaveCase{"HubHome", false,
                  [](GameHarness& g) { g.tap(centre(g.screen<level_screen>()->home_button)); },
                  true},
        LeaveCase{"GamesLinkBackKey", true, [](GameHarness& g) { g.key_back(); }, true},
        LeaveCase{"GamesLinkHome", true,
                  [](GameHarness& g) { g.tap(centre(g.screen<GamesLink_Screen>()->home_button)); },
                  true},
        LeaveCase{
            "GamesLinkPrevious", true,
            [](GameHarness& g) { g.tap(centre(g.screen<GamesLink_Screen>()->previous_button)); },
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// The spa's back key, then a tap on the in-play settings button in the same frame: the panel
// never hears the tap (no sound, no fold) and the activity selection takes input.
TEST(SharedFrame, ActivityBackKeyDropsThePanelTapBehindIt) {
    GameHarness game;
    ASSERT_NE(game.enter<spa_screen_playarea>(), nullptr);
    ASSERT_NE(globals::Setting_Playarea, nullptr);
    const engine::Vec2 toggle = centre(globals::Setting_Playarea->toggle_button);
    const int taps = effects_played(game, kTap);
    game.together([&] {
        game.key_back();
        game.tap(toggle);
    });
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_EQ(effects_played(game, kTap), taps);
    EXPECT_TRUE(input_enabled(game));
    expect_back_key_heard(game);
}

// The first change of a frame wins, and the later one builds no screen. On the hub a spa tile
// tap changes the scene one second later; Next is touched in exactly the frame its timer fires.
TEST(SharedFrame, NextTouchedInTheFrameTheTileTimerFiresWins) {
    GameHarness game;
    auto* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    game.tap(centre(hub->spa_tile));
    game.step_frames(57);
    ASSERT_TRUE(hub->is_scheduled(&level_screen::spa_replace));
    game.touch_down(centre(hub->next_button));
    game.touch_up(centre(hub->next_button));
    EXPECT_NE(game.screen<GamesLink_Screen>(), nullptr);
    EXPECT_EQ(globals::Setting_Playarea, nullptr);  // the spa was never built
    game.step_seconds(2);
    EXPECT_NE(game.screen<GamesLink_Screen>(), nullptr);
}

// In the spa, the panel's level button returns to the hub half a second later; the back key
// released in the frame that timer fires asks for the hub first, and only one hub is built.
TEST(SharedFrame, BackKeyInTheFrameThePanelLevelTimerFiresBuildsOneHub) {
    GameHarness game;
    ASSERT_NE(game.enter<spa_screen_playarea>(), nullptr);
    Setting_Playarea* panel = globals::Setting_Playarea;
    ASSERT_NE(panel, nullptr);
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.3);
    game.tap(centre(panel->button_menus[1]->children().front().get()));
    game.step_frames(28);
    ASSERT_TRUE(panel->is_scheduled(&Setting_Playarea::goto_levelScreen));
    const int adverts = game.host().count("showFullAd");

    game.key_back();
    EXPECT_EQ(game.host().count("showFullAd"), adverts + 1);
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_EQ(game.host().count("showFullAd"), adverts + 1);
}

}  // namespace

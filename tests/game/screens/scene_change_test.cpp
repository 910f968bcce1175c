/*
 * Checks what must not leak from one scene into the next: an input lock whose timer dies with its
 * screen, a back key pressed under a lock, and the global pointer to the settings panel. The hub
 * tests start on level_screen, leave it through a tile and return with the back key; the last test
 * creates panels directly, without a scene.
 */
#include <gtest/gtest.h>

#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game_harness.h"
#include "shell_engine.h"

namespace {

// Starts on the activity selection screen.
class HubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.engine().replace_scene(level_screen::createScene());
        game_.step_frames(1);
        // Borrowed from the running scene: hub_ must not be used once another screen has replaced
        // it.
        hub_ = game_.screen<level_screen>();
        ASSERT_NE(hub_, nullptr);
    }

    [[nodiscard]] bool input_enabled() { return game_.engine().dispatcher().enabled(); }

    GameHarness game_;
    level_screen* hub_ = nullptr;
};

// The makeup tile changes the scene after 1 s; a video advert tapped meanwhile locks input for
// 0.8 s, so its timer dies with the hub. The makeup screen must still take input.
TEST_F(HubTest, LockRunningAcrossTheSceneChangeDoesNotFreezeTheNextScreen) {
    game_.tap_node(hub_->makeup_tile);
    game_.step_seconds(0.5);
    game_.tap_node(hub_->video_button);
    ASSERT_FALSE(input_enabled());
    ASSERT_EQ(game_.host().count("displayVideoAds"), 1);

    // Now 1.1 s after the makeup tap, so the scene has changed, but only 0.6 s into the 0.8 s
    // lock. Input can be on here only if the change itself lifted the lock.
    game_.step_seconds(0.6);
    ASSERT_NE(game_.screen<Makeup_screen_playarea>(), nullptr);
    EXPECT_TRUE(input_enabled());

    game_.key_back();
    game_.step_frames(1);
    EXPECT_NE(game_.screen<level_screen>(), nullptr);
}

TEST_F(HubTest, BackKeyDuringTheVideoLockIsLost) {
    game_.tap_node(hub_->video_button);
    game_.key_back();
    game_.step_frames(1);
    EXPECT_EQ(game_.screen<level_screen>(), hub_);
    EXPECT_FALSE(game_.log().contains("You pressed back button"));

    // The lock has run out and input is back; the log was still empty of the first key press, so
    // it was dropped, not queued.
    game_.step_seconds(0.8);
    EXPECT_TRUE(input_enabled());
    game_.key_back();
    EXPECT_TRUE(game_.log().contains("You pressed back button"));
}

TEST_F(HubTest, SpaPanelPointerIsClearedWhenTheSpaGoes) {
    game_.tap_node(hub_->spa_tile);
    game_.step_seconds(1.1);
    auto* spa = game_.screen<spa_screen_playarea>();
    ASSERT_NE(spa, nullptr);
    ASSERT_NE(globals::Setting_Playarea, nullptr);
    EXPECT_EQ(globals::Setting_Playarea->parent(), spa);

    game_.key_back();
    game_.step_frames(1);
    ASSERT_NE(game_.screen<level_screen>(), nullptr);
    EXPECT_EQ(globals::Setting_Playarea, nullptr);
}

TEST(SettingPanelPointer, OnlyThePanelItPointsToClearsIt) {
    ShellEngine shell;
    auto kept = Setting_Playarea::create();
    auto other = Setting_Playarea::create();
    globals::Setting_Playarea = kept.get();
    // Destroying a panel that the global does not point to must leave it alone, or a late teardown
    // would clear the pointer to a newer panel.
    other.reset();
    EXPECT_EQ(globals::Setting_Playarea, kept.get());
    kept.reset();
    EXPECT_EQ(globals::Setting_Playarea, nullptr);
}

}  // namespace

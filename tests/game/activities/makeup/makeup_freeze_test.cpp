#include <gtest/gtest.h>

#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "makeup_fixture.h"

namespace makeup_test {
namespace {

// The settings panel's level button changes the scene half a second after its tap. A choice
// made in that half second locks input for 0.7 s, and the timer that would end the lock dies
// with the makeup screen: the hub must still take touches and the back key.
TEST_F(MakeupTest, AChoiceWhileTheLevelButtonIsPendingLeavesTheHubWithWorkingInput) {
    const Category& lips = kCategories[4];
    open(lips);
    const std::vector<Setting_Playarea*> panels = children_of<Setting_Playarea>(*screen);
    ASSERT_EQ(panels.size(), 1u);
    Setting_Playarea& panel = *panels[0];

    game.tap_node(panel.toggle_button);
    game.step_seconds(1.5);  // folded out, and the panel takes taps again
    game.tap_node(panel.button_menus[1]->children().front().get());
    game.step_seconds(0.2);
    game.tap_node(thumbnail(lips, 3));
    EXPECT_EQ(image_of(layer(lips)), "Lips 3_Use.png");
    EXPECT_FALSE(input_enabled());

    game.step_seconds(0.4);
    auto* hub = game.screen<level_screen>();
    ASSERT_NE(hub, nullptr);
    game.step_seconds(1.0);
    EXPECT_TRUE(input_enabled());

    // A tile touch reaches the hub and leads on to its activity.
    game.tap_node(hub->makeup_tile);
    game.step_seconds(1.1);
    EXPECT_NE(game.screen<Makeup_screen_playarea>(), nullptr);
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

// The back key and a choice in one frame: the change is asked for first, so the choice and its
// lock never reach the makeup screen, and the hub takes touches at once.
TEST_F(MakeupTest, ABackKeyAndAChoiceInOneFrameLeaveTheHubWithWorkingInput) {
    const Category& blusher = kCategories[5];
    open(blusher);
    const int counted = globals::FullScreen_ad;
    const engine::Vec2 item = centre(thumbnail(blusher, 2));
    game.together([&] {
        game.key_back();
        game.tap(item);
    });
    game.step_frames(1);
    auto* hub = game.screen<level_screen>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(globals::FullScreen_ad, counted);
    EXPECT_TRUE(input_enabled());
    game.tap_node(hub->makeup_tile);
    game.step_seconds(1.1);
    EXPECT_NE(game.screen<Makeup_screen_playarea>(), nullptr);
}

}  // namespace
}  // namespace makeup_test

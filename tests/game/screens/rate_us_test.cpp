/*
 * Checks the popup that asks for a rating before the dress-up tile of the activity selection
 * unlocks. The fixture enters level_screen, taps the locked tile to open the popup and clears the
 * recorded sounds and host calls, so that a test sees just what its own taps cause. Rating stores
 * a key and sets a global, which the hub picks up on the next frame; closing leaves both
 * unchanged. Either button moves the popup's nodes far off screen instead of removing it, so old
 * popups remain children of the hub and must be told apart from a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/platform/file_store.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Rate_Us_Popup_screen.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game_harness.h"

namespace {

// Outside the 768 × 1024 screen on both axes, so a node moved here can be neither seen nor tapped.
constexpr engine::Vec2 kParked{2000, 2000};

std::vector<const engine::Node*> parkable(const Rate_Us_Popup_screen& popup) {
    return {popup.backdrop_menu, popup.popup_art,   popup.popup_title, popup.unlock_label,
            popup.rate_label,    popup.rate_button, popup.close_button};
}

// Opens the store file afresh instead of asking the running game's store, so a value that was set
// but not yet written to disk would not be found.
int stored_in_file(const GameHarness& game) {
    const engine::FileStore file(game.data_dir() / engine::kStoreFileName);
    return file.get_int(keys::chack_lock_level);
}

class RateUs : public testing::Test {
  protected:
    void SetUp() override { enter_and_open(); }

    void enter_and_open() {
        hub = game.enter<level_screen>();
        ASSERT_NE(hub, nullptr);
        popup = open_popup();
        ASSERT_NE(popup, nullptr);
        game.sound().clear();
        game.host().clear();
    }

    // Taps the dress-up tile and returns the last popup among the hub's children, since parked
    // ones stay in the list ahead of it. Returns null when there is none.
    Rate_Us_Popup_screen* open_popup() {
        game.tap(centre(hub->dress_tile));
        const std::vector<Rate_Us_Popup_screen*> shown = children_of<Rate_Us_Popup_screen>(*hub);
        return shown.empty() ? nullptr : shown.back();
    }

    GameHarness game;
    level_screen* hub = nullptr;
    Rate_Us_Popup_screen* popup = nullptr;
};

TEST_F(RateUs, IsLaidOutWithItsButtonsOnThePopup) {
    EXPECT_EQ(popup->unlock_label->string(), "To unlock this room,");
    EXPECT_EQ(popup->rate_label->string(), "please rate our game!");
    EXPECT_EQ(popup->unlock_label->font_file(), "fonts/Marker Felt.ttf");
    EXPECT_EQ(popup->rate_button->tag(), Rate_Us_Popup_screen::kRateTag);
    EXPECT_EQ(popup->close_button->tag(), Rate_Us_Popup_screen::kCloseTag);
    EXPECT_EQ(popup->backdrop_button->tag(), Rate_Us_Popup_screen::kBackdropTag);
    // The title art is placed far above the screen.
    EXPECT_GT(popup->popup_title->world_bounding_box().min_y(), 1024);

    const engine::Rect art = popup->popup_art->world_bounding_box();
    const engine::Rect rate = popup->rate_button->world_bounding_box();
    const engine::Rect close = popup->close_button->world_bounding_box();
    // Two opposite corners inside the art are enough, because both boxes are axis-aligned
    // rectangles.
    for (const engine::Rect& button : {rate, close}) {
        EXPECT_TRUE(art.contains_point(button.origin));
        EXPECT_TRUE(art.contains_point({button.max_x(), button.max_y()}));
    }
    EXPECT_FALSE(rate.intersects_rect(close));
}

// Steps until the node's scale is `value`: the frames it took, or -1 after `limit` frames.
int frames_until_scale(GameHarness& game, const engine::Node& node, float value, int limit) {
    // Steps before it compares, so the result is at least 1 and a pulse that has just reached one
    // end can be timed to the other by calling again.
    for (int frame = 1; frame <= limit; ++frame) {
        game.step_frames(1);
        if (std::abs(node.scale_x() - value) < 1e-4f) {
            return frame;
        }
    }
    return -1;
}

TEST_F(RateUs, RateButtonPulsesBetween0_85And0_9WhileCloseStaysStill) {
    const engine::Node& rate = *popup->rate_button;
    // The phase of the pulse is unknown here, so this first call just brings it to its small end.
    // From there it takes 48 frames up and 48 down, and the loop below watches one whole cycle of
    // 96.
    ASSERT_GE(frames_until_scale(game, rate, 0.85f, 200), 0);
    EXPECT_EQ(frames_until_scale(game, rate, 0.9f, 200), 48);
    EXPECT_EQ(frames_until_scale(game, rate, 0.85f, 200), 48);
    for (int frame = 0; frame < 96; ++frame) {
        game.step_frames(1);
        EXPECT_GE(rate.scale_x(), 0.85f - 1e-4f);
        EXPECT_LE(rate.scale_x(), 0.9f + 1e-4f);
        EXPECT_EQ(popup->close_button->scale_x(), 0.9f);
        EXPECT_EQ(popup->close_button->scale_y(), 0.9f);
    }
}

TEST_F(RateUs, RateStoresTheKeyAndUnlocksTheTileWithinAFrame) {
    game.tap(centre(popup->rate_button));
    EXPECT_EQ(game.host().count("rateUs"), 1);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(globals::get_rateus_item, globals::kRated);
    // No frame has been stepped since the tap: the key is already on disk when the tap returns, so
    // quitting right after it loses nothing.
    EXPECT_EQ(stored_in_file(game), 2);
    for (const engine::Node* node : parkable(*popup)) {
        EXPECT_EQ(node->position(), kParked);
    }

    // The hub reacts to the rating in its own frame update, so the tile needs this step before it
    // is checked.
    game.step_frames(1);
    EXPECT_EQ(hub->dress_tile->opacity(), 255);
    EXPECT_FALSE(hub->dress_lock->visible());
    // The parked popup stays a child of the hub.
    EXPECT_EQ(children_of<Rate_Us_Popup_screen>(*hub).size(), 1u);
}

TEST_F(RateUs, RatingUnlocksTheDressUpActivityForGood) {
    game.tap(centre(popup->rate_button));
    game.restart();
    // The restart has reset the global while the store still holds 2, so the open tile below can
    // come only from the stored key. The hub has to be fetched again, as the old pointer belongs
    // to the previous run.
    ASSERT_EQ(globals::get_rateus_item, globals::kNotRated);
    EXPECT_EQ(game.store().get_int(keys::chack_lock_level), 2);

    hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->dress_tile->opacity(), 255);
    game.tap(centre(hub->dress_tile));
    EXPECT_TRUE(children_of<Rate_Us_Popup_screen>(*hub).empty());
    game.step_seconds(3);
    EXPECT_NE(game.screen<Dressup_playarea>(), nullptr);
}

TEST_F(RateUs, CloseKeepsTheTileLockedAndTheNextTouchOpensANewPopup) {
    game.tap(centre(popup->close_button));
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(game.host().count("rateUs"), 0);
    for (const engine::Node* node : parkable(*popup)) {
        EXPECT_EQ(node->position(), kParked);
    }
    // After a rating one frame is enough to unlock the tile; two pass here, so a wrong unlock
    // would have shown.
    game.step_frames(2);
    EXPECT_EQ(globals::get_rateus_item, globals::kNotRated);
    EXPECT_EQ(game.store().get_int(keys::chack_lock_level), 0);
    EXPECT_EQ(hub->dress_tile->opacity(), 200);

    Rate_Us_Popup_screen* second = open_popup();
    ASSERT_NE(second, nullptr);
    // Closing does not lead to reuse: the second touch creates another popup, while the first
    // stays parked beside it as a child of the hub.
    EXPECT_NE(second, popup);
    EXPECT_EQ(children_of<Rate_Us_Popup_screen>(*hub).size(), 2u);
    EXPECT_EQ(popup->popup_art->position(), kParked);
    EXPECT_NE(second->popup_art->position(), kParked);
}

TEST_F(RateUs, BackKeyLeadsToTheMainMenuWithoutUnlocking) {
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_EQ(globals::get_rateus_item, globals::kNotRated);
    EXPECT_EQ(game.store().get_int(keys::chack_lock_level), 0);
    EXPECT_EQ(game.host().count("rateUs"), 0);
}

TEST_F(RateUs, BackdropTakesTheTapsAwayFromTheTilesUntilThePopupIsParked) {
    game.tap(centre(hub->spa_tile));
    game.tap(centre(hub->dress_tile));
    // Activities open with a delay after their tile is tapped. Waiting 1.5 s, longer than the 1 s
    // that suffices for the spa below, shows that no change of screen was pending.
    game.step_seconds(1.5);
    EXPECT_EQ(game.screen<level_screen>(), hub);
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_EQ(children_of<Rate_Us_Popup_screen>(*hub).size(), 1u);

    game.tap(centre(popup->close_button));
    // The same tap that the backdrop swallowed above now reaches the spa tile.
    game.tap(centre(hub->spa_tile));
    game.step_seconds(1);
    EXPECT_NE(game.screen<spa_screen_playarea>(), nullptr);
}

}  // namespace

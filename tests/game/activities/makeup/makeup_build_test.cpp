/*
 * Checks the makeup screen as it stands once built, then the little that happens around that
 * state. Each test uses the MakeupTest fixture, whose `game` takes the taps and time steps and
 * whose `screen` is read back directly. The first tests compare children, z-orders, thumbnails and
 * category flags with fixed tables. The later ones act: one changes every category, leaves and
 * enters again, and one taps the video button and follows the input lock until it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/menu.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"
#include "makeup_fixture.h"

namespace makeup_test {
namespace {

// One expected child. A row's place in the list matters as much as its fields, since it is matched
// with the child at the same index.
struct Built {
    const char* image;
    engine::Vec2 position;
    int z;
};

// The screen's children in the order they are drawn (equal z-order: the order of the build).
TEST_F(MakeupTest, BuildsThePrincessAndTheToolBarInDrawingOrder) {
    // All z-orders here are 0, so only the order of building decides what covers what: the eye
    // white and the lens come before the character, the lashes and lips after. A sprite added in
    // the middle shifts every later row.
    const std::vector<Built> expected{
        {"makeup_I-Pad-Size.png", {384, 512}, 0},
        {"Eye-White-Part.png", {362.035675f, 669.739319f}, 0},
        {"Lence 5_Use.png", {361.035675f, 663.750732f}, 0},
        {"makeup_Character.png", {365, 523}, 0},
        {"Eye Shadow 1_Use.png", {366.029114f, 670.739319f}, 0},
        {"Eye Lash 4_Use.png", {362.035675f, 670.739319f}, 0},
        {"Neckless 3_Use.png", {369.0242f, 234.45752f}, 0},
        {"makeupHair 4_Use.png", {360.03894f, 667.742554f}, 0},
        {"Lips 1_Use.png", {365.027466f, 524.978699f}, 0},
        {"Blusher-1_Use.png", {371.020905f, 593.86554f}, 0},
        {"Bottom-Penall.png", {384, 20.578857f}, 0},
        {"Bottom-Penall.png", {384, 159.578857f}, 0},
        {"down_panal_next_button.png", {735.422363f, 310.334534f}, 0},
        {"down_panal_back_button.png", {-30, 310.334534f}, 0},
        {"Lence-Tool-Penal.png", {150, 190}, 0},
        {"Eye-Lash-Tool-Penal.png", {370, 230}, 0},
        {"Eye-Shadow-Tool.png", {650, 200}, 0},
        {"Comb-Tool-penal.png", {1650, 200}, 0},
        {"Lipstick-Penal.png", {1500, 150}, 0},
        {"Blusher-Tool-Penal.png", {1500, 150}, 0},
        {"Earing-Tool-Penal.png", {1500, 150}, 0},
        {"Neckless-Tool-Penal.png", {1500, 150}, 0},
        {"Side-Penal.png", {1500, 520}, 0},
        {"dress_up_next_button.png", {1500, 140}, 0},
        {"dress_up_back_button.png", {1500, 905}, 0},
    };
    const auto& children = screen->children();
    // Strictly more, because other children such as the thumbnails and the video menu are not in
    // the list. The assertion also stops the test before the loop could index past the end.
    ASSERT_GT(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].image);
        EXPECT_EQ(image_of(children[i].get()), expected[i].image);
        EXPECT_EQ(children[i]->position(), expected[i].position);
        EXPECT_EQ(children[i]->z_order(), expected[i].z);
    }
    // Built has no scale, so the one squeezed panel is checked apart: full width, four fifths of
    // its height.
    EXPECT_EQ(screen->side_panel->scale_x(), 1.0f);
    EXPECT_EQ(screen->side_panel->scale_y(), 0.8f);
}

TEST_F(MakeupTest, TheEarringIsDrawnOverTheSettingsPanelAndUnderTheVideoButton) {
    EXPECT_EQ(image_of(screen->earring_layer), "Earing 10_Use.png");
    EXPECT_EQ(screen->earring_layer->position(), engine::Vec2(370.020905f, 516.991821f));
    // 10 lies between the settings panel's 5 and the video menu's 100, and these three numbers
    // give the drawing order the test is named for.
    EXPECT_EQ(screen->earring_layer->z_order(), 10);
    const std::vector<Setting_Playarea*> panels = children_of<Setting_Playarea>(*screen);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->z_order(), 5);
    EXPECT_EQ(globals::setting_panel_open_mode, panel_fold::kFoldRight);
    EXPECT_EQ(screen->video_ad_menu->z_order(), 100);
    EXPECT_EQ(screen->video_ad_menu->position(), engine::Vec2(60.430603f, 850.25061f));

    const auto& children = screen->children();
    // The child list agrees with the z-orders: 100 comes last and 10 just before it.
    EXPECT_EQ(children.back().get(), screen->video_ad_menu);
    EXPECT_EQ(children[children.size() - 2].get(), screen->earring_layer);
}

TEST_F(MakeupTest, EveryThumbnailIsBuiltAtItsFactorAndParkedOffScreen) {
    struct Case {
        const Category& category;
        const char* pattern;
        float factor;
    };
    // Rows are tied to kCategories by index, so reordering that table means reordering this one.
    const Case cases[] = {
        {kCategories[0], "Lence %d_Penal.png", 1.0f},
        {kCategories[1], "Hair %d_Penal.png", 0.6f},
        {kCategories[2], "Eye Lash %d_Penal.png", 0.8f},
        {kCategories[3], "Eye Shadow %d_Penal.png", 0.7f},
        {kCategories[4], "Lip %d_Penal.png", 1.0f},
        {kCategories[5], "Blusher %d_Penal.png", 1.0f},
        {kCategories[6], "Earing %d_Penal.png", 1.0f},
        {kCategories[7], "neckless_panel_%d.png", 0.3f},
    };
    for (const Case& c : cases) {
        for (int k = 1; k <= framework::kItemCount; ++k) {
            SCOPED_TRACE(std::string(c.category.name) + " " + std::to_string(k));
            const engine::Sprite* t = thumbnail(c.category, k);
            EXPECT_EQ(image_of(t), framework::item_image(c.pattern, k));
            EXPECT_EQ(t->scale_x(), c.factor);
            EXPECT_EQ(t->scale_y(), c.factor);
            EXPECT_EQ(t->position().x, 1500.0f);
            // The height is only bounded, while x must be exactly the parking place.
            EXPECT_GE(t->position().y, 280.0f);
            EXPECT_LE(t->position().y, 780.0f);
        }
    }
}

TEST_F(MakeupTest, StartsWithNoCategoryOpenOnTheFirstToolPage) {
    EXPECT_EQ(screen->tool_page, 1);
    EXPECT_EQ(screen->item_page, 0);
    for (const Category& c : kCategories) {
        EXPECT_EQ(screen->*c.flag, 0) << c.name;
    }
    // Until a category opens, the right of the screen holds nothing to touch.
    game.tap({715, 700});
    game.tap({715, 465});
    // A thumbnail hit at either point would have played a sound and locked input, so silence and
    // open input together show that nothing was touched.
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_TRUE(input_enabled());
}

TEST_F(MakeupTest, ANewVisitShowsTheDefaultLook) {
    for (const Category& c : kCategories) {
        open(c);
        // The item must differ from the default, or the test would pass without any reset: a start
        // item of 1 gives 2, a start item of 5 gives 1.
        choose(c, c.start_item == 1 ? 2 : 1);
    }
    game.key_back();
    game.step_frames(1);
    // Makes sure the first visit has really ended before enter() begins the second.
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    enter();
    for (const Category& c : kCategories) {
        EXPECT_EQ(image_of(layer(c)), chosen_image(c, c.start_item)) << c.name;
        EXPECT_EQ(screen->*c.flag, 0) << c.name;
    }
    EXPECT_EQ(screen->tool_page, 1);
}

TEST_F(MakeupTest, TheVideoButtonAsksForAVideoAndLocksInput) {
    game.tap_node(screen->video_ad_item);
    EXPECT_EQ(game.host().count("displayVideoAds"), 1);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    EXPECT_FALSE(input_enabled());
    game.key_back();
    // The back key came during the lock, so the same screen must still be showing.
    EXPECT_EQ(game.screen<Makeup_screen_playarea>(), screen);
    // The lock ends with time alone; the test does nothing else to release it.
    game.step_seconds(0.8);
    EXPECT_TRUE(input_enabled());
}

}  // namespace
}  // namespace makeup_test

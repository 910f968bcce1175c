/*
 * Checks the dress-up screen as a visit begins: the starting look, the sliding category column,
 * the parked thumbnails and arrows, the video button, the settings panel and the way out by the
 * back key. Most tests read the visit that the fixture's SetUp has entered, half a second old and
 * with its records cleared. A test of something earlier than that, such as the slide or the
 * build's log lines, makes a screen of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dressup_fixture.h"
#include "engine/menu.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"

namespace dressup_test {
namespace {

constexpr int kFps = 60;

struct LayerCase {
    const char* name;
    engine::Sprite* D::*field;
    const char* image;
    engine::Vec2 position;
    int z_order;
};

// The room, the face and the starting look, in drawing order.
const LayerCase kLook[] = {
    {"background", &D::background, "Dress_I Pad Size.png", {384, 512}, 0},
    {"eye_white", &D::eye_white_layer, "dress_Eye-White-Part.png", {359.04f, 873.41f}, 0},
    {"body", &D::character_body, "dress_Character.png", {384, 520}, 0},
    {"eye_shadow", &D::eye_shadow_layer, "Eye-Shadow-8_Use.png", {359.04f, 876.40f}, 0},
    {"eye_lash", &D::eye_lash_layer, "Eye-Lash-1_Use.png", {359.04f, 872.41f}, 0},
    {"blusher", &D::blusher_layer, "Blusher-1_Use.png", {397.98f, 890.38f}, 0},
    {"left_eyeball", &D::left_eyeball_layer, "Left-Eye-Ball.png", {336.08f, 872.41f}, 0},
    {"right_eyeball", &D::right_eyeball_layer, "Right-Eye-Ball.png", {381.00f, 871.41f}, 0},
    {"lips", &D::lips_layer, "Lips-1_Use.png", {359.04f, 835.47f}, 0},
    {"shoes", &D::shoes_layer, "Shoe 3_use.png", {427.93f, 165.57f}, 0},
    {"dress_down", &D::dress_down_layer, "Dress-Down 1_Use.png", {355.05f, 358.25f}, 5},
    {"dress", &D::dress_layer, "Dress-up 1_Use.png", {359.04f, 703.69f}, 5},
    {"necklace", &D::necklace_layer, "Neckless-8_Use.png", {363.03f, 776.57f}, 5},
    {"hair", &D::hair_layer, "Hair-8_Use.png", {359.04f, 859.42f}, 6},
    {"earring", &D::earring_layer, "Earing-4_Use.png", {360.04f, 838.46f}, 10},
    {"bracelet", &D::bracelet_layer, "Braclate 10_Use.png", {259.20f, 636.80f}, 500},
    {"hand", &D::hand_layer, "D-hand.png", {363.03f, 612.83f}, 6},
    {"gloves", &D::gloves_layer, "Gloves 1_use.png", {365.03f, 614.83f}, 6},
    {"purse", &D::purse_layer, "Purse-1_Use.png", {464.87f, 504.01f}, 6},
};

// A failed ASSERT leaves only this helper, not the calling test. The table has no scales, so they
// are checked after the loop.
void expect_start_look(const Dressup_playarea& screen) {
    const engine::Node* previous = nullptr;
    for (const LayerCase& c : kLook) {
        SCOPED_TRACE(c.name);
        const engine::Sprite* layer = screen.*c.field;
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(image_of(layer), c.image);
        EXPECT_NEAR(layer->position().x, c.position.x, 1e-3);
        EXPECT_NEAR(layer->position().y, c.position.y, 1e-3);
        EXPECT_EQ(layer->z_order(), c.z_order);
        EXPECT_TRUE(layer->visible());
        // Added in this order: equal z-orders draw in the order of the table.
        if (previous != nullptr && previous->z_order() == layer->z_order()) {
            const auto& children = screen.children();
            // Gives a node's place among the screen's children, or children.size() when it is not
            // there. Both returns must have one type, hence the std::size_t counter.
            const auto index = [&](const engine::Node* node) {
                for (std::size_t i = 0; i < children.size(); ++i) {
                    if (children[i].get() == node) {
                        return i;
                    }
                }
                return children.size();
            };
            // Only neighbouring rows are compared: gloves must come after the hand, both at 6,
            // while hair, also at 6, is parted from the hand by the earring and bracelet rows.
            EXPECT_LT(index(previous), index(layer));
        }
        previous = layer;
    }
    EXPECT_EQ(screen.right_eyeball_layer->scale_x(), 0.95f);
    EXPECT_EQ(screen.right_eyeball_layer->scale_y(), 0.95f);
    EXPECT_EQ(screen.character_body->scale_x(), 1.0f);
}

// Enters again because SetUp has already cleared the log of the first entry. Other log lines are
// passed over, but an expected line that is missing, repeated or out of order makes seen differ
// from expected.
TEST_F(DressupTest, BuildsItsLinesInOrder) {
    screen = game.enter<Dressup_playarea>();
    const std::vector<std::string> expected{"Main Dressup", "Main lash", "Main useitem",
                                            "Main panel", "Main Setting_Playarea"};
    std::vector<std::string> seen;
    for (const auto& line : game.log().lines()) {
        for (const std::string& text : expected) {
            if (line.text == text) {
                seen.push_back(text);
            }
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(DressupTest, EveryVisitStartsFromTheSameLook) {
    expect_start_look(*screen);
    EXPECT_EQ(screen->hair_choice, 0);

    // Dress her up in every category, leave and come back.
    for (const Category& c : kCategories) {
        // Item 2 is on the first page and differs from the starting image in all nine categories,
        // so each choice really changes the look.
        choose(c, 2);
    }
    // Proves that the look did change, from Shoe 3 to Shoe 2; without this the second check of the
    // starting look would show nothing.
    EXPECT_EQ(image_of(screen->shoes_layer), "Shoe 2_use.png");
    game.key_back();
    game.step_frames(1);
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    enter();
    expect_start_look(*screen);
    for (const Category& c : kCategories) {
        EXPECT_EQ(screen->*c.choice, 0) << c.name;
        EXPECT_EQ(screen->*c.flag, 0) << c.name;
    }
    EXPECT_EQ(screen->item_page, 0);
}

// DressupTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class DressupColumn : public DressupTest, public testing::WithParamInterface<Category> {};

TEST_P(DressupColumn, ButtonSlidesInFromTheLeftInHalfASecond) {
    const Category& c = GetParam();
    // SetUp's visit has finished its slide, so a fresh one is entered to watch it.
    screen = game.enter<Dressup_playarea>();
    const engine::Sprite* button = screen->*c.button;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->z_order(), 6);
    // The build placed it at (-1500, start y); one frame of the slide has run.
    game.step_frames(kFps / 2 - 2);
    // kFps / 2 - 2 is 28, which with the entry's frame makes 29: the button is still left of 70,
    // and the thirtieth frame brings it to its place.
    EXPECT_LT(button->position().x, 70);
    game.step_frames(1);
    EXPECT_NEAR(button->position().x, c.button_final.x, 1e-3);
    EXPECT_NEAR(button->position().y, c.button_final.y, 1e-3);
}

TEST_P(DressupColumn, ButtonStartsOffScreenAtItsStartRow) {
    const Category& c = GetParam();
    // Built but not yet stepped: the slide has not moved it.
    const auto built = Dressup_playarea::create();
    // built holds a screen that is never entered, so no frame runs and the position can be
    // compared exactly.
    ASSERT_NE(built, nullptr);
    EXPECT_EQ((built.get()->*c.button)->position(), (engine::Vec2{-1500, c.button_start_y}));
}

TEST_P(DressupColumn, ThumbnailsAreParkedOffScreenRightAtTheirSize) {
    const Category& c = GetParam();
    // Wrapped in std::string so that == compares the text and not two pointers. Necklace
    // thumbnails are half the size of the others.
    const float size = std::string(c.name) == "necklace" ? 0.3f : 0.6f;
    for (int k = 1; k <= framework::kItemCount; ++k) {
        SCOPED_TRACE(k);
        const engine::Sprite* item = thumbnail(c, k);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(image_of(item), framework::item_image(c.thumbnail_pattern, k));
        EXPECT_EQ(item->position().x, 1500);
        EXPECT_GE(item->position().y, 280);
        EXPECT_LE(item->position().y, 780);
        EXPECT_EQ(item->scale_x(), size);
        EXPECT_EQ(item->scale_y(), size);
        EXPECT_EQ(item->z_order(), 0);
        // The position alone is not enough: the left edge of the scaled picture must also lie
        // beyond the 768 points of the screen's width.
        EXPECT_GT(item->bounding_box().min_x(), 768);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCategory, DressupColumn, testing::ValuesIn(kCategories),
                         category_name);

// These are the places given by the build. Once a category has opened, the back arrow waits off
// screen at 820, not 905.
TEST_F(DressupTest, PanelAndArrowsWaitOffScreenRight) {
    EXPECT_EQ(screen->side_panel->position(), (engine::Vec2{1500, 520}));
    EXPECT_EQ(screen->side_panel->scale_x(), 1.0f);
    EXPECT_EQ(screen->side_panel->scale_y(), 0.9f);
    EXPECT_EQ(screen->item_next_button->position(), (engine::Vec2{1500, 150}));
    EXPECT_EQ(screen->item_back_button->position(), (engine::Vec2{1500, 905}));
    EXPECT_EQ(image_of(screen->side_panel), "Side-Penal.png");
    EXPECT_EQ(image_of(screen->item_next_button), "dress_up_next_button.png");
    EXPECT_EQ(image_of(screen->item_back_button), "dress_up_back_button.png");
}

TEST_F(DressupTest, NothingOnTheRightAnswersBeforeACategoryIsTapped) {
    // The handler logs this line for each touch it gets. Counting it against the taps shows that
    // they arrived and were ignored, not lost.
    const int taps_before = game.log().count("onTouchBegan pressed back button");
    int taps = 0;
    // Whole-number steps hit both ends exactly: 9 columns from 560 to 768 and 23 rows from 20 to
    // 900, 207 taps in all.
    for (float x = 560; x <= 768; x += 26) {
        for (float y = 20; y <= 900; y += 40) {
            game.tap({x, y});
            ++taps;
        }
    }
    EXPECT_EQ(game.log().count("onTouchBegan pressed back button") - taps_before, taps);
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_EQ(game.host().count("displayVideoAds"), 0);
    EXPECT_EQ(game.host().count("AppLovin_FullAd"), 0);
    EXPECT_TRUE(input_enabled());
    EXPECT_EQ(screen->item_page, 0);
    EXPECT_EQ(screen->cheer_particle, nullptr);
    for (const Category& c : kCategories) {
        EXPECT_EQ(screen->*c.flag, 0) << c.name;
        EXPECT_EQ(screen->*c.choice, 0) << c.name;
    }
    expect_start_look(*screen);
}

TEST_F(DressupTest, VideoButtonPulsesAndLocksInputAfterItsAdvert) {
    EXPECT_EQ(screen->video_ad_menu->position(), (engine::Vec2{200, 820}));
    EXPECT_EQ(screen->video_ad_menu->z_order(), 100);
    EXPECT_EQ(screen->video_ad_item->tag(), framework::kMenuButtonTag);
    EXPECT_EQ(image_of(screen->video_ad_item), "video_ads_button.png");
    // The pulse goes down to 0.9 and back to 1.0 every 1.6 s, for the whole visit.
    float smallest = 1;
    // At 60 frames a second 1.6 s is 96 frames, so the loop spans four whole pulses and smallest
    // catches the lowest point.
    for (int frame = 0; frame < 4 * 96; ++frame) {
        game.step_frames(1);
        smallest = std::min(smallest, screen->video_ad_item->scale_x());
    }
    EXPECT_NEAR(smallest, 0.9f, 1e-3);

    game.tap(centre(screen->video_ad_item));
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(game.host().count("displayVideoAds"), 1);
    EXPECT_FALSE(input_enabled());
    game.step_seconds(0.8);
    EXPECT_TRUE(input_enabled());
    EXPECT_EQ(screen->hair_selected, framework::kCategoryClosed);
}

TEST_F(DressupTest, SettingsPanelSitsAtTheRightEdgeAboveEverything) {
    const std::vector<Setting_Playarea*> panels = children_of<Setting_Playarea>(*screen);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->position(), (engine::Vec2{650, 0}));
    EXPECT_EQ(panels[0]->z_order(), 550);
    EXPECT_EQ(globals::setting_panel_open_mode, panel_fold::kFoldLeft);
    // Compares each other child, so a new one at 550 or more fails here. The bracelet, at 500, is
    // the highest layer of the starting look.
    for (const auto& child : screen->children()) {
        if (child.get() != panels[0]) {
            EXPECT_LT(child->z_order(), 550);
        }
    }
    EXPECT_EQ(screen->bracelet_layer->z_order(), 500);
}

TEST_F(DressupTest, BackKeyReturnsToTheActivitySelection) {
    game.key_back();
    EXPECT_TRUE(game.log().contains("You pressed back button"));
    // The press is logged before a frame runs; the change of screen is looked for after one.
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

}  // namespace
}  // namespace dressup_test

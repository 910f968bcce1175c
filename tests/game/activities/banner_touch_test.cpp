// With a banner advert the host shrinks each screen toward its top edge. A touch must land on
// what is drawn under the finger: here every slot, tool, button and thumbnail of the three
// activities is touched where it is drawn, at its centre and near its top and bottom edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dressup/dressup_fixture.h"
#include "engine/engine.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/state/globals.h"
#include "makeup/makeup_fixture.h"
#include "spa/spa_play.h"

namespace {

constexpr float kBanner = 0.9f;

// The centre of the drawn box, and points a quarter of its height in from its top and bottom.
std::vector<engine::Vec2> drawn_points(const engine::Node* node) {
    const engine::Rect box = node->world_bounding_box();
    const float inset = (box.max_y() - box.min_y()) / 4;
    return {{box.mid_x(), box.mid_y()},
            {box.mid_x(), box.max_y() - inset},
            {box.mid_x(), box.min_y() + inset}};
}

int times_played(GameHarness& game, const char* sound) {
    const std::vector<std::string> played = game.sound().effects();
    return static_cast<int>(std::count(played.begin(), played.end(), sound));
}

// Enters T with the banner's answer already given and waits until the screen has shrunk.
template <class T>
T* enter_shrunk(GameHarness& game) {
    globals::scale_view = kBanner;
    T* screen = game.enter<T>();
    if (screen == nullptr) {
        return nullptr;
    }
    game.step_frames(3);
    EXPECT_EQ(screen->scale_y(), kBanner);
    return screen;
}

}  // namespace

namespace makeup_test {
namespace {

class MakeupBanner : public testing::TestWithParam<Category> {
  protected:
    void SetUp() override {
        screen = enter_shrunk<Makeup_screen_playarea>(game);
        ASSERT_NE(screen, nullptr);
    }

    GameHarness game;
    Makeup_screen_playarea* screen = nullptr;
};

TEST_P(MakeupBanner, EveryToolArrowAndThumbnailAnswersWhereItIsDrawn) {
    const Category& c = GetParam();
    for (int page = 1; page < c.tool_page; ++page) {
        ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->tool_next_button));
    }
    ASSERT_EQ(screen->tool_page, c.tool_page);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->*c.tool));
    EXPECT_EQ(screen->*c.flag, 1);
    game.step_seconds(kSettle);

    for (int k = 1; k <= framework::kItemCount; ++k) {
        if (k == 6) {
            ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
            game.step_seconds(kSettle);
            ASSERT_EQ(screen->item_page, 1);
        }
        const engine::Sprite* thumbnail = (screen->*c.items)[k];
        for (const engine::Vec2 point : drawn_points(thumbnail)) {
            SCOPED_TRACE("item " + std::to_string(k) + " at " + std::to_string(point.x) + ", " +
                         std::to_string(point.y));
            game.sound().clear();
            game.tap(point);
            EXPECT_EQ(times_played(game, "texture_change.mp3"), 1);
            EXPECT_EQ(image_of(screen->*c.layer), chosen_image(c, k));
            game.step_seconds(kLock);
        }
    }
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 0);
}

INSTANTIATE_TEST_SUITE_P(EachCategory, MakeupBanner, testing::ValuesIn(kCategories), category_name);

}  // namespace
}  // namespace makeup_test

namespace dressup_test {
namespace {

class DressupBanner : public testing::TestWithParam<Category> {
  protected:
    void SetUp() override {
        screen = enter_shrunk<Dressup_playarea>(game);
        ASSERT_NE(screen, nullptr);
        game.step_seconds(0.5);  // the category column slides in
    }

    GameHarness game;
    Dressup_playarea* screen = nullptr;
};

TEST_P(DressupBanner, EveryButtonArrowAndThumbnailAnswersWhereItIsDrawn) {
    const Category& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->*c.button));
    EXPECT_EQ(screen->*c.flag, 1);
    game.step_seconds(1.0);

    for (int k = 1; k <= framework::kItemCount; ++k) {
        if (k == 6) {
            ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
            game.step_seconds(0.8);
            ASSERT_EQ(screen->item_page, 1);
        }
        const engine::Sprite* thumbnail = (screen->*c.items)[k];
        for (const engine::Vec2 point : drawn_points(thumbnail)) {
            SCOPED_TRACE("item " + std::to_string(k) + " at " + std::to_string(point.x) + ", " +
                         std::to_string(point.y));
            screen->*c.choice = 0;
            game.sound().clear();
            game.tap(point);
            EXPECT_EQ(times_played(game, "texture_change.mp3"), 1);
            EXPECT_EQ(screen->*c.choice, k);
            game.step_seconds(1.0);
        }
    }
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(0.8);
    EXPECT_EQ(screen->item_page, 0);
}

INSTANTIATE_TEST_SUITE_P(EachCategory, DressupBanner, testing::ValuesIn(kCategories),
                         category_name);

}  // namespace
}  // namespace dressup_test

namespace {

class SpaBanner : public testing::TestWithParam<int> {};

// Step n made current, with its slot's page on screen: each drawn point of the slot picks its
// tool up.
TEST_P(SpaBanner, EverySlotPicksItsToolUpWhereItIsDrawn) {
    const int n = GetParam();
    const spa::ToolStep& step = spa::tool_step(n);
    for (std::size_t which = 0; which < 3; ++which) {
        SCOPED_TRACE("point " + std::to_string(which));
        GameHarness game;
        spa_screen_playarea* spa = enter_shrunk<spa_screen_playarea>(game);
        ASSERT_NE(spa, nullptr);
        const engine::Sprite* slot = spa->*step.slot;
        const float page = std::floor(slot->position().x / 768);
        spa->tool_strip->set_position(-768 * page, 10);
        spa->tool_needto_use = n;
        if (step.rule == spa::Rule::towel) {
            // A towel step comes after a wet face; on a dry one it would be done at once.
            for (engine::Sprite* drop : spa->water_drops) {
                drop->set_scale(1);
            }
        }

        ASSERT_TRUE(drawn_on_screen(slot));
        game.touch_down(drawn_points(slot)[which]);
        EXPECT_EQ(spa->tool_using, n);
    }
}

INSTANTIATE_TEST_SUITE_P(EachStep, SpaBanner, testing::Range(1, spa_screen_playarea::kSteps + 1));

TEST(SpaBannerTool, AHeldToolIsDrawnUnderTheFinger) {
    GameHarness game;
    spa_screen_playarea* spa = enter_shrunk<spa_screen_playarea>(game);
    ASSERT_NE(spa, nullptr);
    game.touch_down(centre(spa->cream_slot));
    ASSERT_EQ(spa->tool_using, 1);
    for (const engine::Vec2 finger : {engine::Vec2{300, 150}, {400, 500}, {380, 900}}) {
        game.touch_move(finger);
        const engine::Vec2 drawn = spa->convert_to_world_space(spa->cream_applier->position());
        EXPECT_NEAR(drawn.x, finger.x, 1e-3);
        EXPECT_NEAR(drawn.y, finger.y, 1e-3);
    }
}

// The whole spa played by touches where things are drawn, by the sweeping player and by the
// child who rubs a little, holds still, lifts early and presses again at once.
template <class Player>
void play_the_spa_with_a_banner() {
    GameHarness game;
    spa_screen_playarea* spa = enter_shrunk<spa_screen_playarea>(game);
    ASSERT_NE(spa, nullptr);
    Player player(game, *spa);
    for (int step = 1; step <= spa_screen_playarea::kSteps; ++step) {
        player.play_step();
        ASSERT_EQ(spa->tool_needto_use, step + 1) << "stuck at step " << step;
    }
}

TEST(SpaBannerPlay, AllSeventeenStepsByTouchesWhereThingsAreDrawn) {
    play_the_spa_with_a_banner<SpaPlayer>();
}

TEST(SpaBannerPlay, AChildPlaysTheWholeSpaWhereThingsAreDrawn) {
    play_the_spa_with_a_banner<ChildSpaPlayer>();
}

}  // namespace

// A child taps again before a slide ends. Every tap here lands on the drawn centre of what it
// touches, where a finger can reach; each thumbnail and arrow must end where the latest tap
// sends it, and the child must be able to go on from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "makeup_fixture.h"

namespace makeup_test {
namespace {

constexpr engine::Vec2 kNextOnOpening{725.437134f, 375};
constexpr engine::Vec2 kNextOnLensOpening{725.437134f, 370};
constexpr engine::Vec2 kNextAfterBack{726.437134f, 370};
constexpr engine::Vec2 kNextParked{1500, 170};
constexpr engine::Vec2 kBackOnPanel{716, 1000};
constexpr engine::Vec2 kBackParked{1500, 970};

constexpr framework::SlotRows kRule{925, 810, 695, 580, 465};
constexpr framework::SlotRows kLashPage0{915, 810, 695, 580, 465};
constexpr framework::SlotRows kLashPage1{920, 810, 695, 580, 465};

const Category& kLens = kCategories[0];
const Category& kLash = kCategories[2];
const Category& kLips = kCategories[4];

class MakeupQuickTaps : public MakeupTest {
  protected:
    // Items `first` to first + 4 in the slots, the other five parked off the screen.
    void expect_page(const Category& c, int first, const framework::SlotRows& rows) {
        for (int k = 1; k <= framework::kItemCount; ++k) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(k));
            if (k >= first && k < first + framework::kPageSize) {
                expect_at(thumbnail(c, k), {715, rows.at(static_cast<std::size_t>(k - first))});
            } else {
                EXPECT_GE(thumbnail(c, k)->position().x, 1500.0f);
            }
        }
    }

    void expect_others_parked(const Category& open) {
        for (const Category& c : kCategories) {
            for (int k = 1; c.flag != open.flag && k <= framework::kItemCount; ++k) {
                EXPECT_GE(thumbnail(c, k)->position().x, 1500.0f) << c.name << " " << k;
            }
        }
    }

    // One tap on a drawn thumbnail chooses that item alone.
    void expect_choice(const Category& c, int k) {
        game.sound().clear();
        ASSERT_NO_FATAL_FAILURE(tap_drawn(game, thumbnail(c, k)));
        const std::vector<std::string> played = game.sound().effects();
        EXPECT_EQ(std::count(played.begin(), played.end(), "texture_change.mp3"), 1);
        EXPECT_EQ(image_of(layer(c)), chosen_image(c, k));
        game.step_seconds(kLock);
    }

    // The lash panel as a category tap leaves it; then its next arrow leads to items 6-10.
    void expect_lash_panel_goes_on() {
        EXPECT_EQ(screen->eye_lash_selected, 1);
        EXPECT_EQ(screen->item_page, 0);
        expect_at(screen->item_next_button, kNextOnOpening);
        expect_at(screen->item_back_button, kBackParked);
        expect_page(kLash, 1, kLashPage0);
        expect_others_parked(kLash);
        ASSERT_NO_FATAL_FAILURE(expect_choice(kLash, 2));

        ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
        game.step_seconds(kSettle);
        expect_page(kLash, 6, kLashPage1);
        ASSERT_NO_FATAL_FAILURE(expect_choice(kLash, 8));
    }
};

TEST_F(MakeupQuickTaps, AnotherCategoryWhileTheNextArrowSlidesAwayGetsBothArrowsInPlace) {
    open(kLens);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.3);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, tool(kLash)));
    game.step_seconds(kSettle);
    expect_lash_panel_goes_on();
}

TEST_F(MakeupQuickTaps, AnotherCategoryWhileTheBackArrowSlidesAwayGetsBothArrowsInPlace) {
    open(kLens);
    next_page();
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(0.3);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, tool(kLash)));
    game.step_seconds(kSettle);
    expect_lash_panel_goes_on();
}

TEST_F(MakeupQuickTaps, AnotherCategoryTwoFramesAfterNextLeavesNoOldItemOnThePanel) {
    open(kLens);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, tool(kLash)));
    game.step_seconds(kSettle);
    expect_lash_panel_goes_on();
}

TEST_F(MakeupQuickTaps, BackBeforeTheNextSlideEndsBringsItemsOneToFiveBack) {
    open(kLips);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.55);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 0);
    expect_page(kLips, 1, kRule);
    expect_at(screen->item_next_button, kNextAfterBack);
    expect_at(screen->item_back_button, kBackParked);
    ASSERT_NO_FATAL_FAILURE(expect_choice(kLips, 4));

    // And over again, each tap before the thumbnails' slides have ended.
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.55);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(0.55);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 1);
    expect_page(kLips, 6, kRule);
    expect_at(screen->item_next_button, kNextParked);
    expect_at(screen->item_back_button, kBackOnPanel);
}

TEST_F(MakeupQuickTaps, TheLensPanelOpenedAgainQuicklyKeepsItsNextArrowOnScreen) {
    open(kLash);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.3);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, tool(kLens)));
    game.step_seconds(kSettle);
    expect_at(screen->item_next_button, kNextOnLensOpening);
    expect_at(screen->item_back_button, kBackParked);
    expect_page(kLens, 1, kRule);
    expect_others_parked(kLens);
}

// Two taps on the next arrow before it has gone: in one frame, or two frames apart.
class MakeupDoubleTap : public MakeupQuickTaps, public testing::WithParamInterface<bool> {};

TEST_P(MakeupDoubleTap, OnTheNextArrowLeavesTheBackArrowOnThePanel) {
    open(kLips);
    if (GetParam()) {
        game.together([&] {
            game.tap(centre(screen->item_next_button));
            game.tap(centre(screen->item_next_button));
        });
    } else {
        // The finger comes down again on the part of the leaving arrow still on the screen.
        game.tap(centre(screen->item_next_button));
        const engine::Vec2 leaving = centre(screen->item_next_button);
        game.tap({std::min(leaving.x, 765.0f), leaving.y});
    }
    EXPECT_EQ(screen->item_page, 2);
    game.step_seconds(kSettle);
    expect_at(screen->item_next_button, kNextParked);
    expect_at(screen->item_back_button, kBackOnPanel);
    expect_page(kLips, 6, kRule);

    // item_page went past 1, so back leads to 1: the thumbnails stay and the arrows trade
    // places, both where they belong.
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 1);
    expect_page(kLips, 6, kRule);
    expect_at(screen->item_next_button, kNextAfterBack);
    expect_at(screen->item_back_button, kBackParked);
    ASSERT_NO_FATAL_FAILURE(expect_choice(kLips, 9));
}

INSTANTIATE_TEST_SUITE_P(Makeup, MakeupDoubleTap, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InOneFrame" : "TwoFramesApart");
                         });

}  // namespace
}  // namespace makeup_test

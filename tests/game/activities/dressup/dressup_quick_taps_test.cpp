// A child taps again before a slide ends. Every tap here lands on the drawn centre of what it
// touches, where a finger can reach; each thumbnail and arrow must end where the latest tap
// sends it, and the child must be able to go on from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dressup_fixture.h"

namespace dressup_test {
namespace {

constexpr engine::Vec2 kNextAfterBack{726.44f, 171.56f};
constexpr engine::Vec2 kNextParked{1500, 170};
constexpr engine::Vec2 kBackOnPanel{716, 839.46f};
constexpr engine::Vec2 kBackParked{1500, 820};
constexpr double kSettle = 1.0;

const Category& kHair = kCategories[0];
const Category& kEarring = kCategories[3];

class DressupQuickTaps : public DressupTest {
  protected:
    // Items `first` to first + 4 in the rows, the other five parked off the screen.
    void expect_page(const Category& c, int first, const Rows& rows) {
        for (int k = 1; k <= framework::kItemCount; ++k) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(k));
            if (k >= first && k < first + framework::kPageSize) {
                expect_at(thumbnail(c, k), {715, rows.at(static_cast<std::size_t>(k - first))});
            } else {
                EXPECT_EQ(thumbnail(c, k)->position().x, 1500.0f);
            }
        }
    }

    void expect_others_parked(const Category& open) {
        for (const Category& c : kCategories) {
            for (int k = 1; c.flag != open.flag && k <= framework::kItemCount; ++k) {
                EXPECT_EQ(thumbnail(c, k)->position().x, 1500.0f) << c.name << " " << k;
            }
        }
    }

    // One tap on a drawn thumbnail chooses that item alone.
    void expect_choice(const Category& c, int k) {
        game.sound().clear();
        ASSERT_NO_FATAL_FAILURE(tap_drawn(game, thumbnail(c, k)));
        const std::vector<std::string> played = game.sound().effects();
        EXPECT_EQ(std::count(played.begin(), played.end(), "texture_change.mp3"), 1);
        EXPECT_EQ(screen->*c.choice, k);
        game.step_seconds(kSettle);
    }

    // The earring panel as a category tap leaves it; then its next arrow leads to items 6-10.
    void expect_earring_panel_goes_on() {
        EXPECT_EQ(screen->earring_selected, framework::kCategoryOpen);
        EXPECT_EQ(screen->item_page, 0);
        expect_at(screen->item_next_button, {726.44f, kEarring.next_arrow_y});
        expect_at(screen->item_back_button, kBackParked);
        expect_page(kEarring, 1, kEarring.opened);
        expect_others_parked(kEarring);
        ASSERT_NO_FATAL_FAILURE(expect_choice(kEarring, 2));

        ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
        game.step_seconds(kSettle);
        expect_page(kEarring, 6, kEarring.next);
        ASSERT_NO_FATAL_FAILURE(expect_choice(kEarring, 8));
    }
};

TEST_F(DressupQuickTaps, AnotherCategoryWhileTheNextArrowSlidesAwayGetsBothArrowsInPlace) {
    open(kHair);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.3);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->earring_button));
    game.step_seconds(kSettle);
    expect_earring_panel_goes_on();
}

TEST_F(DressupQuickTaps, AnotherCategoryWhileTheBackArrowSlidesAwayGetsBothArrowsInPlace) {
    open(kHair);
    tap_next();
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(0.3);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->earring_button));
    game.step_seconds(kSettle);
    expect_earring_panel_goes_on();
}

TEST_F(DressupQuickTaps, AnotherCategoryTwoFramesAfterNextLeavesNoOldItemOnThePanel) {
    open(kHair);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->earring_button));
    game.step_seconds(kSettle);
    expect_earring_panel_goes_on();
}

TEST_F(DressupQuickTaps, BackBeforeTheNextSlideEndsBringsItemsOneToFiveBack) {
    open(kHair);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.55);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 0);
    expect_page(kHair, 1, kHair.back);
    expect_at(screen->item_next_button, kNextAfterBack);
    expect_at(screen->item_back_button, kBackParked);
    ASSERT_NO_FATAL_FAILURE(expect_choice(kHair, 4));

    // And over again, each tap before the thumbnails' slides have ended.
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(0.55);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_back_button));
    game.step_seconds(0.55);
    ASSERT_NO_FATAL_FAILURE(tap_drawn(game, screen->item_next_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 1);
    expect_page(kHair, 6, kHair.next);
    expect_at(screen->item_next_button, kNextParked);
    expect_at(screen->item_back_button, kBackOnPanel);
}

// Two taps on an item arrow before it has gone, in one frame or two frames apart: the page turns
// once, and from there the arrows turn it both ways as one tap does.
struct DoubleTapCase {
    const char* name;
    bool on_back;    // the back arrow, from items 6-10; else the next arrow, from items 1-5
    bool one_frame;  // both taps in one frame; else the second on the leaving arrow's visible part
};

void PrintTo(const DoubleTapCase& c, std::ostream* os) {
    *os << c.name;
}

class DressupDoubleTap : public DressupQuickTaps,
                         public testing::WithParamInterface<DoubleTapCase> {
  protected:
    void expect_first_page() {
        EXPECT_EQ(screen->item_page, 0);
        expect_page(kHair, 1, kHair.back);
        expect_at(screen->item_next_button, kNextAfterBack);
        expect_at(screen->item_back_button, kBackParked);
    }
    void expect_second_page() {
        EXPECT_EQ(screen->item_page, 1);
        expect_page(kHair, 6, kHair.next);
        expect_at(screen->item_next_button, kNextParked);
        expect_at(screen->item_back_button, kBackOnPanel);
    }
};

TEST_P(DressupDoubleTap, TurnsThePageOnceAndTheArrowsGoOnTurningIt) {
    const DoubleTapCase& c = GetParam();
    open(kHair);
    if (c.on_back) {
        tap_next();
    }
    engine::Sprite* arrow = c.on_back ? screen->item_back_button : screen->item_next_button;
    clear_records();
    if (c.one_frame) {
        game.together([&] {
            game.tap(centre(arrow));
            game.tap(centre(arrow));
        });
    } else {
        // The finger comes down again on the part of the leaving arrow still on the screen.
        game.tap(centre(arrow));
        const engine::Vec2 leaving = centre(arrow);
        game.tap({std::min(leaving.x, 765.0f), leaving.y});
    }
    // Both taps land on the arrow.
    const char* sound = c.on_back ? "tap_sound.mp3" : "click.mp3";
    EXPECT_EQ(game.sound().effects(), (std::vector<std::string>{sound, sound}));
    EXPECT_EQ(screen->item_page, c.on_back ? 0 : 1);
    game.step_seconds(kSettle);
    const auto expect_turned = [&] { c.on_back ? expect_first_page() : expect_second_page(); };
    const auto expect_turned_back = [&] { c.on_back ? expect_second_page() : expect_first_page(); };
    {
        SCOPED_TRACE("after the double tap");
        expect_turned();
    }

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(
            tap_drawn(game, c.on_back ? screen->item_next_button : screen->item_back_button));
        game.step_seconds(kSettle);
        expect_turned_back();
        ASSERT_NO_FATAL_FAILURE(tap_drawn(game, arrow));
        game.step_seconds(kSettle);
        expect_turned();
    }
    ASSERT_NO_FATAL_FAILURE(expect_choice(kHair, c.on_back ? 3 : 9));
}

INSTANTIATE_TEST_SUITE_P(Dressup, DressupDoubleTap,
                         testing::Values(DoubleTapCase{"NextInOneFrame", false, true},
                                         DoubleTapCase{"NextTwoFramesApart", false, false},
                                         DoubleTapCase{"BackInOneFrame", true, true},
                                         DoubleTapCase{"BackTwoFramesApart", true, false}),
                         [](const testing::TestParamInfo<DoubleTapCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dressup_test

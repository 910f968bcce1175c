/*
 * Checks the item panel's free functions: ten thumbnails wait at parking rows off to the side,
 * slide five at a time into slots, and go back when the page changes. The fixture builds them once
 * on a probe screen with uneven factors, and the tests move them by design coordinates and compare
 * screen coordinates. Slides need frames to finish, so a position is final only after the slide's
 * steps have run. Items count from 1, but pages and slots count from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/framework/ItemPanel.h"
#include "game/state/globals.h"
#include "probe_screen.h"
#include "shell_engine.h"

namespace {

using framework::Departure;
using framework::PageArrow;

// Items park 100 apart downward from this height in six rows, then start again at the top: item 6
// is at 280 and item 7 back at 780.
constexpr framework::ParkingRows kRows{780};
// Five slots from 925 downward, 115 apart, ending at 925 - 4 * 115 = 465.
constexpr framework::SlotRows kSlots = framework::evenly_spaced_slots(925, 115);
constexpr int kFramesPerSlide = 48;  // 0.8 s

TEST(ItemImage, PutsTheNumberInPlaceOfTheMarker) {
    struct Case {
        const char* pattern;
        int k;
        const char* expected;
    };
    // The marker may stand anywhere or make up the whole pattern, and the number may have two
    // digits. A pattern without a marker comes back unchanged.
    const Case cases[] = {
        {"Lence %d_Penal.png", 1, "Lence 1_Penal.png"},
        {"Lence %d_Penal.png", 10, "Lence 10_Penal.png"},
        {"Blusher-%d_Use.png", 7, "Blusher-7_Use.png"},
        {"neckless_panel_%d.png", 3, "neckless_panel_3.png"},
        {"%d", 5, "5"},
        {"Side-Penal.png", 4, "Side-Penal.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::item_image(c.pattern, c.k), c.expected);
    }
}

TEST(ItemChoices, ShowAFullScreenAdvertOnThe16thChoiceThenEvery15th) {
    ShellEngine shell(false);
    for (int choice = 1; choice <= 61; ++choice) {
        SCOPED_TRACE(choice);
        framework::FullScreen_ad_rule();
        // Integer division gives 0 up to choice 15, 1 from 16, 2 from 31 and 4 at 61. The check
        // runs after each choice, so an advert that comes early or late fails at its own number.
        const int adverts = (choice - 1) / 15;
        EXPECT_EQ(shell.host.count("AppLovin_FullAd"), adverts);
    }
    EXPECT_EQ(shell.log.count("AppLovin_FullAd CALLED"), 4);
    // The choice that shows an advert leaves the counter at 1, counting itself. That is why 15
    // further choices, not 16, lead to the next one.
    EXPECT_EQ(globals::FullScreen_ad, 1);
}

TEST(SlotAndParkingRows, FollowTheirRules) {
    EXPECT_EQ(kSlots, (framework::SlotRows{925, 810, 695, 580, 465}));
    const std::vector<float> expected{780, 680, 580, 480, 380, 280, 780, 680, 580, 480};
    for (int k = 1; k <= framework::kItemCount; ++k) {
        EXPECT_EQ(kRows.y(k), expected[static_cast<std::size_t>(k - 1)]) << "item " << k;
    }
}

class ItemPanel : public testing::Test {
  protected:
    void SetUp() override {
        shell_.engine->run_with_scene(ProbeScreen::createScene(&screen_));
        shell_.step();
        // Uneven factors, so that a position or scale that skips them shows.
        screen_->factor_x = 2.0f;
        // The factors have to be set before the thumbnails are built, because position and scale
        // are worked out from them at that moment.
        screen_->factor_y = 0.5f;
        items_ = framework::build_thumbnails(*screen_, slides_, "Lence %d_Penal.png", 0.6f, kRows,
                                             loop_index_);
    }

    // Turns a design point into the screen point expected under the fixture's factors of 2 and
    // 0.5: (1500, 780) becomes (3000, 390). Keep it in step with SetUp().
    [[nodiscard]] static engine::Vec2 screen_point(float x, float y) { return {x * 2, y / 2}; }

    // Declared first and so destroyed last: the screen and the thumbnails pointed to below live in
    // the scene this engine runs.
    ShellEngine shell_;
    ProbeScreen* screen_ = nullptr;
    framework::Slides slides_;
    // Indexed by item number from 1 to 10. Page 0 is items 1 to 5, page 1 is items 6 to 10.
    framework::Thumbnails items_;
    int loop_index_ = 0;
};

TEST_F(ItemPanel, BuildsTenNumberedThumbnailsParkedAtTheirRows) {
    for (int k = 1; k <= framework::kItemCount; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        const engine::Sprite* thumbnail = items_[k];
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->parent(), screen_);
        EXPECT_EQ(thumbnail->z_order(), 0);
        EXPECT_EQ(thumbnail->image()->name, "Lence " + std::to_string(k) + "_Penal.png");
        // The scale of 0.6 goes through each factor separately: 0.6 * 2 across and 0.6 * 0.5 down.
        EXPECT_FLOAT_EQ(thumbnail->scale_x(), 1.2f);
        EXPECT_FLOAT_EQ(thumbnail->scale_y(), 0.3f);
        EXPECT_EQ(thumbnail->position(), screen_point(1500, kRows.y(k)));
    }
    EXPECT_EQ(screen_->children().size(), 10u);
}

TEST_F(ItemPanel, SlidesOnePageIntoTheSlotsAndLeavesTheOtherPageParked) {
    framework::slide_into_slots(*screen_, slides_, items_, 1, kSlots);
    // Halfway through, the item must lie strictly between parking place and slot, which rules out
    // a jump at either end of the slide.
    shell_.step(kFramesPerSlide / 2);
    EXPECT_GT(items_[6]->position().x, screen_point(715, 0).x);
    EXPECT_LT(items_[6]->position().x, screen_point(1500, 0).x);

    shell_.step(kFramesPerSlide / 2);
    for (int j = 0; j < framework::kPageSize; ++j) {
        // Slot 0 takes the page's first item, so on page 1 item 6 + j stands in slot j.
        EXPECT_EQ(items_[6 + j]->position(), screen_point(715, kSlots.at(j))) << "slot " << j;
        EXPECT_EQ(items_[1 + j]->position(), screen_point(1500, kRows.y(1 + j)));
    }
}

TEST_F(ItemPanel, SendsOffBySlideOrAtOnce) {
    framework::slide_into_slots(*screen_, slides_, items_, 0, kSlots);
    shell_.step(kFramesPerSlide);

    // Both item numbers are inclusive. Items 1 and 2 jump to the usual parking place at x = 1500;
    // 3 and 4 slide to the x passed in, each at its own row.
    framework::send_off(*screen_, slides_, items_, 1, 2, kRows, Departure::at_once);
    framework::send_off(*screen_, slides_, items_, 3, 4, kRows, Departure::slide, 7150);
    // Read before any frame has run: the jump is already complete, while the slide has not moved
    // its items yet. Item 5 is in neither range and must keep its slot throughout.
    EXPECT_EQ(items_[1]->position(), screen_point(1500, 780));
    EXPECT_EQ(items_[2]->position(), screen_point(1500, 680));
    EXPECT_EQ(items_[3]->position(), screen_point(715, kSlots[2]));
    EXPECT_EQ(items_[5]->position(), screen_point(715, kSlots[4]));

    shell_.step(kFramesPerSlide);
    EXPECT_EQ(items_[3]->position(), screen_point(7150, 580));
    EXPECT_EQ(items_[4]->position(), screen_point(7150, 480));
    EXPECT_EQ(items_[5]->position(), screen_point(715, kSlots[4]));
}

TEST_F(ItemPanel, ShowPageSwapsTheTwoHalves) {
    framework::slide_into_slots(*screen_, slides_, items_, 0, kSlots);
    shell_.step(kFramesPerSlide);
    framework::show_page(*screen_, slides_, items_, 1, kSlots, kRows, 7150);
    // The arriving and the leaving page move together, so the frames of one slide finish both.
    shell_.step(kFramesPerSlide);
    for (int j = 0; j < framework::kPageSize; ++j) {
        EXPECT_EQ(items_[6 + j]->position(), screen_point(715, kSlots.at(j)));
        EXPECT_EQ(items_[1 + j]->position(), screen_point(7150, kRows.y(1 + j)));
    }
}

TEST_F(ItemPanel, HitTestFindsEveryThumbnailUnderThePointParkedOnesIncluded) {
    // Items 1 and 7 share the first parking row; item 5 has a row of its own and item 2 is put
    // over it.
    items_[2]->set_position(items_[5]->position());
    std::vector<int> hits;
    framework::for_each_thumbnail_at(items_, items_[5]->position(), loop_index_,
                                     [&](int k) { hits.push_back(k); });
    // Every match is reported, in item order, not just the thumbnail drawn on top, so a callback
    // must be ready to run more than once for one touch.
    EXPECT_EQ(hits, (std::vector<int>{2, 5}));

    hits.clear();
    framework::for_each_thumbnail_at(items_, screen_point(1500, 780), loop_index_,
                                     [&](int k) { hits.push_back(k); });
    EXPECT_EQ(hits, (std::vector<int>{1, 7}));

    hits.clear();
    framework::for_each_thumbnail_at(items_, {0, 0}, loop_index_,
                                     [&](int k) { hits.push_back(k); });
    EXPECT_TRUE(hits.empty());
}

TEST_F(ItemPanel, BounceGoesDownThenEndsExactlyAtTheBackScale) {
    // m = (2.0 + 0.5) / 2
    framework::bounce(*screen_, *items_[4], 0.5f, 0.7f);
    // Each half takes 12 frames. Both axes use the mean factor of 1.25, so the uneven 1.2 by 0.3
    // becomes an even 0.5 * 1.25 = 0.625, then 0.7 * 1.25 = 0.875.
    shell_.step(12);
    EXPECT_FLOAT_EQ(items_[4]->scale_x(), 0.5f * 1.25f);
    shell_.step(12);
    EXPECT_EQ(items_[4]->scale_x(), 0.7f * 1.25f);
    EXPECT_EQ(items_[4]->scale_y(), 0.7f * 1.25f);
    // A neighbour keeps its scale: the bounce touches only the sprite it is given.
    EXPECT_FLOAT_EQ(items_[5]->scale_x(), 1.2f);
}

TEST_F(ItemPanel, WearReplacesTheImageInPlace) {
    engine::Sprite* layer = screen_->add_child(engine::Sprite::create("Lence 5_Use.png"), 3);
    // Position, scale and order are set away from their defaults, so that a change of image that
    // reset any of them would show.
    layer->set_position(361, 663);
    layer->set_scale(2.0f, 0.5f);
    framework::wear(*layer, "Lence %d_Use.png", 8);
    EXPECT_EQ(layer->image()->name, "Lence 8_Use.png");
    EXPECT_EQ(layer->position(), engine::Vec2(361, 663));
    EXPECT_EQ(layer->scale_x(), 2.0f);
    EXPECT_EQ(layer->scale_y(), 0.5f);
    EXPECT_EQ(layer->z_order(), 3);
}

// The last field is also the expected return value of turn_item_page(), by which the caller knows
// whether to move the thumbnails.
struct PageTurnCase {
    PageArrow arrow;
    int page_before;
    int page_after;
    bool thumbnails_change;
};

// A tap on an arrow already sliding away finds its page turned: the page stays one of the two
// and the thumbnails change only when it turns; the arrows and the sound go as for any tap.
TEST_F(ItemPanel, ArrowsTurnThePageWithinTheTwoPagesAndChangeThumbnailsOnlyWhenItTurns) {
    const PageTurnCase cases[] = {
        {PageArrow::next, 0, 1, true},
        {PageArrow::next, 1, 1, false},
        {PageArrow::back, 1, 0, true},
        {PageArrow::back, 0, 0, false},
    };
    engine::Sprite* next = screen_->add_child(engine::Sprite::create("next.png"));
    engine::Sprite* back = screen_->add_child(engine::Sprite::create("back.png"));
    // Design points where the next and the back arrow end up. They are the same whichever arrow is
    // tapped and whether or not the page turns.
    const framework::ArrowTrip trip{{1500, 170}, {716, 1000}, "click.mp3"};
    for (const PageTurnCase& c : cases) {
        SCOPED_TRACE("from page " + std::to_string(c.page_before));
        // Puts both arrows back at the start; otherwise, from the second row on, they would
        // already stand at their goals and pass without moving.
        next->set_position(0, 0);
        back->set_position(0, 0);
        shell_.sound.clear();
        int item_page = c.page_before;
        // item_page is updated in place and stays within 0 and 1: next on page 1 leaves 1 and
        // returns false, yet still plays the click and moves the arrows.
        EXPECT_EQ(
            framework::turn_item_page(*screen_, slides_, c.arrow, *next, *back, trip, item_page),
            c.thumbnails_change);
        EXPECT_EQ(item_page, c.page_after);
        EXPECT_EQ(shell_.sound.effects(), std::vector<std::string>{"click.mp3"});
        shell_.step(30);
        EXPECT_EQ(next->position(), screen_point(1500, 170));
        EXPECT_EQ(back->position(), screen_point(716, 1000));
    }
}

}  // namespace

/*
 * Checks how the item panel moves: which five thumbnails lie in which rows, where the two arrows
 * stand, and what a category tap sends away. Tests open a category with open() and turn pages with
 * tap_next() and tap_back(), which wait until the slides are over, so that resting places can be
 * compared with the rows in kCategories. Where the moment after a touch matters, the test taps
 * directly and steps the frames itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dressup_fixture.h"

namespace dressup_test {
namespace {

constexpr engine::Vec2 kNextOff{1500, 170};
// The place to which the back tap returns the next arrow, whatever the category. Opening uses
// next_arrow_y instead, which is 170.56 for dress and dress_down.
constexpr engine::Vec2 kNextOn{726.44f, 171.56f};
constexpr engine::Vec2 kBackOn{716, 839.46f};
constexpr engine::Vec2 kBackOff{1500, 820};

class DressupPaging : public DressupTest, public testing::WithParamInterface<Category> {
  protected:
    // Items first..first+4 in the rows at x = 715.
    void expect_page(const Category& c, int first, const Rows& rows) {
        // rows[j] belongs to item first + j: with first 6 and j 2, item 8 of hair stands at y 540.
        for (int j = 0; j < framework::kPageSize; ++j) {
            SCOPED_TRACE(first + j);
            expect_at(thumbnail(c, first + j), {715, rows[static_cast<std::size_t>(j)]});
        }
    }
    // Checks x alone, because the height at which an item rests off screen differs between the
    // build and a category change.
    void expect_parked(const Category& c, int first, int last) {
        for (int k = first; k <= last; ++k) {
            EXPECT_EQ(thumbnail(c, k)->position().x, 1500) << c.name << " " << k;
        }
    }
};

TEST_P(DressupPaging, OpensOnItemsOneToFiveThenTurnsBothWays) {
    const Category& c = GetParam();
    open(c);
    EXPECT_EQ(screen->*c.flag, 1);
    EXPECT_EQ(screen->item_page, 0);
    expect_page(c, 1, c.opened);
    expect_parked(c, 6, 10);
    expect_at(screen->side_panel, {700, 500});
    expect_at(screen->item_next_button, {726.44f, c.next_arrow_y});
    expect_at(screen->item_back_button, kBackOff);

    clear_records();
    tap_next();
    EXPECT_EQ(screen->item_page, 1);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    expect_page(c, 6, c.next);
    expect_parked(c, 1, 5);
    expect_at(screen->item_next_button, kNextOff);
    expect_at(screen->item_back_button, kBackOn);
    // The arrows lock nothing.
    EXPECT_TRUE(input_enabled());

    clear_records();
    tap_back();
    EXPECT_EQ(screen->item_page, 0);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"tap_sound.mp3"});
    // Not always the rows of opening: item 1 of shoes opens at 745 but comes back at 740.
    expect_page(c, 1, c.back);
    expect_parked(c, 6, 10);
    expect_at(screen->item_back_button, kBackOff);
    expect_at(screen->item_next_button, kNextOn);
}

TEST_P(DressupPaging, CategoryTapLogsLocksPulsesAndSendsTheOthersAway) {
    const Category& c = GetParam();
    // Another category open first, so that its thumbnails have somewhere to leave from.
    const Category& other = c.flag == kCategories[0].flag ? kCategories[1] : kCategories[0];
    // Hair goes first, or dress when hair itself is tested. open() waits out the lock, which would
    // otherwise swallow the tap being measured.
    open(other);
    clear_records();

    game.tap(centre(screen->*c.button));
    // Gloves and purse have an empty tap_line and expect a count of 0; dress and dress_down share
    // one line.
    EXPECT_EQ(game.log().count(c.tap_line), *c.tap_line != '\0' ? 1 : 0);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"tap_sound.mp3"});
    for (const Category& each : kCategories) {
        EXPECT_EQ(screen->*each.flag, each.flag == c.flag ? 1 : 0) << each.name;
    }
    EXPECT_FALSE(input_enabled());

    // Frame by frame from the touch (the tap ran two frames): the pulse turns at 0.9 after one
    // half, is back at 1.0 after two, and the lock ends after a second.
    const engine::Sprite* button = screen->*c.button;
    // -1 means not seen yet; a value that stays there fails the comparisons below.
    int turned = -1;
    int ended = -1;
    int unlocked = -1;
    for (int frame = 2; frame <= 75; ++frame) {
        if (turned < 0 && button->scale_x() == 0.9f && button->scale_y() == 0.9f) {
            turned = frame;
        }
        // The scale is also 1.0 before the pulse starts, so the end counts only once the turn has
        // been seen.
        if (turned >= 0 && ended < 0 && button->scale_x() == 1.0f && button->scale_y() == 1.0f) {
            ended = frame;
        }
        if (unlocked < 0 && input_enabled()) {
            unlocked = frame;
        }
        game.step_frames(1);
    }
    // Hair's 0.5 s gives 30, so it turns near frame 30 and ends near 60; the others' 0.2 s gives
    // 12 and 24.
    const int half = static_cast<int>(c.pulse * 60);
    EXPECT_NEAR(turned, half, 1);
    EXPECT_NEAR(ended, 2 * half, 1);
    EXPECT_NEAR(unlocked, 60, 1);

    // Every thumbnail of the eight others is off at the leaving rows.
    for (const Category& each : kCategories) {
        if (each.flag == c.flag) {
            continue;
        }
        // Items of categories that were never open are moved too. Rows repeat after six: item 1
        // goes to 810, item 6 to 310, item 7 to 810 again and item 10 to 510.
        for (int k = 1; k <= framework::kItemCount; ++k) {
            SCOPED_TRACE(std::string(each.name) + " " + std::to_string(k));
            expect_at(thumbnail(each, k),
                      {1500, 810.0f - 100.0f * static_cast<float>((k - 1) % 6)});
        }
    }
}

TEST_P(DressupPaging, TappingTheOpenCategoryAgainDoesNothing) {
    const Category& c = GetParam();
    open(c);
    // From page two, a tap that reopened the category would show, as it would go back to item_page
    // 0.
    tap_next();
    clear_records();
    game.tap(centre(screen->*c.button));
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_TRUE(input_enabled());
    EXPECT_EQ(screen->item_page, 1);
    EXPECT_EQ(screen->*c.flag, 1);
    game.step_seconds(1.0);
    expect_page(c, 6, c.next);
}

TEST_P(DressupPaging, TouchAreasOnScreenNeitherOverlapNorLeaveTheScreen) {
    const Category& c = GetParam();
    open(c);
    // shown is taken by value so that the nine column buttons can be added: with an arrow and five
    // thumbnails that makes 15 areas, or 105 pairs.
    const auto check = [&](const char* page, std::vector<const engine::Node*> shown) {
        SCOPED_TRACE(std::string(c.name) + " " + page);
        for (const Category& each : kCategories) {
            shown.push_back(screen->*each.button);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const engine::Rect a = shown[i]->bounding_box();
            EXPECT_GE(a.min_x(), 0);
            EXPECT_LE(a.max_x(), 768);
            EXPECT_GE(a.min_y(), 0);
            EXPECT_LE(a.max_y(), 1024);
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(a.intersects_rect(shown[j]->bounding_box()))
                    << image_of(shown[i]) << " and " << image_of(shown[j]);
            }
        }
    };
    // Only the arrow that is on the panel is passed; the other is parked beyond the screen's edge
    // and would fail the check.
    const auto page = [&](int first, const engine::Sprite* arrow) {
        std::vector<const engine::Node*> nodes{arrow};
        for (int k = first; k < first + framework::kPageSize; ++k) {
            nodes.push_back(thumbnail(c, k));
        }
        return nodes;
    };
    check("opened", page(1, screen->item_next_button));
    tap_next();
    check("next", page(6, screen->item_back_button));
    tap_back();
    check("back", page(1, screen->item_next_button));
}

INSTANTIATE_TEST_SUITE_P(EachCategory, DressupPaging, testing::ValuesIn(kCategories),
                         category_name);

TEST_F(DressupTest, OpeningAnotherCategoryFromPageTwoStartsItOnPageOne) {
    const Category& hair = kCategories[0];
    const Category& dress = kCategories[1];
    open(hair);
    tap_next();
    ASSERT_EQ(screen->item_page, 1);
    open(dress);
    EXPECT_EQ(screen->item_page, 0);
    EXPECT_EQ(screen->hair_selected, framework::kCategoryClosed);
    for (int j = 0; j < framework::kPageSize; ++j) {
        expect_at(thumbnail(dress, j + 1), {715, dress.opened[static_cast<std::size_t>(j)]});
        // Hair's items 6 to 10 were the ones on the panel when dress was opened.
        EXPECT_EQ(thumbnail(hair, j + 6)->position().x, 1500);
    }
    expect_at(screen->item_next_button, {726.44f, 170.56f});
    expect_at(screen->item_back_button, kBackOff);
    // The next arrow now turns the dress panel.
    tap_next();
    expect_at(thumbnail(dress, 6), {715, 750});
}

TEST_F(DressupTest, TwoQuickNextTapsTurnOnePageAndBackBringsItemsOneToFive) {
    const Category& hair = kCategories[0];
    open(hair);
    clear_records();
    // Tapped directly, since tap_next() would wait 0.8 s and the arrow would be gone.
    game.tap(centre(screen->item_next_button));
    // Still sliding away: the second tap lands on it again.
    game.tap(centre(screen->item_next_button));
    // The second tap plays its click but turns no further than page 1.
    EXPECT_EQ(screen->item_page, 1);
    EXPECT_EQ(game.sound().effects(), (std::vector<std::string>{"click.mp3", "click.mp3"}));
    game.step_seconds(0.8);
    for (int j = 0; j < framework::kPageSize; ++j) {
        expect_at(thumbnail(hair, j + 6), {715, hair.next[static_cast<std::size_t>(j)]});
    }

    // Each arrow ends where the latest tap sent it: the back arrow on the panel.
    expect_at(screen->item_back_button, kBackOn);
    expect_at(screen->item_next_button, kNextOff);

    tap_back();
    EXPECT_EQ(screen->item_page, 0);
    for (int j = 0; j < framework::kPageSize; ++j) {
        expect_at(thumbnail(hair, j + 1), {715, hair.back[static_cast<std::size_t>(j)]});
        EXPECT_EQ(thumbnail(hair, j + 6)->position().x, 1500) << "item " << j + 6;
    }
    // The arrows trade places.
    expect_at(screen->item_next_button, kNextOn);
    expect_at(screen->item_back_button, kBackOff);
}

}  // namespace
}  // namespace dressup_test

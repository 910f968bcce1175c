/*
 * Taps the arrows of the tool bar and of the item panel and compares page numbers, positions,
 * click sounds and visible tools with fixed values. The tool bar moves at once, so its tests look
 * straight after a tap. Item pages slide, so their tests wait kSettle before reading a position.
 * The item tests open a category first, because the thumbnails and item arrows come to the panel
 * only then. Several expected positions depend on the way a page was reached, so the order of taps
 * matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "makeup_fixture.h"

namespace makeup_test {
namespace {

std::vector<std::string> tools_on_screen(const Makeup_screen_playarea& screen) {
    std::vector<std::string> shown;
    for (const Category& c : kCategories) {
        if (drawn_on_screen(screen.*c.tool)) {
            shown.emplace_back(c.name);
        }
    }
    return shown;
}

using Positions = std::map<std::string, engine::Vec2>;

// A snapshot of the two arrows and the eight tools by name, so that two moments can be compared
// whole with one ==.
Positions tool_bar(const Makeup_screen_playarea& screen) {
    Positions p{{"next", screen.tool_next_button->position()},
                {"back", screen.tool_back_button->position()}};
    for (const Category& c : kCategories) {
        p[c.name] = (screen.*c.tool)->position();
    }
    return p;
}

TEST_F(MakeupTest, ToolBarPagesShowTheirToolsAndTheArrowsThatLeadOn) {
    struct Step {
        bool next;
        int page;
        std::vector<std::string> tools;
        bool next_arrow_shown;
        bool back_arrow_shown;
    };
    // The rows run in order on one screen, each starting on the page the row before left: 1 to 2,
    // 3, 2 and 1 again. Moving a row changes what the later ones should expect.
    const Step steps[] = {
        {true, 2, {"hair", "lips", "blusher"}, true, true},
        {true, 3, {"earring", "necklace"}, false, true},
        {false, 2, {"hair", "lips", "blusher"}, true, true},
        {false, 1, {"lens", "eye_lash", "eye_shadow"}, true, false},
    };
    EXPECT_EQ(tools_on_screen(*screen),
              (std::vector<std::string>{"lens", "eye_lash", "eye_shadow"}));
    EXPECT_FALSE(drawn_on_screen(screen->tool_back_button));
    for (const Step& step : steps) {
        SCOPED_TRACE("page " + std::to_string(step.page));
        game.sound().clear();
        game.tap_node(step.next ? screen->tool_next_button : screen->tool_back_button);
        EXPECT_EQ(screen->tool_page, step.page);
        EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
        EXPECT_TRUE(input_enabled());
        EXPECT_EQ(tools_on_screen(*screen), step.tools);
        EXPECT_EQ(drawn_on_screen(screen->tool_next_button), step.next_arrow_shown);
        EXPECT_EQ(drawn_on_screen(screen->tool_back_button), step.back_arrow_shown);
    }
}

// The tool bar's arrows move at once, so each further tap of a burst in one frame finds the
// arrows where the page before put them: the page stays one of the three, showing its tools.
TEST_F(MakeupTest, BurstsOfTapsOnAToolBarArrowInOneFrameStayWithinItsThreePages) {
    struct Burst {
        bool next;
        int taps;
        int clicks;  // the taps that land on an arrow
        int page;
        std::vector<std::string> tools;
    };
    const std::vector<std::string> first{"lens", "eye_lash", "eye_shadow"};
    const std::vector<std::string> second{"hair", "lips", "blusher"};
    const std::vector<std::string> third{"earring", "necklace"};
    // The bursts also follow on from each other. From page 1, three next taps give 1 to 2 to 3,
    // and the third finds no arrow, so two clicks sound. The fifth burst starts on page 2, so just
    // its first tap lands.
    const Burst bursts[] = {
        {true, 3, 2, 3, third},   {false, 3, 2, 1, first}, {true, 2, 2, 3, third},
        {false, 1, 1, 2, second}, {true, 3, 1, 3, third},  {false, 2, 2, 1, first},
    };
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(std::string(burst.next ? "next" : "back") + " x" + std::to_string(burst.taps));
        // The point is taken once, before the burst. Asking for the arrow's centre again between
        // taps would follow it to where it has moved and no longer test a finger held over one
        // spot.
        const engine::Vec2 at =
            centre(burst.next ? screen->tool_next_button : screen->tool_back_button);
        game.sound().clear();
        game.together([&] {
            for (int i = 0; i < burst.taps; ++i) {
                game.tap(at);
            }
        });
        EXPECT_EQ(game.sound().effects(),
                  std::vector<std::string>(static_cast<std::size_t>(burst.clicks), "click.mp3"));
        EXPECT_EQ(screen->tool_page, burst.page);
        EXPECT_EQ(tools_on_screen(*screen), burst.tools);
    }
}

TEST_F(MakeupTest, PagingForwardAndBackRestoresTheBuildPositionsOfThePageOneTools) {
    // Must be read before the first tap, since paging moves the tools away from their build
    // positions.
    const Positions built = tool_bar(*screen);
    page_tool_bar_to(2);
    EXPECT_EQ(screen->lipstick_tool->position(), engine::Vec2(380, 230));
    page_tool_bar_to(1);
    const Positions back = tool_bar(*screen);
    for (const char* name : {"lens", "eye_lash", "eye_shadow", "next"}) {
        EXPECT_EQ(back.at(name), built.at(name)) << name;
    }
    // The back arrow returns ten points higher than it was built.
    EXPECT_EQ(back.at("back"), engine::Vec2(-30, 320.334534f));

    page_tool_bar_to(3);
    page_tool_bar_to(2);
    // Coming back from page 3 leaves the lipstick at x 370, ten points left of the 380 it gets
    // when page 2 is reached from page 1. Both values are pinned.
    EXPECT_EQ(screen->lipstick_tool->position(), engine::Vec2(370, 230));
}

TEST_F(MakeupTest, APageWithoutARowMovesNothing) {
    // Set by hand, as the arrows alone keep the page within 1 to 3. The next arrow still stands
    // where page 1 has it, so the tap lands: the counter rises to 6 and the click sounds, but no
    // tool or arrow moves.
    screen->tool_page = 5;
    const Positions before = tool_bar(*screen);
    game.tap_node(screen->tool_next_button);
    EXPECT_EQ(screen->tool_page, 6);
    EXPECT_EQ(tool_bar(*screen), before);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
}

TEST_F(MakeupTest, PagingTheToolBarLeavesTheOpenCategoryInThePanel) {
    const Category& lens = kCategories[0];
    open(lens);
    page_tool_bar_to(3);
    game.step_seconds(kSettle);
    // Paging the bar must leave both the flag and the thumbnails alone. The choice below then
    // shows that the panel still answers for the lens while the bar is on page 3.
    EXPECT_EQ(screen->lens_selected, framework::kCategoryOpen);
    for (int k = 1; k <= framework::kPageSize; ++k) {
        EXPECT_EQ(thumbnail(lens, k)->position().x, 715.0f);
    }
    choose(lens, 3);
    EXPECT_EQ(image_of(layer(lens)), "Lence 3_Use.png");
}

// The rows are the y of the five slots from the top down, after next (items 6 to 10) and after
// back (items 1 to 5). leaving_x is the x at which items 6 to 10 are parked once back has been
// tapped.
struct PanelCase {
    const char* name;
    const Category& category;
    std::vector<float> next_rows;
    std::vector<float> back_rows;
    float leaving_x;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

// The usual slots, each 115 points below the one before: 925, 810, 695 and so on. Panels that
// differ from this spell out their own rows.
const std::vector<float> kRule{925, 810, 695, 580, 465};

class ItemPages : public MakeupTest, public testing::WithParamInterface<PanelCase> {
  protected:
    // Checks the x of the five thumbnails from `first` on as it collects their y, so a caller
    // compares just the rows. Call it after the slide has ended, or x is still on its way to 715.
    [[nodiscard]] std::vector<float> rows(int first) const {
        std::vector<float> y;
        for (int k = first; k < first + framework::kPageSize; ++k) {
            EXPECT_EQ(thumbnail(GetParam().category, k)->position().x, 715.0f) << "item " << k;
            y.push_back(thumbnail(GetParam().category, k)->position().y);
        }
        return y;
    }
};

TEST_P(ItemPages, NextShowsSixToTenAndBackShowsOneToFiveInTheirRows) {
    const PanelCase& c = GetParam();
    open(c.category);
    game.sound().clear();
    next_page();
    EXPECT_EQ(screen->item_page, 1);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(rows(6), c.next_rows);
    for (int k = 1; k <= framework::kPageSize; ++k) {
        EXPECT_EQ(thumbnail(c.category, k)->position().x, 1500.0f);
    }
    EXPECT_EQ(screen->item_next_button->position(), engine::Vec2(1500, 170));
    EXPECT_EQ(screen->item_back_button->position(), engine::Vec2(716, 1000));
    EXPECT_TRUE(input_enabled());

    back_page();
    EXPECT_EQ(screen->item_page, 0);
    EXPECT_EQ(rows(1), c.back_rows);
    for (int k = 6; k <= framework::kItemCount; ++k) {
        // The lens parks these items at 7150 and the other panels listed at 1500, so the distance
        // comes from the case.
        EXPECT_EQ(thumbnail(c.category, k)->position().x, c.leaving_x);
    }
    EXPECT_EQ(screen->item_back_button->position(), engine::Vec2(1500, 970));
    // This is one point right of where opening a category puts the arrow, which is at x 725.437134
    // in makeup_quick_taps_test.cpp.
    EXPECT_EQ(screen->item_next_button->position(), engine::Vec2(726.437134f, 370));

    // The chosen items of both pages come from where they are shown.
    choose(c.category, 2);
    EXPECT_EQ(image_of(layer(c.category)), chosen_image(c.category, 2));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Makeup, ItemPages, testing::Values(
    PanelCase{"lens",     kCategories[0], kRule, kRule, 7150},
    PanelCase{"hair",     kCategories[1], {915, 800, 685, 570, 455}, kRule, 1500},
    PanelCase{"eye_lash", kCategories[2], {920, 810, 695, 580, 465}, {915, 810, 695, 580, 465}, 1500},
    PanelCase{"lips",     kCategories[4], kRule, kRule, 1500},
    PanelCase{"necklace", kCategories[7], {915, 810, 695, 580, 450}, {920, 810, 695, 580, 465}, 1500}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(MakeupTest, TwoQuickTapsOnAnItemArrowTurnOnePageAndBackBringsItemsOneToFive) {
    const Category& lips = kCategories[4];
    open(lips);
    game.tap_node(screen->item_next_button);
    game.tap_node(screen->item_next_button);  // still sliding away
    // The second tap does not count here. MakeupDoubleTap aims at the part of the arrow still
    // showing, and there the page does go to 2.
    EXPECT_EQ(screen->item_page, 1);
    game.step_seconds(kSettle);
    for (int k = 6; k <= framework::kItemCount; ++k) {
        EXPECT_EQ(thumbnail(lips, k)->position().x, 715.0f) << "item " << k;
    }

    // Each arrow ends where the latest tap sent it: the back arrow on the panel, the next arrow
    // off. Back leads to the first page, and the arrows trade places again.
    EXPECT_EQ(screen->item_back_button->position(), engine::Vec2(716, 1000));
    EXPECT_EQ(screen->item_next_button->position(), engine::Vec2(1500, 170));
    // The tap below goes to a bare point, so the arrow must be seen there first; otherwise the
    // later failures would not tell why the page stayed.
    ASSERT_TRUE(drawn_on_screen(screen->item_back_button));
    game.tap(centre(screen->item_back_button));
    game.step_seconds(kSettle);
    EXPECT_EQ(screen->item_page, 0);
    for (int k = 1; k <= framework::kPageSize; ++k) {
        EXPECT_EQ(thumbnail(lips, k)->position().x, 715.0f) << "item " << k;
    }
    for (int k = 6; k <= framework::kItemCount; ++k) {
        EXPECT_EQ(thumbnail(lips, k)->position().x, 1500.0f) << "item " << k;
    }
    EXPECT_TRUE(drawn_on_screen(screen->item_next_button));

    // Opening another category starts again from its first page.
    const Category& blusher = kCategories[5];
    open(blusher);
    // The category tap itself sets the page back to 0. Without that, the next arrow would count on
    // from the page the last panel was left on.
    EXPECT_EQ(screen->item_page, 0);
    next_page();
    EXPECT_EQ(thumbnail(blusher, 6)->position(), engine::Vec2(715, 925));
}

TEST_F(MakeupTest, OpeningAnotherCategoryFromPageTwoShowsItsFirstPageWithTheNextArrow) {
    // Eye shadow and eye lash share tool page 1, so the second open needs no paging of the tool
    // bar.
    open(kCategories[3]);
    next_page();
    const Category& lash = kCategories[2];
    open(lash);
    EXPECT_EQ(screen->item_page, 0);
    EXPECT_TRUE(drawn_on_screen(screen->item_next_button));
    EXPECT_FALSE(drawn_on_screen(screen->item_back_button));
    for (int k = 1; k <= framework::kPageSize; ++k) {
        EXPECT_EQ(thumbnail(lash, k)->position().x, 715.0f) << "item " << k;
    }
    // All ten old thumbnails are checked, since items 6 to 10 were in the slots when the category
    // changed and items 1 to 5 had already left.
    for (int k = 1; k <= framework::kItemCount; ++k) {
        EXPECT_EQ(thumbnail(kCategories[3], k)->position().x, 1500.0f) << "item " << k;
    }
}

}  // namespace
}  // namespace makeup_test

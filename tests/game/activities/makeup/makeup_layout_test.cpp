/*
 * Walks the makeup screen through its tool bar pages and item pages and checks, at each stop, that
 * no two touchable areas overlap and that each has its middle on the screen. The areas are read
 * afresh from the live nodes at each stop, then compared pair by pair. The run is repeated for
 * each category, first with nothing open and then with that category's panel open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/menu.h"
#include "game/panels/Setting_Playarea.h"
#include "makeup_fixture.h"

namespace makeup_test {
namespace {

constexpr engine::Rect kScreen{{0, 0}, {768, 1024}};

struct Area {
    std::string name;
    engine::Rect box;
};

class TouchAreas : public MakeupTest, public testing::WithParamInterface<Category> {
  protected:
    // Every area a touch could reach on the screen now: the four arrows, the tools the handler
    // tests, all eighty thumbnails, and the buttons that take a touch before the screen does.
    [[nodiscard]] std::vector<Area> shown_areas() const {
        std::vector<Area> areas;
        const auto add = [&](std::string name, const engine::Node* node) {
            const engine::Rect box = node->world_bounding_box();
            // A node parked off the screen, such as a thumbnail at x 1500, is left out. One that
            // shows only in part is kept, so the check on its middle can fail it.
            if (box.intersects_rect(kScreen)) {
                areas.push_back({std::move(name), box});
            }
        };
        add("tool next", screen->tool_next_button);
        add("tool back", screen->tool_back_button);
        add("item next", screen->item_next_button);
        add("item back", screen->item_back_button);
        add("video", screen->video_ad_item);
        for (const Setting_Playarea* panel : children_of<Setting_Playarea>(*screen)) {
            add("settings", panel->toggle_button);
        }
        for (const Category& c : kCategories) {
            // The flag is nonzero while its category is open, so that category's own tool is not
            // listed and may lie under another area.
            if (screen->*c.flag == 0) {
                add(std::string(c.name) + " tool", tool(c));
            }
            for (int k = 1; k <= framework::kItemCount; ++k) {
                add(std::string(c.name) + " " + std::to_string(k), thumbnail(c, k));
            }
        }
        return areas;
    }

    void expect_apart_and_tappable() const {
        const std::vector<Area> areas = shown_areas();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const Area& a = areas[i];
            EXPECT_TRUE(kScreen.contains_point({a.box.mid_x(), a.box.mid_y()}))
                << a.name << " is drawn with its middle off the screen";
            // Starting at i + 1 compares each pair once and never an area with itself.
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                EXPECT_FALSE(a.box.intersects_rect(areas[j].box))
                    << a.name << " overlaps " << areas[j].name;
            }
        }
    }
};

TEST_P(TouchAreas, NeverOverlapAndLieOnTheScreenOnEveryPage) {
    const Category& c = GetParam();
    for (int tool_page = 1; tool_page <= 3; ++tool_page) {
        SCOPED_TRACE("nothing open, tool page " + std::to_string(tool_page));
        page_tool_bar_to(tool_page);
        expect_apart_and_tappable();
    }
    open(c);
    // Page 0 comes twice because paging back can leave thumbnails and arrows at other points than
    // opening did. The first 0 taps no item arrow, as the panel opens on that page.
    for (int item_page : {0, 1, 0}) {
        if (item_page == 1) {
            next_page();
        } else if (screen->item_page == 1) {
            back_page();
        }
        for (int tool_page = 1; tool_page <= 3; ++tool_page) {
            SCOPED_TRACE("item page " + std::to_string(item_page) + ", tool page " +
                         std::to_string(tool_page));
            page_tool_bar_to(tool_page);
            expect_apart_and_tappable();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Makeup, TouchAreas, testing::ValuesIn(kCategories), category_name);

}  // namespace
}  // namespace makeup_test

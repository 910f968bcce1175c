// The two paged strips: the tool bar (three pages of category tools, placed at once) and the
// item panel (two pages of five thumbnails, slid).
#include <optional>

#include "engine/engine.h"
#include "game/activities/makeup/MakeupCategory.h"

namespace {

using S = Makeup_screen_playarea;
using framework::PageArrow;
using Place = std::optional<engine::Vec2>;

constexpr std::size_t kToolBarNodes = 10;

// The nodes a tool-bar row places, in the order of its columns.
constexpr std::array<engine::Sprite * S::*, kToolBarNodes> kToolBar{
    &S::tool_next_button, &S::tool_back_button, &S::lens_tool,     &S::eye_lash_tool,
    &S::eye_shadow_tool,  &S::comb_tool,        &S::lipstick_tool, &S::blusher_tool,
    &S::earring_tool,     &S::necklace_tool,
};

// Where a change of tool page puts each node; an empty place means it stays.
struct ToolBarRow {
    PageArrow arrow;
    int now;
    std::array<Place, kToolBarNodes> places;
};

constexpr Place stays = std::nullopt;

constexpr Place to(float x, float y) {
    return engine::Vec2{x, y};
}

// Columns: next arrow, back arrow, lens, eye lash, eye shadow, comb, lipstick, blusher, earring,
// necklace.
constexpr std::array<ToolBarRow, 4> kToolBarRows{{
    {PageArrow::next,
     2,
     {stays, to(30, 310.334534f), to(-1500, 200), to(-370, 230), to(-650, 200), to(150, 200),
      to(380, 230), to(650, 200), stays, stays}},
    {PageArrow::next,
     3,
     {to(7350.422363f, 310.334534f), stays, stays, stays, stays, to(-1500, 200), to(-3800, 230),
      to(-6500, 200), to(150, 200), to(620, 200)}},
    {PageArrow::back,
     2,
     {to(735.422363f, 310.334534f), stays, stays, stays, stays, to(150, 200), to(370, 230),
      to(650, 200), to(1500, 200), to(6500, 200)}},
    {PageArrow::back,
     1,
     {stays, to(-30, 320.334534f), to(150, 190), to(370, 230), to(650, 200), to(1500, 200),
      to(3700, 230), to(6500, 200), stays, stays}},
}};

constexpr framework::ArrowTrip kNextTrip{{1500, 170}, {716, 1000}, "click.mp3"};
constexpr framework::ArrowTrip kBackTrip{{1500, 970}, {726.437134f, 370}, "click.mp3"};

}  // namespace

void Makeup_screen_playarea::page_tool_bar(PageArrow arrow) {
    engine::Engine::get().sound().play_effect("click.mp3");
    tool_page += arrow == PageArrow::next ? 1 : -1;
    for (const ToolBarRow& row : kToolBarRows) {
        if (row.arrow != arrow || row.now != tool_page) {
            continue;
        }
        for (std::size_t i = 0; i < kToolBarNodes; ++i) {
            if (row.places.at(i)) {
                (this->*kToolBar.at(i))->set_position(at(*row.places.at(i)));
            }
        }
    }
}

void Makeup_screen_playarea::page_items(PageArrow arrow) {
    const MakeupCategory* open = opened_category();
    framework::page_item_panel(*this, slides, arrow,
                               {*item_next_button, *item_back_button, kNextTrip, kBackTrip},
                               item_page, open, kMakeupParkingRows,
                               open != nullptr ? open->back_leaving_x : framework::kParkingX);
}

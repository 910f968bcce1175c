// The item panel's two pages of five thumbnails, slid in by the page arrows.
#include "game/activities/dressup/DressupCategory.h"

namespace {

using framework::PageArrow;

constexpr framework::ArrowTrip kNextTrip{{1500, 170}, {716, 839.46f}, "click.mp3"};
constexpr framework::ArrowTrip kBackTrip{{1500, 820}, {726.44f, 171.56f}, "tap_sound.mp3"};

}  // namespace

void Dressup_playarea::page_items(PageArrow arrow) {
    framework::page_item_panel(*this, slides, arrow,
                               {*item_next_button, *item_back_button, kNextTrip, kBackTrip},
                               item_page, opened_category(), kDressupParkingRows);
}

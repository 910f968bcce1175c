// Touch handling: every test runs on the same point, one after another, and none stops the
// later ones; the touch is always claimed.
#include "engine/log.h"
#include "game/activities/dressup/DressupCategory.h"
#include "game/activities/dressup/Dressup_playarea.h"

namespace {

constexpr framework::ArrowTrip kNextTrip{{1500, 170}, {716, 839.46f}, "click.mp3"};
constexpr framework::ArrowTrip kBackTrip{{1500, 820}, {726.44f, 171.56f}, "tap_sound.mp3"};

}  // namespace

bool Dressup_playarea::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = screen_point(touch);
    engine::log("onTouchBegan pressed back button");

    if (item_next_button->bounding_box().contains_point(point)) {
        next_arrow_touched();
    }
    if (item_back_button->bounding_box().contains_point(point)) {
        back_arrow_touched();
    }
    for (const DressupCategory& category : kDressupCategories) {
        if (this->*category.flag == 0 &&
            (this->*category.button)->bounding_box().contains_point(point)) {
            open(category);
        }
    }
    for (const DressupCategory& category : kDressupCategories) {
        framework::for_each_thumbnail_at(this->*category.items, point, loop_index,
                                         [&](int k) { choose(category, k); });
    }
    return true;
}

void Dressup_playarea::next_arrow_touched() {
    if (!framework::turn_item_page(*this, slides, framework::PageArrow::next, *item_next_button,
                                   *item_back_button, kNextTrip, item_page)) {
        return;
    }
    if (const DressupCategory* category = open_category()) {
        framework::show_page(*this, slides, this->*category->items, 1, category->next_rows,
                             kDressupParkingRows);
    }
}

void Dressup_playarea::back_arrow_touched() {
    if (!framework::turn_item_page(*this, slides, framework::PageArrow::back, *item_back_button,
                                   *item_next_button, kBackTrip, item_page)) {
        return;
    }
    if (const DressupCategory* category = open_category()) {
        framework::show_page(*this, slides, this->*category->items, 0, category->back_rows,
                             kDressupParkingRows);
    }
}

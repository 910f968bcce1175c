// Touch handling: the camera takes its touch alone; every other test runs on the same point, one
// after another, and none stops the later ones; the touch is always claimed.
#include "engine/log.h"
#include "game/activities/dressup/DressupCategory.h"
#include "game/activities/dressup/Dressup_playarea.h"

bool Dressup_playarea::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = screen_point(touch);
    engine::log("onTouchBegan pressed back button");
    const bool cheering = cheer_particle != nullptr && !cheer_particle->finished();
    if (camera.touched(
            *this, point, [this] { return figure(); }, cheering || slides.running())) {
        return true;
    }

    if (item_next_button->bounding_box().contains_point(point)) {
        page_items(framework::PageArrow::next);
    }
    if (item_back_button->bounding_box().contains_point(point)) {
        page_items(framework::PageArrow::back);
    }
    for (const DressupCategory& category : kDressupCategories) {
        if (this->*category.flag == framework::kCategoryClosed &&
            (this->*category.button)->bounding_box().contains_point(point)) {
            open_category(category);
        }
    }
    for (const DressupCategory& category : kDressupCategories) {
        framework::for_each_thumbnail_at(this->*category.items, point, loop_index,
                                         [&](int k) { choose_item(category, k); });
    }
    return true;
}

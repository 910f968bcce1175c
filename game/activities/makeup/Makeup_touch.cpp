// Touch began: the camera takes its touch alone; every other test runs on the same point, in
// order, and none stops the later ones.
#include "game/activities/makeup/MakeupCategory.h"

// Returning true early is what gives the camera the touch alone: no button, category or thumbnail
// is tested after it. Past that point, one touch can set off several actions if their boxes
// overlap.
bool Makeup_screen_playarea::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = screen_point(touch);
    const auto hit = [&point](const engine::Node* node) {
        return node->bounding_box().contains_point(point);
    };
    // The null test must come first, because finished() is read through the pointer.
    const bool cheering = cheer_particle != nullptr && !cheer_particle->finished();
    // The figure is passed as a callable, so its node list is built only if the camera asks for
    // it.
    if (camera.touched(
            *this, point, [this] { return figure(); }, cheering || slides.running())) {
        return true;
    }

    if (hit(tool_next_button)) {
        page_tool_bar(framework::PageArrow::next);
    }
    if (hit(tool_back_button)) {
        page_tool_bar(framework::PageArrow::back);
    }
    if (hit(item_next_button)) {
        page_items(framework::PageArrow::next);
    }
    if (hit(item_back_button)) {
        page_items(framework::PageArrow::back);
    }
    for (const MakeupCategory& category : kMakeupCategories) {
        // The flag is read afresh at each turn, so a change made by open_category() counts for the
        // rows still to come.
        if (this->*category.flag == framework::kCategoryClosed && hit(this->*category.tool)) {
            open_category(category);
        }
    }
    for (const MakeupCategory& category : kMakeupCategories) {
        framework::for_each_thumbnail_at(this->*category.items, point, loop_index,
                                         [&](int k) { choose_item(category, k); });
    }
    // True even when nothing was hit.
    return true;
}

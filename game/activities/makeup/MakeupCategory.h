// The eight makeup categories as one table, in the order in which a touch tests them (lens,
// hair, eye lash, eye shadow, lips, blusher, earring, necklace). One opening and one choosing
// routine walk it; the few rules that differ between categories are columns of the row.
#pragma once

#include <array>
#include <cstddef>

#include "engine/geometry.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/framework/ItemPanel.h"

struct MakeupCategory {
    int Makeup_screen_playarea::*flag;
    engine::Sprite* Makeup_screen_playarea::*tool;
    framework::Thumbnails Makeup_screen_playarea::*items;
    const char* thumbnail_pattern;
    float thumbnail_factor;
    const char* chosen_pattern;
    engine::Sprite* Makeup_screen_playarea::*layer;
    int start_item;
    // The chosen thumbnail's bounce, as multiples of the screen's mean factor.
    float bounce_down;
    float bounce_back;
    const char* opening_sound;
    // Where the item panel's next arrow slides to when the category opens.
    engine::Vec2 next_arrow_on_open;
    // The five slot rows: items 1-5 on opening, 6-10 after the next arrow, 1-5 after back.
    framework::SlotRows opened_rows;
    framework::SlotRows next_rows;
    framework::SlotRows back_rows;
    // x to which items 6-10 leave when the back arrow brings items 1-5 in.
    float back_leaving_x;
    // The category whose thumbnails are placed off-screen at once (not slid) when this one
    // opens; every other category's thumbnails slide off.
    std::size_t placed_at_once;
};

inline constexpr std::size_t kMakeupCategoryCount = 8;
// The rows of kMakeupCategories.
namespace makeup_row {
enum : std::size_t { lens, hair, eye_lash, eye_shadow, lips, blusher, earring, necklace };
}  // namespace makeup_row

// Parking rows of the thumbnails at x = 1500, off-screen to the right.
inline constexpr framework::ParkingRows kMakeupParkingRows{780};

extern const std::array<MakeupCategory, kMakeupCategoryCount> kMakeupCategories;

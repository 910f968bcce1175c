// The nine dress-up categories as one table, in the order in which a touch tests them (hair,
// dress, dress-down, earring, necklace, gloves, purse, bracelet, shoes). One opening and one
// choosing routine walk it; only the names in a row differ between categories.
#pragma once

#include <array>

#include "engine/geometry.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/framework/ItemPanel.h"

struct DressupCategory {
    const char* name;
    engine::Sprite* Dressup_playarea::*button;
    const char* button_image;
    // The column slides in from (-1500, button_start_y) to button_final.
    float button_start_y;
    engine::Vec2 button_final;
    // Seconds of each half of the button's pulse when tapped.
    double button_pulse;
    framework::Thumbnails Dressup_playarea::*items;
    const char* thumbnail_pattern;
    float thumbnail_factor;
    // The chosen thumbnail's bounce, as multiples of the screen's mean factor.
    float bounce_down;
    float bounce_back;
    const char* worn_pattern;
    engine::Sprite* Dressup_playarea::*worn_layer;
    // Whether a choice makes the worn layer visible.
    bool shows_worn_layer;
    int Dressup_playarea::*choice;
    int Dressup_playarea::*flag;
    // Written when the category is opened; null for none.
    const char* opened_line;
    // Written when one of its items is chosen; null for none.
    const char* chosen_line;
    // y the next arrow slides to when the category opens.
    float next_arrow_y;
    // The five slot rows: items 1-5 after opening, 6-10 after the next arrow, 1-5 after back.
    framework::SlotRows opened_rows;
    framework::SlotRows next_rows;
    framework::SlotRows back_rows;
};

inline constexpr std::size_t kDressupCategoryCount = 9;
// The rows of kDressupCategories.
namespace dressup_row {
enum : std::size_t { hair, dress, dress_down, earring, necklace, gloves, purse, bracelet, shoes };
}  // namespace dressup_row

// Where the build parks the thumbnails and a page arrow sends the page that leaves (x = 1500).
inline constexpr framework::ParkingRows kDressupParkingRows{780};

extern const std::array<DressupCategory, kDressupCategoryCount> kDressupCategories;

// The category column top to bottom, as the build adds the buttons.
extern const std::array<const DressupCategory*, kDressupCategoryCount> kDressupColumn;

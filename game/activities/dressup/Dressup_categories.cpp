// The category rules: the table, opening a category's item panel and choosing one of its items.
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/activities/dressup/DressupCategory.h"
#include "game/activities/dressup/Dressup_playarea.h"

namespace {

using D = Dressup_playarea;

// Each SlotRows holds one y per slot from the top down, as y grows upwards. This one serves both
// dress and dress-down, on opening and on both arrows.
constexpr framework::SlotRows kDressRows{750, 620, 495, 375, 255};
constexpr framework::SlotRows kEarringRows{750, 630, 515, 415, 300};
// Gloves and purse also use these rows after either page arrow, so a change here moves their
// thumbnails as well as the necklaces.
constexpr framework::SlotRows kNecklaceRows{730, 630, 530, 420, 300};
// Gloves, purse and shoes open on these rows. Gloves and purse do not come back to them: their
// first item opens at 745 but returns to 730 with the back arrow.
constexpr framework::SlotRows kTallOpenedRows{745, 610, 485, 365, 250};
constexpr framework::SlotRows kBraceletRows{730, 620, 500, 370, 260};

// Length of one half of the pulse, so the hair button takes 0.5 + 0.5 = 1 second in all and the
// others 0.2 + 0.2 = 0.4.
constexpr double kHairPulse = 0.5;
constexpr double kPulse = 0.2;
// This y and kArrowX are repeated as the pair {726.44, 171.56} in kBackTrip of Dressup_paging.cpp,
// so the two places must change together.
constexpr float kNextArrowY = 171.56f;
// The dress and dress-down panels take the next arrow one point lower.
constexpr float kDressNextArrowY = 170.56f;
// Each row's bounce_back equals its thumbnail factor, 0.6 here and 0.3 for the necklace, so a
// chosen thumbnail ends its bounce at the size it was built with.
constexpr float kThumbnail = 0.6f;
// Half the usual factor. The necklace's bounce therefore swells first, to 0.4, before settling at
// 0.3, where the other categories shrink to 0.5 and return to 0.6.
constexpr float kNecklaceThumbnail = 0.3f;

constexpr float kCategoryTapLock = 1.0f;
// Shared by the panel and both arrows, so they set off and arrive together.
constexpr double kPanelSlide = 0.5;
constexpr engine::Vec2 kSidePanelOpen{700, 500};
constexpr float kArrowX = 726.44f;
// The same point as the first one of kBackTrip in Dressup_paging.cpp. The build parks this arrow
// higher, at y 905, so the first opening of a category brings it down to 820.
constexpr engine::Vec2 kBackArrowParked{1500, 820};
// The other categories' thumbnails leave to these rows when a category opens.
constexpr framework::ParkingRows kLeavingRows{810};

// A tapped category button shrinks to kButtonPressed and comes back to kButtonRest.
constexpr float kButtonPressed = 0.9f;
// Both pulse scales are plain numbers, not multiplied by the screen factors as the right eyeball's
// and the side panel's scales are.
constexpr float kButtonRest = 1.0f;
// finel_particle's timer argument, which it does not read.
constexpr float kCheerNow = 0.1f;

}  // namespace

// clang-format off
const std::array<DressupCategory, kDressupCategoryCount> kDressupCategories{{
    {.name = "hair", .button = &D::hair_button, .button_image = "Hair Button.png",
     .button_start_y = 470, .button_final = {70, 738.63f}, .button_pulse = kHairPulse,
     .items = &D::hair_items, .thumbnail_pattern = "Hair %d_Penal.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Hair-%d_Use.png", .worn_layer = &D::hair_layer, .shows_worn_layer = false,
     .choice = &D::hair_choice, .flag = &D::hair_selected, .opened_line = "Main hair_btn",
     .chosen_line = "Main sidepanel_hair", .next_arrow_y = kNextArrowY,
     .opened_rows = {755, 650, 530, 400, 280}, .next_rows = {740, 630, 540, 400, 280},
     .back_rows = {750, 650, 530, 400, 280}},
    {.name = "dress", .button = &D::dress_button, .button_image = "Dress button.png",
     .button_start_y = 750, .button_final = {70, 960.26f}, .button_pulse = kPulse,
     .items = &D::dress_items, .thumbnail_pattern = "Dress-Up %d_Penel.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Dress-up %d_Use.png", .worn_layer = &D::dress_layer,
     .shows_worn_layer = false, .choice = &D::dress_choice, .flag = &D::dress_selected,
     .opened_line = "Main dress_btn", .chosen_line = nullptr, .next_arrow_y = kDressNextArrowY,
     .opened_rows = kDressRows, .next_rows = kDressRows, .back_rows = kDressRows},
    {.name = "dress_down", .button = &D::dress_down_button, .button_image = "D-down_btn.png",
     .button_start_y = 750, .button_final = {70, 850.44f}, .button_pulse = kPulse,
     .items = &D::dress_down_items, .thumbnail_pattern = "Dress-Down %d_Penel.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Dress-Down %d_Use.png", .worn_layer = &D::dress_down_layer,
     .shows_worn_layer = false, .choice = &D::dress_down_choice, .flag = &D::dress_down_selected,
     .opened_line = "Main dress_btn", .chosen_line = nullptr, .next_arrow_y = kDressNextArrowY,
     .opened_rows = kDressRows, .next_rows = kDressRows, .back_rows = kDressRows},
    {.name = "earring", .button = &D::earring_button, .button_image = "Earing Button.png",
     .button_start_y = 600, .button_final = {70, 625.81f}, .button_pulse = kPulse,
     .items = &D::earring_items, .thumbnail_pattern = "Earing %d_Penal.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Earing-%d_Use.png", .worn_layer = &D::earring_layer, .shows_worn_layer = true,
     .choice = &D::earring_choice, .flag = &D::earring_selected, .opened_line = "Main earing_btn",
     .chosen_line = nullptr, .next_arrow_y = kNextArrowY, .opened_rows = kEarringRows,
     .next_rows = kEarringRows, .back_rows = kEarringRows},
    {.name = "necklace", .button = &D::necklace_button, .button_image = "Neckless button.png",
     .button_start_y = 340, .button_final = {70, 512}, .button_pulse = kPulse,
     .items = &D::necklace_items, .thumbnail_pattern = "neckless_panel_%d.png",
     .thumbnail_factor = kNecklaceThumbnail, .bounce_down = 0.4f, .bounce_back = 0.3f,
     .worn_pattern = "Neckless-%d_Use.png", .worn_layer = &D::necklace_layer,
     .shows_worn_layer = true, .choice = &D::necklace_choice, .flag = &D::necklace_selected,
     .opened_line = "Main neckless_btn", .chosen_line = nullptr, .next_arrow_y = kNextArrowY,
     .opened_rows = kNecklaceRows, .next_rows = kNecklaceRows, .back_rows = kNecklaceRows},
    {.name = "gloves", .button = &D::gloves_button, .button_image = "Gloves_btn.png",
     .button_start_y = 340, .button_final = {70, 400.18f}, .button_pulse = kPulse,
     .items = &D::gloves_items, .thumbnail_pattern = "Gloves %d_Penel.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Gloves %d_use.png", .worn_layer = &D::gloves_layer, .shows_worn_layer = true,
     .choice = &D::gloves_choice, .flag = &D::gloves_selected, .opened_line = nullptr,
     .chosen_line = nullptr, .next_arrow_y = kNextArrowY, .opened_rows = kTallOpenedRows,
     .next_rows = kNecklaceRows, .back_rows = kNecklaceRows},
    {.name = "purse", .button = &D::purse_button, .button_image = "Purse_btn.png",
     .button_start_y = 340, .button_final = {70, 289.37f}, .button_pulse = kPulse,
     .items = &D::purse_items, .thumbnail_pattern = "Purse-%d_Penel.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Purse-%d_Use.png", .worn_layer = &D::purse_layer, .shows_worn_layer = true,
     .choice = &D::purse_choice, .flag = &D::purse_selected, .opened_line = nullptr,
     .chosen_line = nullptr, .next_arrow_y = kNextArrowY, .opened_rows = kTallOpenedRows,
     .next_rows = kNecklaceRows, .back_rows = kNecklaceRows},
    {.name = "bracelet", .button = &D::bracelet_button, .button_image = "Braclate Button.png",
     .button_start_y = 210, .button_final = {70, 180}, .button_pulse = kPulse,
     .items = &D::bracelet_items, .thumbnail_pattern = "Braclate %d_Penal.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Braclate %d_Use.png", .worn_layer = &D::bracelet_layer,
     .shows_worn_layer = true, .choice = &D::bracelet_choice, .flag = &D::bracelet_selected,
     .opened_line = "Main Braclate_btn", .chosen_line = nullptr, .next_arrow_y = kNextArrowY,
     .opened_rows = kBraceletRows, .next_rows = kBraceletRows, .back_rows = kBraceletRows},
    {.name = "shoes", .button = &D::shoes_button, .button_image = "Shoe_Buttoon.png",
     .button_start_y = 80, .button_final = {70, 70}, .button_pulse = kPulse,
     .items = &D::shoes_items, .thumbnail_pattern = "Shoe_panel_%d.png",
     .thumbnail_factor = kThumbnail, .bounce_down = 0.5f, .bounce_back = 0.6f,
     .worn_pattern = "Shoe %d_use.png", .worn_layer = &D::shoes_layer, .shows_worn_layer = true,
     .choice = &D::shoes_choice, .flag = &D::shoes_selected, .opened_line = "Main shoes_btn",
     .chosen_line = nullptr, .next_arrow_y = kNextArrowY, .opened_rows = kTallOpenedRows,
     .next_rows = {725, 610, 485, 365, 260}, .back_rows = {740, 610, 485, 365, 250}},
}};

// Points into the table above rather than copying it, so a category's data lives in one place. The
// order follows button_final from y 960.26 for the dress down to 70 for the shoes, while the table
// keeps the order of the touch tests. The dressup_row names must match the table's rows, or a
// button would be added out of turn.
const std::array<const DressupCategory*, kDressupCategoryCount> kDressupColumn{
    &kDressupCategories[dressup_row::dress],    &kDressupCategories[dressup_row::dress_down],
    &kDressupCategories[dressup_row::hair],     &kDressupCategories[dressup_row::earring],
    &kDressupCategories[dressup_row::necklace], &kDressupCategories[dressup_row::gloves],
    &kDressupCategories[dressup_row::purse],    &kDressupCategories[dressup_row::bracelet],
    &kDressupCategories[dressup_row::shoes],
};
// clang-format on

const DressupCategory* Dressup_playarea::opened_category() const {
    // Depends on open_category leaving no more than one flag open; if several were, the first in
    // table order would win.
    for (const DressupCategory& category : kDressupCategories) {
        if (this->*category.flag == framework::kCategoryOpen) {
            return &category;
        }
    }
    // No category is open, as before the first tap on the column. page_items passes this null on
    // to page_item_panel.
    return nullptr;
}

// Makes this category the only open one, brings in the panel with its first five items and sends
// the other categories' thumbnails away. Tapping the category that is already open runs the same
// steps, which takes the panel back to its first page.
void Dressup_playarea::open_category(const DressupCategory& category) {
    if (category.opened_line != nullptr) {
        engine::log("%s", category.opened_line);
    }
    // One pass both opens the chosen category and closes the other eight, so no earlier state has
    // to be known. Rows are compared by address, so the argument must be a row of
    // kDressupCategories itself; a copy would match none and leave every flag closed.
    for (const DressupCategory& each : kDressupCategories) {
        this->*each.flag =
            &each == &category ? framework::kCategoryOpen : framework::kCategoryClosed;
    }
    lock_touch(kCategoryTapLock);
    engine::Engine::get().sound().play_effect("tap_sound.mp3");
    (this->*category.button)
        ->run_action(engine::sequence(engine::scale_to(category.button_pulse, kButtonPressed),
                                      engine::scale_to(category.button_pulse, kButtonRest)));
    // Has to be reset with the rows below, because page_items works from this page number when an
    // arrow is tapped.
    item_page = framework::kFirstItemPage;

    slides.slide(*side_panel, kPanelSlide, at(kSidePanelOpen));
    // Only the height depends on the category: 170.56 for dress and dress-down, 171.56 for the
    // rest.
    slides.slide(*item_next_button, kPanelSlide, at({kArrowX, category.next_arrow_y}));
    // The first page has nothing before it, so the back arrow is sent off the screen.
    slides.slide(*item_back_button, kPanelSlide, at(kBackArrowParked));

    // Uses the opened rows, which for some categories differ from those used after paging: hair
    // opens its first item at 755 but returns it to 750.
    framework::slide_into_slots(*this, slides, this->*category.items, framework::kFirstItemPage,
                                category.opened_rows);
    // Items 6-10 of the category opened are parked already and stay there.
    for (const DressupCategory& other : kDressupCategories) {
        // Skipping the opened category matters, since its first five items have just been sent to
        // their slots.
        if (&other != &category) {
            // Covers both pages of each other category, since any of its items may be the ones on
            // show.
            framework::send_off(*this, slides, this->*other.items, 1, framework::kItemCount,
                                kLeavingRows, framework::Departure::slide);
        }
    }
}

// Here k counts from 1 and serves both as the index of the thumbnail and as the number in the
// image name: k = 3 for hair gives "Hair-3_Use.png".
void Dressup_playarea::choose_item(const DressupCategory& category, int k) {
    if (category.chosen_line != nullptr) {
        engine::log("%s", category.chosen_line);
    }
    this->*category.choice = k;
    engine::Sprite& worn = *(this->*category.worn_layer);
    // Truncated towards zero, to whole points.
    cheer_x = static_cast<int>(worn.position().x);
    // Both coordinates must be stored before finel_particle runs below, as it takes the place of
    // the cheer from them. A layer at 427.93 puts the cheer at 427.
    cheer_y = static_cast<int>(worn.position().y);
    framework::FullScreen_ad_rule();
    engine::Engine::get().sound().play_effect("texture_change.mp3");
    framework::bounce(*this, *(this->*category.items)[k], category.bounce_down,
                      category.bounce_back);
    // Hair, dress and dress-down leave the layer's visibility as it is; the other six categories
    // show it here in case it was hidden.
    if (category.shows_worn_layer) {
        worn.set_visible(true);
    }
    // The layer's sprite is kept and only dressed anew, so worn_layer stays valid for later
    // choices.
    framework::wear(worn, category.worn_pattern, k);
    finel_particle(kCheerNow);
    heroine.react(framework::Happening::item);
}

// The category rules: the table, opening a category's item panel and choosing one of its items.
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/activities/dressup/DressupCategory.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/app/globals.h"

namespace {

using D = Dressup_playarea;

constexpr framework::SlotRows kDressRows{750, 620, 495, 375, 255};
constexpr framework::SlotRows kEarringRows{750, 630, 515, 415, 300};
constexpr framework::SlotRows kNecklaceRows{730, 630, 530, 420, 300};
constexpr framework::SlotRows kTallOpenedRows{745, 610, 485, 365, 250};
constexpr framework::SlotRows kBraceletRows{730, 620, 500, 370, 260};

constexpr double kHairPulse = 0.5;
constexpr double kPulse = 0.2;
constexpr float kNextArrowY = 171.56f;
// The dress and dress-down panels take the next arrow one point lower.
constexpr float kDressNextArrowY = 170.56f;
constexpr float kThumbnail = 0.6f;
constexpr float kNecklaceThumbnail = 0.3f;

constexpr float kCategoryTapLock = 1.0f;
constexpr double kPanelSlide = 0.5;
constexpr engine::Vec2 kSidePanelOpen{700, 500};
constexpr float kArrowX = 726.44f;
constexpr engine::Vec2 kBackArrowParked{1500, 820};
// The other categories' thumbnails leave to these rows when a category opens.
constexpr framework::ParkingRows kLeavingRows{810};

}  // namespace

// clang-format off
const std::array<DressupCategory, kDressupCategoryCount> kDressupCategories{{
    {"hair", &D::hair_button, "Hair Button.png", 470, {70, 738.63f}, kHairPulse,
     &D::hair_items, "Hair %d_Penal.png", kThumbnail, 0.5f, 0.6f,
     "Hair-%d_Use.png", &D::hair_layer, false, &D::hair_choice, &D::hair_selected,
     "Main hair_btn", "Main sidepanel_hair", kNextArrowY,
     {755, 650, 530, 400, 280}, {740, 630, 540, 400, 280}, {750, 650, 530, 400, 280}},
    {"dress", &D::dress_button, "Dress button.png", 750, {70, 960.26f}, kPulse,
     &D::dress_items, "Dress-Up %d_Penel.png", kThumbnail, 0.5f, 0.6f,
     "Dress-up %d_Use.png", &D::dress_layer, false, &D::dress_choice, &D::dress_selected,
     "Main dress_btn", nullptr, kDressNextArrowY,
     kDressRows, kDressRows, kDressRows},
    {"dress_down", &D::dress_down_button, "D-down_btn.png", 750, {70, 850.44f}, kPulse,
     &D::dress_down_items, "Dress-Down %d_Penel.png", kThumbnail, 0.5f, 0.6f,
     "Dress-Down %d_Use.png", &D::dress_down_layer, false, &D::dress_down_choice,
     &D::dress_down_selected,
     "Main dress_btn", nullptr, kDressNextArrowY,
     kDressRows, kDressRows, kDressRows},
    {"earring", &D::earring_button, "Earing Button.png", 600, {70, 625.81f}, kPulse,
     &D::earring_items, "Earing %d_Penal.png", kThumbnail, 0.5f, 0.6f,
     "Earing-%d_Use.png", &D::earring_layer, true, &D::earring_choice, &D::earring_selected,
     "Main earing_btn", nullptr, kNextArrowY,
     kEarringRows, kEarringRows, kEarringRows},
    {"necklace", &D::necklace_button, "Neckless button.png", 340, {70, 512}, kPulse,
     &D::necklace_items, "neckless_panel_%d.png", kNecklaceThumbnail, 0.4f, 0.3f,
     "Neckless-%d_Use.png", &D::necklace_layer, true, &D::necklace_choice,
     &D::necklace_selected,
     "Main neckless_btn", nullptr, kNextArrowY,
     kNecklaceRows, kNecklaceRows, kNecklaceRows},
    {"gloves", &D::gloves_button, "Gloves_btn.png", 340, {70, 400.18f}, kPulse,
     &D::gloves_items, "Gloves %d_Penel.png", kThumbnail, 0.5f, 0.6f,
     "Gloves %d_use.png", &D::gloves_layer, true, &D::gloves_choice, &D::gloves_selected,
     nullptr, nullptr, kNextArrowY,
     kTallOpenedRows, kNecklaceRows, kNecklaceRows},
    {"purse", &D::purse_button, "Purse_btn.png", 340, {70, 289.37f}, kPulse,
     &D::purse_items, "Purse-%d_Penel.png", kThumbnail, 0.5f, 0.6f,
     "Purse-%d_Use.png", &D::purse_layer, true, &D::purse_choice, &D::purse_selected,
     nullptr, nullptr, kNextArrowY,
     kTallOpenedRows, kNecklaceRows, kNecklaceRows},
    {"bracelet", &D::bracelet_button, "Braclate Button.png", 210, {70, 180}, kPulse,
     &D::bracelet_items, "Braclate %d_Penal.png", kThumbnail, 0.5f, 0.6f,
     "Braclate %d_Use.png", &D::bracelet_layer, true, &D::bracelet_choice,
     &D::bracelet_selected,
     "Main Braclate_btn", nullptr, kNextArrowY,
     kBraceletRows, kBraceletRows, kBraceletRows},
    {"shoes", &D::shoes_button, "Shoe_Buttoon.png", 80, {70, 70}, kPulse,
     &D::shoes_items, "Shoe_panel_%d.png", kThumbnail, 0.5f, 0.6f,
     "Shoe %d_use.png", &D::shoes_layer, true, &D::shoes_choice, &D::shoes_selected,
     "Main shoes_btn", nullptr, kNextArrowY,
     kTallOpenedRows, {725, 610, 485, 365, 260}, {740, 610, 485, 365, 250}},
}};

const std::array<const DressupCategory*, kDressupCategoryCount> kDressupColumn{
    &kDressupCategories[1], &kDressupCategories[2], &kDressupCategories[0],
    &kDressupCategories[3], &kDressupCategories[4], &kDressupCategories[5],
    &kDressupCategories[6], &kDressupCategories[7], &kDressupCategories[8],
};
// clang-format on

const DressupCategory* Dressup_playarea::opened_category() const {
    for (const DressupCategory& category : kDressupCategories) {
        if (this->*category.flag == 1) {
            return &category;
        }
    }
    return nullptr;
}

void Dressup_playarea::open_category(const DressupCategory& category) {
    if (category.opened_line != nullptr) {
        engine::log("%s", category.opened_line);
    }
    for (const DressupCategory& each : kDressupCategories) {
        this->*each.flag = &each == &category ? 1 : 0;
    }
    lock_touch(kCategoryTapLock);
    engine::Engine::get().sound().play_effect("tap_sound.mp3");
    (this->*category.button)
        ->run_action(engine::sequence(engine::scale_to(category.button_pulse, 0.9f),
                                      engine::scale_to(category.button_pulse, 1.0f)));
    item_page = 0;

    slides.slide(*side_panel, kPanelSlide, at(kSidePanelOpen));
    slides.slide(*item_next_button, kPanelSlide, at({kArrowX, category.next_arrow_y}));
    slides.slide(*item_back_button, kPanelSlide, at(kBackArrowParked));

    framework::slide_into_slots(*this, slides, this->*category.items, 0, category.opened_rows);
    // Items 6-10 of the category opened are parked already and stay there.
    for (const DressupCategory& other : kDressupCategories) {
        if (&other != &category) {
            framework::send_off(*this, slides, this->*other.items, 1, framework::kItemCount,
                                kLeavingRows, framework::Departure::slide);
        }
    }
}

void Dressup_playarea::choose_item(const DressupCategory& category, int k) {
    if (category.chosen_line != nullptr) {
        engine::log("%s", category.chosen_line);
    }
    this->*category.choice = k;
    engine::Sprite& worn = *(this->*category.worn_layer);
    // Truncated towards zero, to whole points.
    cheer_x = static_cast<int>(worn.position().x);
    cheer_y = static_cast<int>(worn.position().y);
    globals::FullScreen_ad_rule();
    engine::Engine::get().sound().play_effect("texture_change.mp3");
    framework::bounce(*this, *(this->*category.items)[k], category.bounce_down,
                      category.bounce_back);
    if (category.shows_worn_layer) {
        worn.set_visible(true);
    }
    framework::wear(worn, category.worn_pattern, k);
    finel_particle(0.1f);
}

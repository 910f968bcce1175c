// The category table and its two routines: opening a category in the item panel and choosing
// one of its items.
#include "engine/action.h"
#include "engine/engine.h"
#include "game/activities/makeup/MakeupCategory.h"
#include "game/app/globals.h"
#include "game/framework/Cheer.h"

namespace {

using S = Makeup_screen_playarea;
using framework::SlotRows;

constexpr SlotRows kSlots = framework::evenly_spaced_slots(925, 115);
constexpr SlotRows kEyeLashPage0{915, 810, 695, 580, 465};
constexpr SlotRows kEyeLashPage1{920, 810, 695, 580, 465};
constexpr SlotRows kHairPage1{915, 800, 685, 570, 455};
constexpr SlotRows kNecklacePage1{915, 810, 695, 580, 450};
constexpr SlotRows kNecklaceBack{920, 810, 695, 580, 465};

constexpr engine::Vec2 kNextArrow{725.437134f, 375};
constexpr engine::Vec2 kNextArrowForLens{725.437134f, 370};
constexpr float kParking = framework::kParkingX;
constexpr float kLensParking = 7150;

constexpr std::size_t kHair = 1;
constexpr std::size_t kEyeLash = 2;

constexpr float kOpeningLock = 0.7f;
constexpr engine::Vec2 kSidePanelOpen{700, 680};
constexpr engine::Vec2 kItemBackParked{1500, 970};

}  // namespace

// clang-format off
const std::array<MakeupCategory, kMakeupCategoryCount> kMakeupCategories{{
    // flag, tool, thumbnails, thumbnail pattern, factor, chosen pattern, layer, start item,
    // bounce down, back, opening sound, next arrow on opening, rows on opening, after next,
    // after back, where 6-10 leave on back, placed at once on opening
    {&S::lens_selected, &S::lens_tool, &S::lens_items, "Lence %d_Penal.png", 1.0f,
     "Lence %d_Use.png", &S::lens_layer, 5, 0.8f, 1.0f, "tap_sound.mp3", kNextArrowForLens,
     kSlots, kSlots, kSlots, kLensParking, kHair},
    {&S::hair_selected, &S::comb_tool, &S::hair_items, "Hair %d_Penal.png", 0.6f,
     "makeupHair %d_Use.png", &S::hair_layer, 4, 0.5f, 0.6f, "tap_sound.mp3", kNextArrow,
     kSlots, kHairPage1, kSlots, kParking, kEyeLash},
    {&S::eye_lash_selected, &S::eye_lash_tool, &S::eye_lash_items, "Eye Lash %d_Penal.png", 0.8f,
     "Eye Lash %d_Use.png", &S::eye_lash_layer, 4, 0.5f, 0.8f, "tap_sound.mp3", kNextArrow,
     kEyeLashPage0, kEyeLashPage1, kEyeLashPage0, kParking, kHair},
    {&S::eye_shadow_selected, &S::eye_shadow_tool, &S::eye_shadow_items, "Eye Shadow %d_Penal.png", 0.7f,
     "Eye Shadow %d_Use.png", &S::eye_shadow_layer, 1, 0.5f, 0.7f, "tap_sound.mp3", kNextArrow,
     kSlots, kSlots, kSlots, kParking, kHair},
    {&S::lips_selected, &S::lipstick_tool, &S::lips_items, "Lip %d_Penal.png", 1.0f,
     "Lips %d_Use.png", &S::lips_layer, 1, 0.5f, 1.0f, "tap_sound.mp3", kNextArrow,
     kSlots, kSlots, kSlots, kParking, kHair},
    {&S::blusher_selected, &S::blusher_tool, &S::blusher_items, "Blusher %d_Penal.png", 1.0f,
     "Blusher-%d_Use.png", &S::blusher_layer, 1, 0.5f, 1.0f, "tap_sound.mp3", kNextArrow,
     kSlots, kSlots, kSlots, kParking, kHair},
    // Built at full size, an earring thumbnail bounces back to 0.7 and stays there.
    {&S::earring_selected, &S::earring_tool, &S::earring_items, "Earing %d_Penal.png", 1.0f,
     "Earing %d_Use.png", &S::earring_layer, 10, 0.5f, 0.7f, "click.mp3", kNextArrow,
     kSlots, kSlots, kSlots, kParking, kHair},
    // The necklace thumbnail grows before it returns.
    {&S::necklace_selected, &S::necklace_tool, &S::necklace_items, "neckless_panel_%d.png", 0.3f,
     "Neckless %d_Use.png", &S::necklace_layer, 3, 0.4f, 0.3f, "tap_sound.mp3", kNextArrow,
     kSlots, kNecklacePage1, kNecklaceBack, kParking, kHair},
}};
// clang-format on

const MakeupCategory* Makeup_screen_playarea::opened_category() const {
    for (const MakeupCategory& category : kMakeupCategories) {
        if (this->*category.flag == 1) {
            return &category;
        }
    }
    return nullptr;
}

void Makeup_screen_playarea::open_category(const MakeupCategory& category) {
    for (const MakeupCategory& other : kMakeupCategories) {
        this->*other.flag = 0;
    }
    this->*category.flag = 1;
    item_page = 0;

    lock_touch(kOpeningLock);
    engine::Engine::get().sound().play_effect(category.opening_sound);

    slides.slide(*side_panel, framework::kArrowSlide, at(kSidePanelOpen));
    slides.slide(*item_next_button, framework::kArrowSlide, at(category.next_arrow_on_open));
    slides.slide(*item_back_button, framework::kArrowSlide, at(kItemBackParked));

    framework::slide_into_slots(*this, slides, this->*category.items, 0, category.opened_rows);
    const MakeupCategory& at_once = kMakeupCategories.at(category.placed_at_once);
    for (const MakeupCategory& other : kMakeupCategories) {
        if (&other == &category) {
            continue;
        }
        framework::send_off(
            *this, slides, this->*other.items, 1, framework::kItemCount, kMakeupParkingRows,
            &other == &at_once ? framework::Departure::at_once : framework::Departure::slide);
    }
}

void Makeup_screen_playarea::choose_item(const MakeupCategory& category, int k) {
    globals::FullScreen_ad_rule();
    framework::bounce(*this, *(this->*category.items)[k], category.bounce_down,
                      category.bounce_back);
    engine::Engine::get().sound().play_effect("texture_change.mp3");
    framework::wear(*(this->*category.layer), category.chosen_pattern, k);
    finel_particle(0.1f);
}

void Makeup_screen_playarea::finel_particle(float) {
    cheer_particle =
        framework::finel_particle(*this, framework::kMakeupCheer, framework::kMakeupCheerPosition);
}

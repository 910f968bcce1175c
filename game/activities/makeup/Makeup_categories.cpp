// The category table and its two routines: opening a category in the item panel and choosing
// one of its items.
#include "engine/action.h"
#include "engine/engine.h"
#include "game/activities/makeup/MakeupCategory.h"
#include "game/framework/Cheer.h"

namespace {

using S = Makeup_screen_playarea;
using framework::SlotRows;

// The y positions of a page's five thumbnails, from 925 down in steps of 115. The tables written
// out below depart from it in one row or more: kEyeLashPage0 has only 105 between its first two
// rows (915, 810), kNecklacePage1 has 130 before its last (580, 450).
constexpr SlotRows kSlots = framework::evenly_spaced_slots(925, 115);
constexpr SlotRows kEyeLashPage0{915, 810, 695, 580, 465};
constexpr SlotRows kEyeLashPage1{920, 810, 695, 580, 465};
constexpr SlotRows kHairPage1{915, 800, 685, 570, 455};
constexpr SlotRows kNecklacePage1{915, 810, 695, 580, 450};
constexpr SlotRows kNecklaceBack{920, 810, 695, 580, 465};

constexpr engine::Vec2 kNextArrow{725.437134f, 375};
constexpr engine::Vec2 kNextArrowForLens{725.437134f, 370};
constexpr float kParking = framework::kParkingX;
// Lens items 6-10 leave for a point far beyond the usual parking when the back arrow is touched;
// the other seven categories use kParking.
constexpr float kLensParking = 7150;

constexpr float kOpeningLock = 0.7f;
// A design position, turned into a screen point by at(). init() builds the panel at (1500, 520),
// so the first opening moves it 800 to the left and 160 up.
constexpr engine::Vec2 kSidePanelOpen{700, 680};
constexpr engine::Vec2 kItemBackParked{1500, 970};
// finel_particle's timer argument, which it does not read.
constexpr float kCheerNow = 0.1f;

}  // namespace

// clang-format off
const std::array<MakeupCategory, kMakeupCategoryCount> kMakeupCategories{{
    {.flag = &S::lens_selected, .tool = &S::lens_tool, .items = &S::lens_items,
     .thumbnail_pattern = "Lence %d_Penal.png", .thumbnail_factor = 1.0f,
     .chosen_pattern = "Lence %d_Use.png", .layer = &S::lens_layer, .start_item = 5,
     .bounce_down = 0.8f, .bounce_back = 1.0f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrowForLens, .opened_rows = kSlots, .next_rows = kSlots,
     .back_rows = kSlots, .back_leaving_x = kLensParking, .placed_at_once = makeup_row::hair},
    {.flag = &S::hair_selected, .tool = &S::comb_tool, .items = &S::hair_items,
     .thumbnail_pattern = "Hair %d_Penal.png", .thumbnail_factor = 0.6f,
     .chosen_pattern = "makeupHair %d_Use.png", .layer = &S::hair_layer, .start_item = 4,
     .bounce_down = 0.5f, .bounce_back = 0.6f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kSlots, .next_rows = kHairPage1,
     .back_rows = kSlots, .back_leaving_x = kParking, .placed_at_once = makeup_row::eye_lash},
    {.flag = &S::eye_lash_selected, .tool = &S::eye_lash_tool, .items = &S::eye_lash_items,
     .thumbnail_pattern = "Eye Lash %d_Penal.png", .thumbnail_factor = 0.8f,
     .chosen_pattern = "Eye Lash %d_Use.png", .layer = &S::eye_lash_layer, .start_item = 4,
     .bounce_down = 0.5f, .bounce_back = 0.8f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kEyeLashPage0, .next_rows = kEyeLashPage1,
     .back_rows = kEyeLashPage0, .back_leaving_x = kParking, .placed_at_once = makeup_row::hair},
    {.flag = &S::eye_shadow_selected, .tool = &S::eye_shadow_tool, .items = &S::eye_shadow_items,
     .thumbnail_pattern = "Eye Shadow %d_Penal.png", .thumbnail_factor = 0.7f,
     .chosen_pattern = "Eye Shadow %d_Use.png", .layer = &S::eye_shadow_layer, .start_item = 1,
     .bounce_down = 0.5f, .bounce_back = 0.7f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kSlots, .next_rows = kSlots,
     .back_rows = kSlots, .back_leaving_x = kParking, .placed_at_once = makeup_row::hair},
    {.flag = &S::lips_selected, .tool = &S::lipstick_tool, .items = &S::lips_items,
     .thumbnail_pattern = "Lip %d_Penal.png", .thumbnail_factor = 1.0f,
     .chosen_pattern = "Lips %d_Use.png", .layer = &S::lips_layer, .start_item = 1,
     .bounce_down = 0.5f, .bounce_back = 1.0f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kSlots, .next_rows = kSlots,
     .back_rows = kSlots, .back_leaving_x = kParking, .placed_at_once = makeup_row::hair},
    {.flag = &S::blusher_selected, .tool = &S::blusher_tool, .items = &S::blusher_items,
     .thumbnail_pattern = "Blusher %d_Penal.png", .thumbnail_factor = 1.0f,
     .chosen_pattern = "Blusher-%d_Use.png", .layer = &S::blusher_layer, .start_item = 1,
     .bounce_down = 0.5f, .bounce_back = 1.0f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kSlots, .next_rows = kSlots,
     .back_rows = kSlots, .back_leaving_x = kParking, .placed_at_once = makeup_row::hair},
    // Built at full size, an earring thumbnail bounces back to 0.7 and stays there.
    {.flag = &S::earring_selected, .tool = &S::earring_tool, .items = &S::earring_items,
     .thumbnail_pattern = "Earing %d_Penal.png", .thumbnail_factor = 1.0f,
     .chosen_pattern = "Earing %d_Use.png", .layer = &S::earring_layer, .start_item = 10,
     .bounce_down = 0.5f, .bounce_back = 0.7f, .opening_sound = "click.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kSlots, .next_rows = kSlots,
     .back_rows = kSlots, .back_leaving_x = kParking, .placed_at_once = makeup_row::hair},
    // The necklace thumbnail grows before it returns.
    {.flag = &S::necklace_selected, .tool = &S::necklace_tool, .items = &S::necklace_items,
     .thumbnail_pattern = "neckless_panel_%d.png", .thumbnail_factor = 0.3f,
     .chosen_pattern = "Neckless %d_Use.png", .layer = &S::necklace_layer, .start_item = 3,
     .bounce_down = 0.4f, .bounce_back = 0.3f, .opening_sound = "tap_sound.mp3",
     .next_arrow_on_open = kNextArrow, .opened_rows = kSlots, .next_rows = kNecklacePage1,
     .back_rows = kNecklaceBack, .back_leaving_x = kParking, .placed_at_once = makeup_row::hair},
}};
// clang-format on

const MakeupCategory* Makeup_screen_playarea::opened_category() const {
    // open_category() leaves at most one flag set, so the first match is the only one. The pointer
    // refers to a row of the constant table and does not depend on the screen's lifetime.
    for (const MakeupCategory& category : kMakeupCategories) {
        if (this->*category.flag == framework::kCategoryOpen) {
            return &category;
        }
    }
    // Reached while no flag is set; page_items() tests for null before it reads back_leaving_x and
    // uses framework::kParkingX instead.
    return nullptr;
}

// Brings in the first five items of a category and clears the other categories away. page_items()
// later finds the category by its flag and passes item_page on, so both have to agree with the
// thumbnails sent in here.
void Makeup_screen_playarea::open_category(const MakeupCategory& category) {
    // The loop clears the category's own flag too, so the line that sets it has to come
    // afterwards.
    for (const MakeupCategory& other : kMakeupCategories) {
        this->*other.flag = framework::kCategoryClosed;
    }
    this->*category.flag = framework::kCategoryOpen;
    // Only items 1-5 are slid in below, so the page goes back to the first even if the previous
    // category was left on its second.
    item_page = framework::kFirstItemPage;

    lock_touch(kOpeningLock);
    engine::Engine::get().sound().play_effect(category.opening_sound);

    slides.slide(*side_panel, framework::kArrowSlide, at(kSidePanelOpen));
    slides.slide(*item_next_button, framework::kArrowSlide, at(category.next_arrow_on_open));
    slides.slide(*item_back_button, framework::kArrowSlide, at(kItemBackParked));

    framework::slide_into_slots(*this, slides, this->*category.items, framework::kFirstItemPage,
                                category.opened_rows);
    // Seven rows name hair here and the hair row names eye lash, because the loop skips the opened
    // category and a row naming itself would have no effect. Opening lips thus places the hair
    // thumbnails at once and slides those of the six others.
    const MakeupCategory& at_once = kMakeupCategories.at(category.placed_at_once);
    for (const MakeupCategory& other : kMakeupCategories) {
        if (&other == &category) {
            continue;
        }
        // Both pages are sent off, since the category being left may have been showing either one.
        framework::send_off(
            *this, slides, this->*other.items, 1, framework::kItemCount, kMakeupParkingRows,
            &other == &at_once ? framework::Departure::at_once : framework::Departure::slide);
    }
}

// Puts item k on the princess. k counts from 1 and serves both as the thumbnail's index and as the
// number in the image name. It is not stored: the choice shows only in the layer. Nothing tests
// whether the item is already worn, so touching it again repeats the bounce, the sound and the
// cheer.
void Makeup_screen_playarea::choose_item(const MakeupCategory& category, int k) {
    framework::FullScreen_ad_rule();
    // A lips thumbnail goes to 0.5 of the mean factor and then to 1.0, the size it was built at;
    // bounce_back decides the size it is left with.
    framework::bounce(*this, *(this->*category.items)[k], category.bounce_down,
                      category.bounce_back);
    engine::Engine::get().sound().play_effect("texture_change.mp3");
    // With the lips row and k = 3 the name becomes "Lips 3_Use.png"; add_layer() forms the
    // starting look from the same pattern.
    framework::wear(*(this->*category.layer), category.chosen_pattern, k);
    finel_particle(kCheerNow);
    heroine.react(framework::Happening::item);
}

// The cheer has one fixed position, whichever layer changed. cheer_particle keeps only the newest
// effect, as a second choice overwrites the pointer.
void Makeup_screen_playarea::finel_particle(float) {
    cheer_particle =
        framework::finel_particle(*this, framework::kMakeupCheer, framework::kMakeupCheerPosition);
}

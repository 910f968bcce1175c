/*
 * Keeps the course of the spa as data: a constexpr table with one row per step, read by the code
 * that lays out the strip, picks tools up and answers the arrows. Rows name the screen's sprites,
 * effects and timers through pointers to members, so the table holds no game state; a caller
 * applies them to a live screen, as pick_up does with `this->*step.held`. A field left out of a
 * row keeps its default from the header, often meaning "none", so an omission is a choice too.
 * Designated initializers must follow the order in which ToolStep declares its fields.
 */
#include "game/activities/spa/spa_tool_steps.h"

namespace spa {

namespace {

using S = spa_screen_playarea;

// Shared by both cream steps, 1 and 4, so a change is heard in both.
constexpr const char* kCreamLoop = "Cream_playing.mp3";
// Loop of the three showers, steps 2, 5 and 9. Their rows set end_resets_loop, so a touch end
// makes the loop ready to start again.
constexpr const char* kShowerLoop = "shower.mp3";
// Loop of the four towels, steps 3, 6, 10 and 17.
constexpr const char* kTowelLoop = "towel_playing.mp3";
// Marks completion for the creams, the removers, the tweezers, the dark remover and the steamer.
// Steps 1 and 15 also use it as end_sound; the lotion has no done_sound, so its row names it only
// there.
constexpr const char* kOhWow = "ohwow.mp3";
// The showers use it twice: as done_sound when the step completes and as end_sound when the touch
// end advances it.
constexpr const char* kCool = "cool.mp3";
// Both done_sound and end_sound for the towels, but only end_sound for steps 11 to 14, which
// complete with kOhWow.
constexpr const char* kNice = "nice1.mp3";

// Showers show the same picture in the slot and in hand, so one name serves both slot_image and
// held_image.
constexpr const char* kShowerImage = "Shower.png";
// Only the towel in hand; the towel slots have a picture of their own. The space belongs to the
// file name.
constexpr const char* kTowelImage = "Towel Use.png";
// One particle file for three separate effects: spray_1, spray_2 and spray_3 are different
// members, so a step never moves another step's spray.
constexpr const char* kSprayFile = "shower_particle.plist";

// Added to the tool's position without the screen factors: a shower at (400, 300) has its spray at
// (390, 350).
constexpr engine::Vec2 kSprayOffset{-10, 50};
// For the first two showers this marker is also the `area` tested against the mask, so moving it
// moves the spot where they work. The third shower uses its own sprite as `area`, and there the
// marker does not decide what is reached.
constexpr engine::Vec2 kSprayPointOffset{-65, 15};
// At the pick-up a shower's spray and marker jump to these offsets from the tool.
constexpr engine::Vec2 kPickUpSprayOffset{-60, 60};
// Same x as while following, but 55 points higher. With both screen factors at 1, step 2's slot
// lies at (414.95, 240.5); pick_up puts the shower there, the marker at (349.95, 310.5) and the
// spray at (354.95, 300.5).
constexpr engine::Vec2 kPickUpSprayPointOffset{-65, 70};
// One scale for the three spray markers. In steps 2 and 5 the marker's box is the working area, so
// this is not only a matter of looks.
constexpr float kSprayPointScale = 0.6f;

// The build's waiting places besides the parking places. The showers and the first towel wait
// deeper, the steam 200 points below the steamer; the second spray's point and the second towel
// wait far to the right.
constexpr float kDeepY = -5000;
// Lies 100 points right of kParkMiddle, where this shower's marker and spray wait. The three are
// therefore not at their following offsets until pick_up places the marker and spray from the
// tool. A touch end parks the shower at kParkMiddle, not back here.
constexpr engine::Vec2 kFirstShowerWaits{514.95f, kDeepY};
// Used by the second and third showers. Only the depth differs from kParkMiddle, their `park`
// after a touch end.
constexpr engine::Vec2 kShowerWaits{kParkMiddle.x, kDeepY};
// Only the first towel starts this deep; the third and fourth start at kParkRight itself, which is
// also where all four are parked.
constexpr engine::Vec2 kFirstTowelWaits{kParkRight.x, kDeepY};
// Holds for the build only: after a touch end the row's effect_park applies, and the steam then
// waits level with the parked steamer instead of below it.
constexpr engine::Vec2 kSteamWaits{kParkRight.x, -2200};
// Both the second cream's applier and its marker start here. The row gives no pick_up_marker, so
// pick_up's own offset step leaves the marker alone, unlike step 1, whose zero offset puts the
// marker right on the applier.
constexpr engine::Vec2 kCream2Waits{364.03f, -2000};
// Being this far from its shower does no harm: pick_up sets the marker's position outright from
// the tool rather than shifting it from where it was.
constexpr engine::Vec2 kSecondSprayPointWaits{4140.95f, -2000};
// A towel has no marker or effect and is its own `area`, so this one place is all the build needs
// for the step. Later touch ends park it at kParkRight.
constexpr engine::Vec2 kSecondTowelWaits{6650.54f, -2000};
// The lotion's sparkle waits far up and to the right: 2000 points scaled by the design size's
// sides the other way round (x by 768 over 1024, y by 1024 over 768).
constexpr float kSparkleWaits = 2000;
// With a design size of 768 by 1024 this gives x = 2000 · 768 / 1024 = 1500 and y = 2000 · 1024 /
// 768, about 2666.7. The row has no effect_park, so after a touch end the sparkle goes to the
// lotion's `park` and not back here.
constexpr engine::Vec2 kLotionSparkleWaits{
    (kSparkleWaits * engine::kDesignSize.width) / engine::kDesignSize.height,
    (kSparkleWaits * engine::kDesignSize.height) / engine::kDesignSize.width};

// Page p of the strip starts at 768·p; the slots of page 1 are written 768·factor_x + x.
// clang-format off
constexpr std::array<ToolStep, S::kSteps> kSteps{{
    {.step = 1, .rule = Rule::cream,
     .slot = &S::cream_slot, .slot_image = "Face Mask Cream .png",
     .slot_place = {140.38f, 0, 220.42f}, .slot_scale = 1,
     .held = &S::cream_applier, .held_image = "Cream Applier.png", .held_waits = kParkLeft,
     .marker = &S::cream_point, .marker_scale = 0.7f, .marker_waits = kParkLeft,
     .marker_z = kToolZ,
     .pick_up_resets = false, .pick_up_marker = engine::Vec2{},
     .area = &S::cream_point, .mask = &S::face_mask,
     .loop_sound = kCreamLoop, .done_sound = kOhWow, .next_slot = &S::shower_slot_1,
     .end_resets_loop = true, .park = kParkLeft, .end_sound = kOhWow, .end_stops_again = true},
    {.step = 2, .rule = Rule::shower,
     .slot = &S::shower_slot_1, .slot_image = kShowerImage,
     .slot_place = {414.95f, 0, 240.50f}, .slot_scale = 1,
     .held = &S::shower_1, .held_image = kShowerImage, .held_waits = kFirstShowerWaits,
     .marker = &S::spray_point_1, .marker_offset = kSprayPointOffset,
     .marker_scale = kSprayPointScale, .marker_waits = kParkMiddle,
     .effect = &S::spray_1, .effect_offset = kSprayOffset,
     .effect_file = kSprayFile, .effect_waits = kParkMiddle,
     .pick_up_marker = kPickUpSprayPointOffset, .pick_up_effect = kPickUpSprayOffset,
     .area = &S::spray_point_1, .mask = &S::face_mask,
     .loop_sound = kShowerLoop, .done_sound = kCool, .next_slot = &S::towel_slot_1,
     .end_resets_loop = true, .park = kParkMiddle, .end_sound = kCool},
    {.step = 3, .rule = Rule::towel,
     .slot = &S::towel_slot_1, .slot_image = "Towle penal.png",
     .slot_place = {665.54f, 0, 195.52f}, .slot_scale = 1,
     .held = &S::towel_1, .held_image = kTowelImage, .held_waits = kFirstTowelWaits,
     .area = &S::towel_1,
     .loop_sound = kTowelLoop, .done_sound = kNice, .page_end = true,
     .arrow_cue = {.page = 1, .pulses = {&S::cream2_slot}},
     .end_resets_loop = true, .park = kParkRight, .end_sound = kNice, .end_stops_again = true,
     .end_locks = true},
    {.step = 4, .rule = Rule::cream,
     .slot = &S::cream2_slot, .slot_image = "Cream 2.png",
     .slot_place = {768, 154, 187.55f}, .slot_scale = 0.9f,
     .held = &S::cream2_applier, .held_image = "Cream 2 Applier.png", .held_waits = kCream2Waits,
     .marker = &S::cream2_point, .marker_scale = 0.8f, .marker_waits = kCream2Waits,
     .area = &S::cream2_point, .mask = &S::cream2_mask,
     .mask_image = "Cream 2 Face mask.png", .mask_point = {379, 667},
     .loop_sound = kCreamLoop, .done_sound = kOhWow, .next_slot = &S::shower_slot_2,
     .end_resets_loop = true, .park = kParkLeft, .end_marker_below = 200},
    {.step = 5, .rule = Rule::shower,
     .slot = &S::shower_slot_2, .slot_image = kShowerImage,
     .slot_place = {768, 414, 240.55f}, .slot_scale = 1,
     .held = &S::shower_2, .held_image = kShowerImage, .held_waits = kShowerWaits,
     .marker = &S::spray_point_2, .marker_offset = kSprayPointOffset,
     .marker_scale = kSprayPointScale, .marker_waits = kSecondSprayPointWaits,
     .effect = &S::spray_2, .effect_offset = kSprayOffset,
     .effect_file = kSprayFile, .effect_waits = kParkMiddle,
     .pick_up_marker = kPickUpSprayPointOffset, .pick_up_effect = kPickUpSprayOffset,
     .area = &S::spray_point_2, .mask = &S::cream2_mask,
     .loop_sound = kShowerLoop, .done_sound = kCool, .next_slot = &S::towel_slot_2,
     .end_resets_loop = true, .park = kParkMiddle, .end_sound = kCool},
    {.step = 6, .rule = Rule::towel,
     .slot = &S::towel_slot_2, .slot_image = "Towle penal.png",
     .slot_place = {768, 665, 195.55f}, .slot_scale = 1,
     .held = &S::towel_2, .held_image = kTowelImage, .held_waits = kSecondTowelWaits,
     .area = &S::towel_2,
     .loop_sound = kTowelLoop, .done_sound = kNice, .page_end = true,
     .arrow_cue = {.page = 2, .pulses = {&S::left_cucumber_slot, &S::right_cucumber_slot},
                   .advert = true},
     .end_resets_loop = true, .park = kParkRight, .end_sound = kNice, .end_stops_again = true,
     .end_locks = true},
    {.step = 7, .rule = Rule::cucumber,
     .slot = &S::left_cucumber_slot, .slot_image = "Cuce 1 Plate.png",
     .slot_place = {1646, 0, 230.42f}, .slot_scale = 1, .lays_plate = true,
     .held = &S::left_cucumber, .held_image = "LEft Cuce Use.png", .held_waits = kParkRight,
     .held_z = kCucumberInHandZ,
     .area = &S::left_cucumber,
     .placed = &S::placed_left_cucumber, .placed_point = {276.18f, 705.68f},
     .timer = &S::cucumber_method, .timer_after = 1},
    {.step = 8, .rule = Rule::cucumber,
     .slot = &S::right_cucumber_slot, .slot_image = "Cuce 2 Plate.png",
     .slot_place = {1721, 0, 230.42f}, .slot_scale = 1,
     .held = &S::right_cucumber, .held_image = "Right Cuce Use.png", .held_waits = kParkRight,
     .held_z = kCucumberInHandZ,
     .area = &S::right_cucumber,
     .placed = &S::placed_right_cucumber, .placed_point = {471.86f, 697.70f},
     .on_placed = framework::Happening::cucumbers,
     // The second slice rests longer.
     .timer = &S::cucumber_method2, .timer_after = 2},
    {.step = 9, .rule = Rule::shower,
     .slot = &S::shower_slot_3, .slot_image = kShowerImage,
     .slot_place = {1936, 0, 240.55f}, .slot_scale = 1,
     .held = &S::shower_3, .held_image = kShowerImage, .held_waits = kShowerWaits,
     .marker = &S::spray_point_3, .marker_offset = kSprayPointOffset,
     .marker_scale = kSprayPointScale, .marker_waits = kParkMiddle,
     .effect = &S::spray_3, .effect_offset = kSprayOffset,
     .effect_file = kSprayFile, .effect_waits = kParkMiddle,
     .pick_up_marker = kPickUpSprayPointOffset, .pick_up_effect = kPickUpSprayOffset,
     .area = &S::shower_3,
     .loop_sound = kShowerLoop, .done_sound = kCool, .next_slot = &S::towel_slot_3,
     .arrow_cue = {.page = 3, .pulses = {&S::pimple_remover_slot}},
     .end_resets_loop = true, .park = kParkMiddle, .end_sound = kCool},
    {.step = 10, .rule = Rule::towel,
     .slot = &S::towel_slot_3, .slot_image = "Towle penal.png",
     .slot_place = {2191, 0, 185.55f}, .slot_scale = 1,
     .held = &S::towel_3, .held_image = kTowelImage, .held_waits = kParkRight,
     .area = &S::towel_3,
     .loop_sound = kTowelLoop, .done_sound = kNice, .page_end = true,
     .end_resets_loop = true, .park = kParkRight, .end_sound = kNice, .end_stops_again = true,
     .end_locks = true},
    {.step = 11, .rule = Rule::remover,
     .slot = &S::pimple_remover_slot, .slot_image = "Pimple Remover Penal.png",
     .slot_place = {2458, 0, 177.55f}, .slot_scale = 1,
     .held = &S::pimple_remover, .held_image = "Pimple Remover_Use.png",
     .held_waits = kParkRight,
     .marker = &S::pimple_point, .marker_offset = {-110, 15},
     .marker_scale = 0.8f, .marker_waits = kParkRight,
     .area = &S::pimple_point, .targets = &S::pimples,
     .done_sound = kOhWow, .next_slot = &S::dot_remover_slot,
     .park = kParkRight, .end_sound = kNice, .end_stops_again = true},
    {.step = 12, .rule = Rule::remover,
     .slot = &S::dot_remover_slot, .slot_image = "Pimple Dot remover.png",
     .slot_place = {2718, 0, 177.55f}, .slot_scale = 1,
     .held = &S::dot_remover, .held_image = "Pimple Dot remover.png", .held_waits = kParkRight,
     .marker = &S::dot_point, .marker_offset = {-70, 5},
     .marker_scale = 0.9f, .marker_waits = kParkRight,
     .area = &S::dot_point, .targets = &S::pimple_dots,
     .done_sound = kOhWow, .next_slot = &S::tweezers_slot,
     .arrow_cue = {.page = 4, .pulses = {&S::dark_remover_slot}, .advert = true},
     .park = kParkRight, .end_sound = kNice, .end_stops_again = true},
    {.step = 13, .rule = Rule::tweezers,
     .slot = &S::tweezers_slot, .slot_image = "Twizzer.png",
     .slot_place = {2969, 0, 177.55f}, .slot_scale = 1,
     .held = &S::tweezers, .held_image = "Twizzer_use.png", .held_waits = kParkRight,
     .marker = &S::tweezers_point, .marker_offset = {-80, 10},
     .marker_scale = 0.8f, .marker_waits = kParkRight,
     .area = &S::tweezers_point, .targets = &S::brow_hairs,
     .done_sound = kOhWow, .next_slot = &S::tweezers_slot, .page_end = true,
     .park = {660.54f, -2000}, .end_sound = kNice, .end_stops_again = true, .end_locks = true},
    {.step = 14, .rule = Rule::dark_remover,
     .slot = &S::dark_remover_slot, .slot_image = "Eye Dark Part Remover.png",
     .slot_place = {3222, 0, 220.42f}, .slot_scale = 0.9f,
     .held = &S::dark_remover, .held_image = "Eye Dark Part Remover.png",
     .held_waits = kParkRight,
     .marker = &S::dark_point, .marker_offset = {-45, 80},
     .marker_scale = 0.8f, .marker_waits = kParkRight,
     .area = &S::dark_point,
     .done_sound = kOhWow, .next_slot = &S::lotion_slot,
     .park = kParkLeft, .end_sound = kNice, .end_stops_again = true},
    {.step = 15, .rule = Rule::lotion,
     .slot = &S::lotion_slot, .slot_image = "Face Lotion Penal.png",
     .slot_place = {3642, 0, 250.42f}, .slot_scale = 0.9f,
     .held = &S::lotion_applier, .held_image = "Applier.png", .held_waits = kParkRight,
     .effect = &S::lotion_sparkle,
     .effect_file = "multicolor_shine_star copy.plist", .effect_waits = kLotionSparkleWaits,
     .effect_z = 0,
     .next_slot = &S::steamer_slot, .page_end = true,
     .timer = &S::finel_change_var, .timer_after = 5,
     .park = kParkLotion, .end_sound = kOhWow},
    {.step = 16, .rule = Rule::steamer,
     .slot = &S::steamer_slot, .slot_image = "Stemer.png",
     .slot_place = {4040, 0, 258.42f}, .slot_scale = 1,
     .held = &S::steamer, .held_image = "Stemer.png", .held_waits = kParkRight,
     .effect = &S::steam_effect,
     .effect_file = "steam.plist", .effect_waits = kSteamWaits, .effect_z = kToolZ + 1,
     .loop_sound = "steam_playing.mp3", .done_sound = kOhWow, .next_slot = &S::towel_slot_4,
     // The steam waits 20 points left of the parked steamer.
     .end_resets_loop = true, .park = kParkLotion, .effect_park = engine::Vec2{170.95f, -2000}},
    {.step = 17, .rule = Rule::towel,
     .slot = &S::towel_slot_4, .slot_image = "Towle penal.png",
     .slot_place = {4505, 0, 195.52f}, .slot_scale = 1,
     .held = &S::towel_4, .held_image = kTowelImage, .held_waits = kParkRight,
     .area = &S::towel_4,
     .loop_sound = kTowelLoop, .done_sound = kNice, .ends_spa = true,
     .end_resets_loop = true, .park = kParkRight, .end_sound = kNice, .end_stops_again = true},
}};
// clang-format on

constexpr std::array<int, S::kSteps> kBuildOrder{1, 2, 3, 14, 12, 11, 13, 16, 17,
                                                 7, 8, 9, 10, 4,  5,  6,  15};

}  // namespace

// The span views constexpr data of static duration, so it stays valid for the whole run and nobody
// owns or frees it. TOOL_PANEL walks it in step order to make the slots, adding the plate just
// before the slot of step 7 so that the cucumber slots lie on top. In put_slot_back only scaled_x
// takes the screen factor: with factor_x 0.5, step 5's slot gets x = 768 · 0.5 + 414 = 798.
std::span<const ToolStep, spa_screen_playarea::kSteps> tool_steps() {
    return kSteps;
}

// Step numbers start at 1 and rows at 0, so tool_step(9) reads row 8, the third shower. The lookup
// goes by place and does not compare the row's `step`, so rows must stay sorted without gaps;
// pick_up copies that field into tool_using, and a row out of place would report a different step.
// The index is not checked: 0 would wrap to a huge value, which is why onTouchBegan and
// next_arrow_pressed test the range first.
const ToolStep& tool_step(int step) {
    return kSteps[static_cast<std::size_t>(step - 1)];
}

// The values are step numbers, not row indexes, so they go through tool_step. The list must name
// each of 1 to 17 exactly once: a duplicate would push another step out, and an entry left off the
// end would become 0 without a compile error, which is no valid step. Lotion comes last, so its
// applier is drawn over the other tools at kToolZ. The slots do not follow this list; their order
// comes from tool_steps.
std::span<const int, spa_screen_playarea::kSteps> build_order() {
    return kBuildOrder;
}

}  // namespace spa

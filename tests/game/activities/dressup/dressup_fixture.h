// The dress-up suites' fixture: the screen entered with its column slid in, a table of the nine
// categories as a player sees them, and touches that go through the real handler.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "drawn_checks.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/framework/ItemPanel.h"
#include "game_harness.h"

namespace dressup_test {

using D = Dressup_playarea;
using Rows = std::array<float, 5>;

struct Category {
    const char* name;
    engine::Sprite* D::*button;
    engine::Vec2 button_final;
    float button_start_y;
    framework::Thumbnails D::*items;
    const char* thumbnail_pattern;
    const char* worn_pattern;
    engine::Sprite* D::*worn;
    int D::*choice;
    int D::*flag;
    bool shows_worn;          // a choice makes the worn layer visible
    const char* tap_line;     // "" for none
    double pulse;             // seconds of each half of the button's pulse
    float next_arrow_y;       // where the next arrow goes when the category opens
    Rows opened, next, back;  // slot rows: after opening, after next, after back
};

inline constexpr Rows kDress{750, 620, 495, 375, 255};
inline constexpr Rows kTall{745, 610, 485, 365, 250};
inline constexpr Rows kRound{730, 630, 530, 420, 300};

// clang-format off
inline const std::array<Category, 9> kCategories{{
    {"hair", &D::hair_button, {70, 738.63f}, 470, &D::hair_items, "Hair %d_Penal.png",
     "Hair-%d_Use.png", &D::hair_layer, &D::hair_choice, &D::hair_selected, false,
     "Main hair_btn", 0.5, 171.56f,
     {755, 650, 530, 400, 280}, {740, 630, 540, 400, 280}, {750, 650, 530, 400, 280}},
    {"dress", &D::dress_button, {70, 960.26f}, 750, &D::dress_items, "Dress-Up %d_Penel.png",
     "Dress-up %d_Use.png", &D::dress_layer, &D::dress_choice, &D::dress_selected, false,
     "Main dress_btn", 0.2, 170.56f, kDress, kDress, kDress},
    {"dress_down", &D::dress_down_button, {70, 850.44f}, 750, &D::dress_down_items,
     "Dress-Down %d_Penel.png", "Dress-Down %d_Use.png", &D::dress_down_layer,
     &D::dress_down_choice, &D::dress_down_selected, false,
     "Main dress_btn", 0.2, 170.56f, kDress, kDress, kDress},
    {"earring", &D::earring_button, {70, 625.81f}, 600, &D::earring_items, "Earing %d_Penal.png",
     "Earing-%d_Use.png", &D::earring_layer, &D::earring_choice, &D::earring_selected, true,
     "Main earing_btn", 0.2, 171.56f,
     {750, 630, 515, 415, 300}, {750, 630, 515, 415, 300}, {750, 630, 515, 415, 300}},
    {"necklace", &D::necklace_button, {70, 512}, 340, &D::necklace_items,
     "neckless_panel_%d.png", "Neckless-%d_Use.png", &D::necklace_layer, &D::necklace_choice,
     &D::necklace_selected, true, "Main neckless_btn", 0.2, 171.56f, kRound, kRound, kRound},
    {"gloves", &D::gloves_button, {70, 400.18f}, 340, &D::gloves_items, "Gloves %d_Penel.png",
     "Gloves %d_use.png", &D::gloves_layer, &D::gloves_choice, &D::gloves_selected, true,
     "", 0.2, 171.56f, kTall, kRound, kRound},
    {"purse", &D::purse_button, {70, 289.37f}, 340, &D::purse_items, "Purse-%d_Penel.png",
     "Purse-%d_Use.png", &D::purse_layer, &D::purse_choice, &D::purse_selected, true,
     "", 0.2, 171.56f, kTall, kRound, kRound},
    {"bracelet", &D::bracelet_button, {70, 180}, 210, &D::bracelet_items,
     "Braclate %d_Penal.png", "Braclate %d_Use.png", &D::bracelet_layer, &D::bracelet_choice,
     &D::bracelet_selected, true, "Main Braclate_btn", 0.2, 171.56f,
     {730, 620, 500, 370, 260}, {730, 620, 500, 370, 260}, {730, 620, 500, 370, 260}},
    {"shoes", &D::shoes_button, {70, 70}, 80, &D::shoes_items, "Shoe_panel_%d.png",
     "Shoe %d_use.png", &D::shoes_layer, &D::shoes_choice, &D::shoes_selected, true,
     "Main shoes_btn", 0.2, 171.56f,
     kTall, {725, 610, 485, 365, 260}, {740, 610, 485, 365, 250}},
}};
// clang-format on

inline void PrintTo(const Category& c, std::ostream* os) {
    *os << c.name;
}

inline std::string category_name(const testing::TestParamInfo<Category>& info) {
    return info.param.name;
}

class DressupTest : public testing::Test {
  protected:
    void SetUp() override { enter(); }

    // A new visit, with the category column slid in and the records cleared.
    void enter() {
        screen = game.enter<Dressup_playarea>();
        ASSERT_NE(screen, nullptr);
        game.step_seconds(0.5);
        clear_records();
    }

    void clear_records() {
        game.sound().clear();
        game.host().clear();
        game.log().clear();
    }

    [[nodiscard]] bool input_enabled() { return game.engine().dispatcher().enabled(); }

    // Taps the category's button and waits out the slide and the touch lock.
    void open(const Category& c) {
        game.tap(centre(screen->*c.button));
        game.step_seconds(1.0);
    }
    void tap_next() {
        game.tap(centre(screen->item_next_button));
        game.step_seconds(0.8);
    }
    void tap_back() {
        game.tap(centre(screen->item_back_button));
        game.step_seconds(0.8);
    }
    // Opens the category on the page of item k and taps its thumbnail; waits out the cheer's
    // lock.
    void choose(const Category& c, int k) {
        open(c);
        if (k > framework::kPageSize) {
            tap_next();
        }
        game.tap(centre((screen->*c.items)[k]));
        game.step_seconds(1.0);
    }

    [[nodiscard]] const engine::Sprite* thumbnail(const Category& c, int k) const {
        return (screen->*c.items)[k];
    }

    GameHarness game;
    Dressup_playarea* screen = nullptr;
};

}  // namespace dressup_test

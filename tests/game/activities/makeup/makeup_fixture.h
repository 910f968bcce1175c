// The makeup screen entered through the game harness, with the eight categories as the tests
// see them: where each tool lives on the tool bar and which layer its items change.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "drawn_checks.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/framework/ItemPanel.h"
#include "game_harness.h"

namespace makeup_test {

using S = Makeup_screen_playarea;

struct Category {
    const char* name;
    engine::Sprite* S::*tool;
    int tool_page;
    framework::Thumbnails S::*items;
    engine::Sprite* S::*layer;
    const char* chosen;  // the chosen image with the number in place of %d
    int start_item;
    int S::*flag;
};

inline void PrintTo(const Category& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
inline const std::array<Category, 8> kCategories{{
    {"lens",       &S::lens_tool,       1, &S::lens_items,       &S::lens_layer,       "Lence %d_Use.png",      5,  &S::lens_selected},
    {"hair",       &S::comb_tool,       2, &S::hair_items,       &S::hair_layer,       "makeupHair %d_Use.png", 4,  &S::hair_selected},
    {"eye_lash",   &S::eye_lash_tool,   1, &S::eye_lash_items,   &S::eye_lash_layer,   "Eye Lash %d_Use.png",   4,  &S::eye_lash_selected},
    {"eye_shadow", &S::eye_shadow_tool, 1, &S::eye_shadow_items, &S::eye_shadow_layer, "Eye Shadow %d_Use.png", 1,  &S::eye_shadow_selected},
    {"lips",       &S::lipstick_tool,   2, &S::lips_items,       &S::lips_layer,       "Lips %d_Use.png",       1,  &S::lips_selected},
    {"blusher",    &S::blusher_tool,    2, &S::blusher_items,    &S::blusher_layer,    "Blusher-%d_Use.png",    1,  &S::blusher_selected},
    {"earring",    &S::earring_tool,    3, &S::earring_items,    &S::earring_layer,    "Earing %d_Use.png",     10, &S::earring_selected},
    {"necklace",   &S::necklace_tool,   3, &S::necklace_items,   &S::necklace_layer,   "Neckless %d_Use.png",   3,  &S::necklace_selected},
}};
// clang-format on

inline std::string category_name(const testing::TestParamInfo<Category>& info) {
    return info.param.name;
}

// Seconds that cover a touch lock (0.7 s) and a thumbnail slide (0.8 s).
inline constexpr double kLock = 0.75;
inline constexpr double kSettle = 0.85;

[[nodiscard]] inline std::string chosen_image(const Category& c, int k) {
    return framework::item_image(c.chosen, k);
}

class MakeupTest : public testing::Test {
  protected:
    void SetUp() override { enter(); }

    void enter() {
        screen = game.enter<Makeup_screen_playarea>();
        ASSERT_NE(screen, nullptr);
        game.sound().clear();
        game.host().clear();
    }

    [[nodiscard]] engine::Sprite* tool(const Category& c) const { return screen->*c.tool; }
    [[nodiscard]] engine::Sprite* thumbnail(const Category& c, int k) const {
        return (screen->*c.items)[k];
    }
    [[nodiscard]] engine::Sprite* layer(const Category& c) const { return screen->*c.layer; }

    // Pages the tool bar with its arrows from page 1 to `page`.
    void page_tool_bar_to(int page) {
        while (screen->tool_page < page) {
            game.tap_node(screen->tool_next_button);
        }
        while (screen->tool_page > page) {
            game.tap_node(screen->tool_back_button);
        }
    }

    // Pages the tool bar to the category's tool, taps it and waits for the slide.
    void open(const Category& c) {
        page_tool_bar_to(c.tool_page);
        game.tap_node(tool(c));
        game.step_seconds(kSettle);
    }

    void next_page() {
        game.tap_node(screen->item_next_button);
        game.step_seconds(kSettle);
    }

    void back_page() {
        game.tap_node(screen->item_back_button);
        game.step_seconds(kSettle);
    }

    void choose(const Category& c, int k) {
        game.tap_node(thumbnail(c, k));
        game.step_seconds(kLock);
    }

    [[nodiscard]] bool input_enabled() { return game.engine().dispatcher().enabled(); }

    GameHarness game;
    Makeup_screen_playarea* screen = nullptr;
};

}  // namespace makeup_test

// The language popup the main menu opens above itself: a dark backdrop that takes every tap,
// a panel sliding in, eleven language buttons and a close button. A choice is stored and the
// main menu is rebuilt in that language; closing parks the popup far outside the screen.
#pragma once

#include <array>
#include <memory>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class LanguageSelection : public framework::Screen {
  public:
    static constexpr int kLanguageCount = 11;
    static constexpr int kCloseTag = 420;
    static constexpr int kBackdropTag = 1000;

    LanguageSelection() : framework::Screen(variants::LanguageSelection) {}

    [[nodiscard]] static std::unique_ptr<LanguageSelection> create();

    bool init();

    // The handler of every button of the popup, by the button's tag.
    void Button_TouchMethod(engine::Node* button);

    engine::ImageButton* backdrop_button = nullptr;
    engine::Menu* backdrop_menu = nullptr;
    engine::Sprite* popup = nullptr;
    engine::ImageButton* close_button = nullptr;
    engine::Menu* close_menu = nullptr;
    // Index k shows "Language_<k+1>_moonpetal.png" and carries tag k.
    std::array<engine::ImageButton*, kLanguageCount> language_buttons{};
    std::array<engine::Menu*, kLanguageCount> language_menus{};
};

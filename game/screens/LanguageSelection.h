// The language popup the main menu opens above itself: a dark backdrop that takes every tap,
// a panel sliding in, a button for each of the game's languages and a close button. A choice is
// stored and the main menu is rebuilt in that language; closing parks the popup far outside the
// screen.
#pragma once

#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class LanguageSelection : public framework::Screen {
  public:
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
    // Index k is the button of languages::all()[k] and carries tag k.
    std::vector<engine::ImageButton*> language_buttons;
    std::vector<engine::Menu*> language_menus;
};

// Nine lines about the game over the main menu's background, with a full-screen advert on
// every visit and one button (and the back key) back to the main menu.
#pragma once

#include <array>
#include <memory>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class Description_screen : public framework::Screen {
  public:
    static constexpr int kLineCount = 9;

    Description_screen() : framework::Screen(variants::Description_screen) {}

    [[nodiscard]] static std::unique_ptr<Description_screen> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    void Home_clicked(engine::Node* sender);

    engine::Sprite* background = nullptr;
    std::array<engine::Label*, kLineCount> text_lines{};
    engine::ImageButton* home_button = nullptr;
    engine::Menu* home_menu = nullptr;
};

// Four rocking tiles that open other games' store pages through the host, a video-advert
// button, a previous button back to the activity selection and a Home button to the main menu.
#pragma once

#include <array>
#include <memory>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class GamesLink_Screen : public framework::Screen {
  public:
    static constexpr int kTileCount = 4;

    GamesLink_Screen() : framework::Screen(variants::GamesLink_Screen) {}

    [[nodiscard]] static std::unique_ptr<GamesLink_Screen> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    void Home_clicked(engine::Node* sender);

    engine::Vec2 touch_point;
    engine::Sprite* background = nullptr;
    engine::Sprite* video_button = nullptr;
    engine::Sprite* previous_button = nullptr;
    std::array<engine::Sprite*, kTileCount> game_tiles{};
    engine::ImageButton* home_button = nullptr;
    engine::Menu* home_menu = nullptr;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
};

// The gate in front of the dress-up activity, shown above the activity selection screen when
// the locked tile is touched. Rate sends the player to the store through the host and unlocks
// the tile for good (whether or not the player rates); close only parks the popup. A parked
// popup stays in the tree, empty to the eye, and is never shown again.
#pragma once

#include <memory>
#include <string>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class Rate_Us_Popup_screen : public framework::Screen {
  public:
    static constexpr int kBackdropTag = 1000;
    static constexpr int kRateTag = 2000;
    static constexpr int kCloseTag = 3000;

    Rate_Us_Popup_screen() : framework::Screen(variants::Rate_Us_Popup_screen) {}

    [[nodiscard]] static std::unique_ptr<Rate_Us_Popup_screen> create();

    bool init();

    void rate_TouchMethod(engine::Node* sender);
    void cancel_TouchMethod(engine::Node* sender);
    // The backdrop only takes taps away from the screen below.
    void Button_TouchMethod(engine::Node* sender);

    engine::ImageButton* backdrop_button = nullptr;
    engine::Menu* backdrop_menu = nullptr;
    engine::ImageButton* rate_button = nullptr;
    engine::Menu* rate_menu = nullptr;
    engine::ImageButton* close_button = nullptr;
    engine::Menu* close_menu = nullptr;
    engine::Sprite* popup_art = nullptr;
    engine::Sprite* popup_title = nullptr;
    engine::Label* unlock_label = nullptr;
    engine::Label* rate_label = nullptr;

  private:
    // The size a line of the popup's words fits inside its frame at.
    [[nodiscard]] float fitted_size(const std::string& text) const;
    void park();
};

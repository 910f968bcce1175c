#include "game/screens/Rate_Us_Popup_screen.h"

#include <array>

#include "engine/engine.h"
#include "engine/services.h"
#include "game/app/globals.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr float kFontSize = 40;

}  // namespace

std::unique_ptr<Rate_Us_Popup_screen> Rate_Us_Popup_screen::create() {
    return framework::create_screen<Rate_Us_Popup_screen>();
}

bool Rate_Us_Popup_screen::init() {
    begin_build();

    // Covers the whole screen and swallows every tap on it, so the tiles below stay untouched.
    auto backdrop =
        engine::ImageButton::create("level_Background.png", "level_Background.png",
                                    [this](engine::Node* sender) { Button_TouchMethod(sender); });
    backdrop_button = backdrop.get();
    backdrop_button->set_tag(kBackdropTag);
    backdrop_button->set_scale(factor_x, factor_y);
    backdrop_menu = add_child(engine::Menu::create(std::move(backdrop)));
    backdrop_menu->set_position(at({384, 512}));

    popup_art = add_child(engine::Sprite::create("rate_popup.png"));
    popup_art->set_position(at({384, 512}));
    popup_art->set_scale(factor_x, factor_y);

    // Far above the screen: never seen.
    popup_title = add_child(engine::Sprite::create("rate_title.png"));
    popup_title->set_position(at({384.998f, 59800.857f}));
    popup_title->set_scale(factor_x, factor_y);

    // In the game's language, from the word tables.
    engine::Words& words = engine::Engine::get().words();
    unlock_label =
        add_child(engine::Label::create_with_ttf(words.text("rate_unlock"), kFont, kFontSize));
    unlock_label->set_color({255, 255, 255});
    unlock_label->set_position(at({384.998f, 605.857f}));

    rate_label =
        add_child(engine::Label::create_with_ttf(words.text("rate_game"), kFont, kFontSize));
    rate_label->set_color({255, 255, 255});
    rate_label->set_position(at({384.998f, 550}));

    auto rate =
        engine::ImageButton::create("rateus_button.png", "rateus_button.png",
                                    [this](engine::Node* sender) { rate_TouchMethod(sender); });
    rate_button = rate.get();
    rate_button->set_tag(kRateTag);
    rate_button->set_scale(0.9f * factor_x, 0.9f * factor_y);
    rate_button->run_action(framework::pulse(0.85f, 0.9f, 0.8));
    rate_menu = add_child(engine::Menu::create(std::move(rate)));
    rate_menu->set_position(at({293.144f, 391.198f}));

    auto close =
        engine::ImageButton::create("Setting_close.png", "Setting_close.png",
                                    [this](engine::Node* sender) { cancel_TouchMethod(sender); });
    close_button = close.get();
    close_button->set_tag(kCloseTag);
    close_button->set_scale(0.9f * factor_x, 0.9f * factor_y);
    close_menu = add_child(engine::Menu::create(std::move(close)));
    close_menu->set_position(at({481.836f, 391.198f}));
    close_menu->set_scale(factor_x, factor_y);

    start_view_scale_chain();
    register_touch_listener();
    return true;
}

void Rate_Us_Popup_screen::rate_TouchMethod(engine::Node*) {
    engine::Engine::get().sound().play_effect("click.mp3");
    AdmobHelper::rateUs();
    globals::chack_lock = globals::store_handle();
    globals::chack_lock->set_int(keys::chack_lock_level, keys::kLevelUnlocked);
    globals::chack_lock->flush();
    globals::get_rateus_item = globals::kRated;
    park();
}

void Rate_Us_Popup_screen::cancel_TouchMethod(engine::Node*) {
    engine::Engine::get().sound().play_effect("click.mp3");
    park();
}

void Rate_Us_Popup_screen::Button_TouchMethod(engine::Node*) {}

void Rate_Us_Popup_screen::park() {
    const std::array<engine::Node*, 7> shown{backdrop_menu, popup_art,   popup_title, unlock_label,
                                             rate_label,    rate_button, close_button};
    for (engine::Node* node : shown) {
        node->set_position(framework::kOutOfSight);
    }
}

/*
 * Builds a popup that asks for a rating above the activity screen, and unlocks the dress-up
 * activity when its rate button is touched. init lays a backdrop under the art, two lines of text
 * and two buttons, and routes each button to its own method. Rating writes the unlock both to the
 * key store and to a global, which level_screen reads; closing writes neither. Both ways end in
 * park, which moves the pieces away and removes nothing. init must have run before a touch method
 * is called, since park uses the member pointers unchecked.
 */
#include "game/screens/Rate_Us_Popup_screen.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/services.h"
#include "engine/text_fit.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/state/globals.h"
#include "game/state/keys.h"

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr float kFontSize = 40;
// Each line fits inside the popup's dashed frame (a little narrower than the frame), shrinking
// from kFontSize for a long translation but never below a size a grown-up reads easily.
constexpr float kLineRoom = 460;
constexpr float kSmallestFontSize = 26;
constexpr engine::Color3B kLabelColour{255, 255, 255};

// Far above the screen: never seen.
constexpr engine::Vec2 kTitle{384.998f, 59800.857f};
constexpr engine::Vec2 kUnlockLabel{384.998f, 605.857f};
constexpr engine::Vec2 kRateLabel{384.998f, 550};
constexpr engine::Vec2 kRateButton{293.144f, 391.198f};
constexpr engine::Vec2 kCloseButton{481.836f, 391.198f};
// Both buttons are a little smaller than the art around them; the rate button pulses.
constexpr float kButtonScale = 0.9f;
constexpr framework::PulseShape kRatePulse{0.85f, 0.9f, 0.8};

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
    // The raw pointer is taken before std::move hands the button to its menu; afterwards the local
    // is empty. The menu then goes to this screen through add_child, so the members only observe
    // nodes and must not delete them. The rate and close buttons follow the same order.
    backdrop_button = backdrop.get();
    backdrop_button->set_tag(kBackdropTag);
    // Width and height take separate factors, so the art stretches with the screen's shape instead
    // of keeping its proportions.
    backdrop_button->set_scale(factor_x, factor_y);
    backdrop_menu = add_child(engine::Menu::create(std::move(backdrop)));
    backdrop_menu->set_position(at(framework::kDesignCentre));

    popup_art = add_sprite_at("rate_popup.png", framework::kDesignCentre);
    popup_title = add_sprite_at("rate_title.png", kTitle);

    // In the game's language, from the word tables.
    engine::Words& words = engine::Engine::get().words();
    // One sentence on two lines: both at the size the longer line fits at.
    const std::string unlock_words = words.text("rate_unlock");
    const std::string rate_words = words.text("rate_game");
    // If one line fits at 40 and the other only at 31, both labels are made at 31, so the sentence
    // doesn't change size halfway.
    const float size = std::min(fitted_size(unlock_words), fitted_size(rate_words));
    unlock_label = add_child(engine::Label::create_with_ttf(unlock_words, kFont, size));
    unlock_label->set_color(kLabelColour);
    unlock_label->set_position(at(kUnlockLabel));

    rate_label = add_child(engine::Label::create_with_ttf(rate_words, kFont, size));
    rate_label->set_color(kLabelColour);
    rate_label->set_position(at(kRateLabel));

    auto rate =
        engine::ImageButton::create("rateus_button.png", "rateus_button.png",
                                    [this](engine::Node* sender) { rate_TouchMethod(sender); });
    rate_button = rate.get();
    rate_button->set_tag(kRateTag);
    rate_button->set_scale(kButtonScale * factor_x, kButtonScale * factor_y);
    rate_button->run_action(framework::pulse(kRatePulse));
    rate_menu = add_child(engine::Menu::create(std::move(rate)));
    rate_menu->set_position(at(kRateButton));

    auto close =
        engine::ImageButton::create("Setting_close.png", "Setting_close.png",
                                    [this](engine::Node* sender) { cancel_TouchMethod(sender); });
    close_button = close.get();
    close_button->set_tag(kCloseTag);
    close_button->set_scale(kButtonScale * factor_x, kButtonScale * factor_y);
    close_menu = add_child(engine::Menu::create(std::move(close)));
    close_menu->set_position(at(kCloseButton));
    close_menu->set_scale(factor_x, factor_y);

    start_view_scale_chain();
    register_touch_listener();
    return true;
}

float Rate_Us_Popup_screen::fitted_size(const std::string& text) const {
    // The room is given in design units and turned into screen units here: with factor_x at 1.5, a
    // line may be 460 * 1.5 = 690 wide.
    return engine::font_size_to_fit(engine::Engine::get().text_measurer(), kFont, kFontSize, text,
                                    kLineRoom * factor_x, kSmallestFontSize);
}

void Rate_Us_Popup_screen::rate_TouchMethod(engine::Node*) {
    engine::Engine::get().sound().play_effect("click.mp3");
    AdmobHelper::rateUs();
    globals::chack_lock = globals::store_handle();
    // level_screen::lockopen polls this key every frame, so the tile below unlocks without the
    // popup holding a pointer to that screen.
    globals::chack_lock->set_int(keys::chack_lock_level, keys::kLevelUnlocked);
    globals::chack_lock->flush();
    // The tile's touch handler looks at this global, not at the store, to choose between opening a
    // popup and starting the activity.
    globals::get_rateus_item = globals::kRated;
    park();
}

void Rate_Us_Popup_screen::cancel_TouchMethod(engine::Node*) {
    engine::Engine::get().sound().play_effect("click.mp3");
    park();
}

void Rate_Us_Popup_screen::Button_TouchMethod(engine::Node*) {}

void Rate_Us_Popup_screen::park() {
    // The backdrop goes by its menu, the other two buttons by themselves inside menus that stay
    // put. The backdrop has to be in this list, or it would go on taking the taps meant for the
    // tiles.
    const std::array<engine::Node*, 7> shown{backdrop_menu, popup_art,   popup_title, unlock_label,
                                             rate_label,    rate_button, close_button};
    for (engine::Node* node : shown) {
        node->set_position(framework::kOutOfSight);
    }
}

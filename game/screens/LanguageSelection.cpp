#include "game/screens/LanguageSelection.h"

#include <span>
#include <string>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/framework/Motion.h"
#include "game/screens/HelloWorld.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game/state/languages.h"

namespace {

// Where a closed popup is parked: far outside the screen, so nothing of it is seen or touched.
constexpr engine::Vec2 kParked{564654592.0f, 56456456.0f};

// The panel slides in from this far left of the backdrop's centre.
constexpr float kPopupSlideFrom = 500;
constexpr double kPopupSlide = 1.0;
// The close button slides in from the left, then shows after a wait.
constexpr engine::Vec2 kCloseStart{-670, 860};
constexpr engine::Vec2 kClose{670, 860};
constexpr double kCloseSlide = 1.0;
constexpr double kCloseWait = 1.0;
constexpr framework::PulseShape kClosePulse{0.9f, 0.8f, 1.0};
constexpr int kCloseMenuZ = 100;
// The language buttons: smaller than the mean factor, shown after a wait, pulsing smaller still.
constexpr float kLanguageButtonScale = 0.7f;
constexpr double kLanguageWait = 1.0;
constexpr framework::PulseShape kLanguagePulse{0.7f, 0.6f, 1.0};

}  // namespace

std::unique_ptr<LanguageSelection> LanguageSelection::create() {
    return framework::create_screen<LanguageSelection>();
}

bool LanguageSelection::init() {
    begin_build();
    const float button_scale = mean_factor();
    const auto handler = [this](engine::Node* button) { Button_TouchMethod(button); };

    // Covers the whole screen and takes every tap the other buttons leave, so nothing reaches
    // the main menu below while the popup is in place.
    auto backdrop =
        engine::ImageButton::create("black_bg_moonpetal.png", "black_bg_moonpetal.png", handler);
    backdrop_button = backdrop.get();
    backdrop_button->set_tag(kBackdropTag);
    backdrop_button->set_scale(factor_x, factor_y);
    auto backdrop_holder = engine::Menu::create(std::move(backdrop));
    backdrop_holder->set_position(win_size.width / 2, win_size.height / 2);
    backdrop_menu = add_child(std::move(backdrop_holder));

    const engine::Size backdrop_size = backdrop_button->content_size();
    const engine::Vec2 backdrop_centre{backdrop_size.width / 2, backdrop_size.height / 2};
    popup = backdrop_button->add_child(engine::Sprite::create("popup_moonpetal.png"));
    popup->set_position(backdrop_centre.x - kPopupSlideFrom, backdrop_centre.y);
    popup->run_action(engine::move_to(kPopupSlide, backdrop_centre));

    auto close = engine::ImageButton::create("PopUp_Close_moonpetal.png",
                                             "PopUp_Close_moonpetal.png", handler);
    close_button = close.get();
    close_button->set_tag(kCloseTag);
    close_button->set_scale(button_scale);
    close_button->set_anchor_point(framework::kTopCentre);
    close_button->run_action(framework::pulse(kClosePulse));
    auto close_holder = engine::Menu::create(std::move(close));
    close_holder->set_visible(false);
    close_holder->set_position(at(kCloseStart));
    close_holder->run_action(engine::sequence(engine::move_to(kCloseSlide, at(kClose)),
                                              engine::delay(kCloseWait), engine::show()));
    close_menu = add_child(std::move(close_holder), kCloseMenuZ);

    for (const languages::Language& row : languages::all()) {
        const std::string image = languages::button_image(row);
        auto language = engine::ImageButton::create(image, image, handler);
        engine::ImageButton* button = language.get();
        button->set_tag(static_cast<int>(language_buttons.size()));
        button->set_scale(button_scale * kLanguageButtonScale);
        button->set_visible(false);
        button->run_action(engine::sequence(engine::delay(kLanguageWait), engine::show()));
        button->run_action(framework::pulse(kLanguagePulse));
        auto holder = engine::Menu::create(std::move(language));
        holder->set_position(at(row.popup_spot));
        language_buttons.push_back(button);
        language_menus.push_back(add_child(std::move(holder)));
    }

    start_view_scale_chain();
    return true;
}

void LanguageSelection::Button_TouchMethod(engine::Node* button) {
    const int tag = button->tag();
    if (tag == kCloseTag) {
        engine::Engine::get().sound().play_effect("click.mp3");
        set_position(kParked);
        return;
    }
    const std::span<const languages::Language> rows = languages::all();
    if (tag < 0 || tag >= static_cast<int>(rows.size())) {
        return;
    }
    const languages::Language& chosen = rows[static_cast<std::size_t>(tag)];
    globals::LanguageID = tag;
    engine::log("lang_id%d", tag);
    globals::set_language = globals::store_handle();
    globals::set_language->set_int(keys::set_language, chosen.stored);
    globals::set_language->flush();
    languages::put_in_force(chosen);
    // Asked for, as on every language change, though the stored choice is what counts now.
    static_cast<void>(engine::Engine::get().device().language_code());
    framework::go_to<HelloWorld>();
}

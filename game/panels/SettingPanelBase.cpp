/*
 * Builds five overlapping buttons and runs everything that a tap on them does. Each button reports
 * to panel_clicked, which locks all five menus for a second, plays the tap and branches on the
 * tag: the settings button slides the row, the others pulse and then act. The sound switch lives
 * in globals, so the build applies its current state to the player and picks the matching image. A
 * subclass must call build_panel before any tap or lock, because the menu and button pointers are
 * null until then.
 */
#include "game/panels/SettingPanelBase.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/bridge/AdmobHelper.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"

namespace {

constexpr float kStep = 120.0f;
constexpr double kFirstDuration = 0.5;
constexpr double kDurationStep = 0.2;
constexpr double kTurnDuration = 0.5;
constexpr float kTurn = 180.0f;
constexpr float kToggleScale = 1.2f;
constexpr float kPanelLock = 1.0f;
constexpr int kButtonZ = 100;
constexpr const char* kTapSound = "tap_sound.mp3";
constexpr const char* kSoundOn = "Sound-On.png";
constexpr const char* kSoundOff = "Sound-Off.png";

engine::Size window() {
    return engine::Engine::get().win_size();
}

engine::SoundPlayer& sound() {
    return engine::Engine::get().sound();
}

// The sound button's image for the shared sound switch.
const char* sound_image() {
    return globals::is_music_on ? kSoundOn : kSoundOff;
}

// The volumes of the shared sound switch; the music is resumed while the sound is on.
void apply_sound_state() {
    // The silent branch only lowers the volumes and does not pause the music, which is why
    // toggle_sound can bring it back by volume alone.
    if (globals::is_music_on) {
        sound().set_background_music_volume(globals::kMusicVolume);
        sound().set_effects_volume(globals::kEffectsVolume);
        sound().resume_background_music();
        return;
    }
    sound().set_background_music_volume(globals::kSilent);
    sound().set_effects_volume(globals::kSilent);
}

}  // namespace

float SettingPanelBase::button_scale() {
    const engine::Size size = window();
    // The mean keeps buttons undistorted on windows of another shape: factors of 1.5 across and
    // 1.0 up give a scale of 1.25 both ways.
    return (size.width / engine::kDesignSize.width + size.height / engine::kDesignSize.height) / 2;
}

void SettingPanelBase::build_panel() {
    button_count = kButtonCount;
    const engine::Size size = window();
    // Positions scale by each axis's own factor, unlike the button size, so the row keeps its
    // relative place in the window.
    const engine::Vec2 at{style_.design_position.x * size.width / engine::kDesignSize.width,
                          style_.design_position.y * size.height / engine::kDesignSize.height};
    const float m = button_scale();
    const std::array<std::string, kButtonCount> images{
        "Setting-Button.png", std::string(style_.tag2_image), sound_image(),
        "main_Share-Button.png", "More.png"};

    std::array<std::unique_ptr<engine::Menu>, kButtonCount> menus;
    // The images stand in tag order: index k gets tag k + 1, and the same k later sets how far its
    // menu slides.
    for (int k = 0; k < kButtonCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        auto button = engine::ImageButton::create(
            images[index], images[index], [this](engine::Node* sender) { panel_clicked(sender); });
        button->set_tag(k + 1);
        button->set_scale(k + 1 == kToggleTag ? kToggleScale * m : m);
        // The raw pointers are taken here because the next step moves the button into its menu,
        // which owns it from then on.
        if (k + 1 == kToggleTag) {
            toggle_button = button.get();
        } else if (k + 1 == kSoundTag) {
            sound_button = button.get();
        }
        menus[index] = engine::Menu::create(std::move(button));
        menus[index]->set_position(at);
    }
    // The settings button's menu goes last so that it covers the stack.
    for (std::size_t index = 1; index < menus.size(); ++index) {
        button_menus[index] = add_child(std::move(menus[index]), kButtonZ);
    }
    button_menus[0] = add_child(std::move(menus[0]), kButtonZ);

    apply_sound_state();

    // No behaviour of its own: the buttons do everything, and the touch is not swallowed.
    engine::TouchListener listener;
    listener.on_began = [](const engine::Touch&) { return true; };
    add_touch_listener(std::move(listener));
}

void SettingPanelBase::panel_clicked(engine::Node* button) {
    // Every menu is disabled before the tap is handled, so a quick second tap cannot start another
    // action until panel_enable runs a second later.
    panel_desable(0);
    schedule_once(&SettingPanelBase::panel_enable, kPanelLock);
    sound().play_effect(kTapSound);

    switch (button->tag()) {
        case kToggleTag:
            fold();
            break;
        case kTag2:
            run_pulse(*button, style_.tag2_pulse);
            tag2_clicked();
            break;
        case kSoundTag:
            run_pulse(*button, style_.sound_pulse);
            toggle_sound();
            break;
        case kShareTag:
            if (style_.share_taps_twice) {
                sound().play_effect(kTapSound);
            }
            run_pulse(*button, style_.share_pulse);
            AdmobHelper::shareApp();
            break;
        case kMoreTag:
            run_pulse(*button, style_.more_pulse);
            engine::log("More_games");
            AdmobHelper::moreGames();
            break;
        default:
            break;
    }
}

void SettingPanelBase::panel_desable(float) {
    for (engine::Menu* menu : button_menus) {
        menu->set_enabled(false);
    }
}

void SettingPanelBase::panel_enable(float) {
    for (engine::Menu* menu : button_menus) {
        menu->set_enabled(true);
    }
}

void SettingPanelBase::fold() {
    // The state flips at the tap; closing runs the exact opposite vectors, so the row comes
    // back to the common point even when it is closed while still opening.
    const bool opening = !panel_open;
    panel_open = opening;
    // Zero stays for any other answer: the moves then go nowhere, though panel_open has already
    // flipped. The direction is asked again at closing, so the row returns to its start only if
    // the answer matches the one at opening.
    float direction = 0;
    if (fold_direction() == panel_fold::kFoldRight) {
        direction = 1;
    } else if (fold_direction() == panel_fold::kFoldLeft) {
        direction = -1;
    }
    const float factor_x = window().width / engine::kDesignSize.width;
    for (int k = 0; k < kButtonCount; ++k) {
        // At the design width a leftward opening moves menu 3 by -360 and closing moves it by
        // +360; menu 0, the settings button, gets 0 and stays put.
        const float opening_x = direction * kStep * static_cast<float>(k) * factor_x;
        // Farther menus take longer, from 0.5 s for k = 0 to 1.3 s for k = 4. That outlasts the
        // one-second lock, so a closing can begin while the last menus still move.
        const double duration = kFirstDuration + kDurationStep * k;
        button_menus[static_cast<std::size_t>(k)]->run_action(engine::ease_back_out(
            engine::move_by(duration, {opening ? opening_x : -opening_x, 0})));
    }
    if (style_.toggle_turns) {
        toggle_button->run_action(engine::rotate_by(kTurnDuration, opening ? kTurn : -kTurn));
    }
}

void SettingPanelBase::toggle_sound() {
    if (!globals::is_music_on) {
        globals::is_music_on = true;
        sound_button->set_normal_image(kSoundOn);
        sound_button->set_pressed_image(kSoundOn);
        sound().set_effects_volume(globals::kEffectsVolume);
        sound().set_background_music_volume(globals::kMusicVolume);
        // panel_clicked already played this sound while the effects were silent, so it is played
        // again once the volume is up.
        sound().play_effect(kTapSound);
    } else {
        globals::is_music_on = false;
        sound_button->set_normal_image(kSoundOff);
        sound_button->set_pressed_image(kSoundOff);
        sound().set_effects_volume(globals::kSilent);
        sound().set_background_music_volume(globals::kSilent);
    }
}

void SettingPanelBase::run_pulse(engine::Node& button, Pulse pulse) const {
    // An empty pulse, such as the play area's for sound, leaves the button's scale alone and never
    // builds an empty sequence.
    if (pulse.empty()) {
        return;
    }
    const float m = button_scale();
    std::vector<engine::ActionPtr> steps;
    for (const PulseStep& step : pulse) {
        // Targets are absolute, not relative to the present scale, so repeated taps do not add up
        // and the last step sets the resting size. With m = 0.8, steps of 0.5, 1.2 and 1.0 give
        // 0.4, 0.96 and 0.8.
        steps.push_back(engine::scale_to(step.seconds, step.of_m * m));
    }
    button.run_action(engine::sequence(std::move(steps)));
}

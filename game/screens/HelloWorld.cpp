/*
 * Builds the main menu and leads on from it. init places the art, chooses the title's language,
 * starts the idle motions, adds the settings panel and only then registers for touches. Two
 * one-shots follow a second later, one for the host's more-games page and one for the back key.
 * Touches on the Play and language sprites are tested by hand in onTouchBegan, while the
 * description button is a menu item with its own callback.
 */
#include "game/screens/HelloWorld.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/panels/Baby_setting_panel.h"
#include "game/screens/Description_screen.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game/state/languages.h"

namespace {

// Besides reading the number, this refreshes the shared store handle in globals, so each call
// leaves that handle set.
int stored_language() {
    globals::set_language = globals::store_handle();
    return globals::set_language->get_int(keys::set_language);
}

// Seconds after the build until the host's more-games page, and until the back key is heard.
constexpr float kMoreGamesDelay = 1.0f;
constexpr float kBackKeyDelay = 1.0f;

constexpr engine::Vec2 kCharacter{439.908f, 394.194f};
constexpr engine::Vec2 kTitle{382.811f, 900.319f};
constexpr float kTitleRockAngle = 3;
constexpr double kTitleRock = 0.5;
constexpr engine::Vec2 kPlayButton{680, 380};
constexpr framework::PulseShape kPlayPulse{0.9f, 1.0f, 0.7};
// Far to the right of the screen: never seen, never touched.
constexpr engine::Vec2 kDescriptionButton{75000.506f, 940.274f};
constexpr int kDescriptionMenuZ = 100;
constexpr engine::Vec2 kLanguageButton{680, 560};
// The language button swells from the mean factor to this many times it.
constexpr float kLanguageSwell = 1.1f;
constexpr double kLanguagePulse = 0.7;
constexpr int kSettingsPanelZ = 5;
constexpr int kLanguagePopupZ = 5000;

}  // namespace

std::unique_ptr<HelloWorld> HelloWorld::create() {
    return framework::create_screen<HelloWorld>();
}

std::unique_ptr<engine::Scene> HelloWorld::createScene() {
    return framework::create_scene<HelloWorld>();
}

bool HelloWorld::init() {
    begin_build();
    schedule_once(&HelloWorld::moreapp, kMoreGamesDelay);
    const float button_scale = mean_factor();

    background = add_sprite_at("main_bg.png", framework::kDesignCentre);
    character = add_sprite_at("Character-1.png", kCharacter);
    // One sprite serves as face, eyes and frame alike, since the menu's character is a single
    // picture.
    heroine.attach({.face = character, .eyes = character, .eyes_frame = character}, "menu");

    // A stored number counts only if the language table knows it; otherwise the title follows the
    // device's language and nothing is written to the store. lockopen is called directly here, and
    // its time argument is unused.
    if (languages::by_stored(stored_language()) != nullptr) {
        lockopen(0);
    } else {
        load_title(
            languages::for_device(engine::Engine::get().device().language_code()).device_title);
    }
    // Both branches above end in load_title, which sets language_title; placing the title any
    // earlier would go through a null pointer.
    language_title->set_position(at(kTitle));
    // The title is stretched by each axis's own factor, while the language button uses their mean
    // and keeps its proportions.
    language_title->set_scale(factor_x, factor_y);
    language_title->run_action(framework::rock(-kTitleRockAngle, kTitleRockAngle, kTitleRock));

    play_button = add_sprite_at("Play-Button.png", kPlayButton);
    play_button->run_action(framework::pulse(kPlayPulse));

    description_button =
        add_menu_button(
            "Description.png", [this](engine::Node* sender) { Desc_clicked(sender); },
            framework::kDescriptionPulse, kDescriptionButton, kDescriptionMenuZ)
            .item;

    language_button = add_sprite_at("Multi_Button_moonpetal.png", kLanguageButton);
    // The pulse works with absolute scales, so the window's factor has to be in both ends: a mean
    // factor of 1.5 swings between 1.5 and 1.65.
    language_button->run_action(
        framework::pulse(button_scale, kLanguageSwell * button_scale, kLanguagePulse));

    start_view_scale_chain();

    add_child(Baby_setting_panel::create(), kSettingsPanelZ);

    register_touch_listener();
    // Key events stay off until this fires, so a back press carried over from the previous screen
    // is not heard here at once.
    schedule_once(&HelloWorld::set_keypad_enable, kBackKeyDelay);
    return true;
}

void HelloWorld::moreapp(float) {
    AdmobHelper::moreGames();
}

void HelloWorld::lockopen(float) {
    engine::log("lockopen");
    engine::log("ID%d", globals::LanguageID);
    // The number is read from the store again rather than passed in, so the title shows what is
    // stored at the time of the call.
    load_title(stored_language());
}

void HelloWorld::load_title(int number) {
    // Each call adds another sprite and points language_title at it without removing the one
    // before, so init takes just one path here per build.
    language_title = add_child(engine::Sprite::create(languages::title_image(number)));
}

void HelloWorld::Desc_clicked(engine::Node*) {
    engine::Engine::get().sound().play_effect("play_btn.mp3");
    framework::go_to<Description_screen>();
}

void HelloWorld::set_keypad_enable(float) {
    enable_key_events();
}

bool HelloWorld::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = screen_point(touch);
    if (language_button->bounding_box().contains_point(point)) {
        engine::Engine::get().sound().play_effect("click.mp3");
        // The popup becomes a child of this screen at z 5000, above the settings panel at 5 and
        // the description menu at 100, so the menu stays in place beneath it. Play, by contrast,
        // changes the screen.
        add_child(LanguageSelection::create(), kLanguagePopupZ);
    }
    if (play_button->bounding_box().contains_point(point)) {
        engine::Engine::get().sound().play_effect("play_btn.mp3");
        framework::go_to<level_screen>();
    }
    return true;
}

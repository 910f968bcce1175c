#include "game/screens/HelloWorld.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/app/globals.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/screens/Baby_setting_panel.h"
#include "game/screens/Description_screen.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/level_screen.h"

namespace {

struct DeviceTitle {
    std::string_view language;
    int title;
};

// Titles 6 and 7 have no device language; they are reached only through a stored choice.
constexpr std::array<DeviceTitle, 9> kDeviceTitles{{
    {"ar", 1},
    {"zh", 2},
    {"en", 3},
    {"fr", 4},
    {"de", 5},
    {"ja", 8},
    {"ko", 9},
    {"ru", 10},
    {"es", 11},
}};
constexpr int kDefaultTitle = 3;

int device_title(std::string_view language) {
    for (const DeviceTitle& entry : kDeviceTitles) {
        if (entry.language == language) {
            return entry.title;
        }
    }
    return kDefaultTitle;
}

bool is_stored_language(int value) {
    return value >= 1 && value <= 11;
}

int stored_language() {
    globals::set_language = globals::store_handle();
    return globals::set_language->get_int(keys::set_language);
}

}  // namespace

std::unique_ptr<HelloWorld> HelloWorld::create() {
    return framework::create_screen<HelloWorld>();
}

std::unique_ptr<engine::Scene> HelloWorld::createScene() {
    return framework::create_scene<HelloWorld>();
}

bool HelloWorld::init() {
    begin_build();
    schedule_once(&HelloWorld::moreapp, 1.0f);
    const float button_scale = mean_factor();

    background = add_child(engine::Sprite::create("main_bg.png"));
    background->set_position(at({384, 512}));
    background->set_scale(factor_x, factor_y);

    character = add_child(engine::Sprite::create("Character-1.png"));
    character->set_position(at({439.908f, 394.194f}));
    character->set_scale(factor_x, factor_y);

    if (is_stored_language(stored_language())) {
        lockopen(0);
    } else {
        load_title(device_title(engine::Engine::get().device().language_code()));
    }
    language_title->set_position(at({382.811f, 900.319f}));
    language_title->set_scale(factor_x, factor_y);
    language_title->run_action(framework::rock(-3, 3, 0.5));

    play_button = add_child(engine::Sprite::create("Play-Button.png"));
    play_button->set_position(at({680, 380}));
    play_button->set_scale(factor_x, factor_y);
    play_button->run_action(framework::pulse(0.9f, 1.0f, 0.7));

    // Placed far to the right of the screen: never seen, never touched.
    auto description =
        engine::ImageButton::create("Description.png", "Description.png",
                                    [this](engine::Node* sender) { Desc_clicked(sender); });
    description_button = description.get();
    description_button->set_scale(button_scale);
    description_button->set_tag(1);
    description_button->run_action(framework::pulse(1.0f, 1.1f, 0.7));
    auto description_menu = engine::Menu::create(std::move(description));
    description_menu->set_position(at({75000.506f, 940.274f}));
    add_child(std::move(description_menu), 100);

    language_button = add_child(engine::Sprite::create("Multi_Button_moonpetal.png"));
    language_button->set_position(at({680, 560}));
    language_button->set_scale(factor_x, factor_y);
    language_button->run_action(framework::pulse(button_scale, 1.1f * button_scale, 0.7));

    start_view_scale_chain();

    add_child(Baby_setting_panel::create(), 5);

    register_touch_listener();
    schedule_once(&HelloWorld::set_keypad_enable, 1.0f);
    return true;
}

void HelloWorld::moreapp(float) {
    AdmobHelper::moreGames();
}

void HelloWorld::lockopen(float) {
    engine::log("lockopen");
    engine::log("ID%d", globals::LanguageID);
    load_title(stored_language());
}

void HelloWorld::load_title(int number) {
    language_title = add_child(
        engine::Sprite::create("Language_title_" + std::to_string(number) + "_moonpetal.png"));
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
        add_child(LanguageSelection::create(), 5000);
    }
    if (play_button->bounding_box().contains_point(point)) {
        engine::Engine::get().sound().play_effect("play_btn.mp3");
        framework::go_to<level_screen>();
    }
    return true;
}

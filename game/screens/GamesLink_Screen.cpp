#include "game/screens/GamesLink_Screen.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/level_screen.h"

namespace {

struct Tile {
    engine::Vec2 position;
    float rock_first;  // degrees; the rock then goes to the opposite angle
};

constexpr std::array<Tile, GamesLink_Screen::kTileCount> kTiles{{
    {{170, 900}, 3},
    {{600, 900}, -3},
    {{170, 500}, 3},
    {{600, 500}, -3},
}};

constexpr std::array<void (*)(), GamesLink_Screen::kTileCount> kTileLinks{
    &AdmobHelper::game1_link,
    &AdmobHelper::game2_link,
    &AdmobHelper::game3_link,
    &AdmobHelper::game4_link,
};

}  // namespace

std::unique_ptr<GamesLink_Screen> GamesLink_Screen::create() {
    return framework::create_screen<GamesLink_Screen>();
}

std::unique_ptr<engine::Scene> GamesLink_Screen::createScene() {
    return framework::create_scene<GamesLink_Screen>();
}

bool GamesLink_Screen::init() {
    begin_build();

    engine::log("1_level");
    background = add_child(engine::Sprite::create("level_Background.png"));
    background->set_position(at({384, 512}));
    background->set_scale(factor_x, factor_y);

    engine::log("2_level");
    engine::log("3_level");

    // "GamesLink-%d.png": the tile art of the other games, each hung from its top edge.
    for (std::size_t i = 0; i < kTiles.size(); ++i) {
        const Tile& tile = kTiles[i];
        game_tiles[i] =
            add_child(engine::Sprite::create("GamesLink-" + std::to_string(i + 1) + ".png"));
        game_tiles[i]->set_anchor_point({0.5f, 1.0f});
        game_tiles[i]->set_position(at(tile.position));
        game_tiles[i]->set_scale(factor_x, factor_y);
        game_tiles[i]->run_action(framework::rock(tile.rock_first, -tile.rock_first, 0.5));
    }

    previous_button = add_child(engine::Sprite::create("Previous.png"));
    previous_button->set_position(at({100, 90}));
    previous_button->set_scale(factor_x, factor_y);
    previous_button->run_action(framework::pulse(0.9f, 1.0f, 0.5));

    video_button = add_child(engine::Sprite::create("video_ads_button.png"));
    video_button->set_position(at({700.430603f, 958.25061f}));
    video_button->set_scale(0.9f * factor_x, 0.9f * factor_y);

    engine::log("6_level");
    auto home = engine::ImageButton::create("Home-Button.png", "Home-Button.png",
                                            [this](engine::Node* sender) { Home_clicked(sender); });
    home_button = home.get();
    home_button->set_scale(mean_factor());
    home_button->set_tag(1);
    home_button->run_action(framework::pulse(0.9f, 1.0f, 0.8));
    auto menu = engine::Menu::create(std::move(home));
    menu->set_position(at({60, 958}));
    home_menu = add_child(std::move(menu), 100);

    start_view_scale_chain();

    register_touch_listener();
    return true;
}

void GamesLink_Screen::Home_clicked(engine::Node*) {
    engine::Engine::get().sound().play_effect("click.mp3");
    framework::go_to<HelloWorld>();
}

bool GamesLink_Screen::onTouchBegan(const engine::Touch& touch) {
    touch_point = screen_point(touch);
    engine::SoundPlayer& sound = engine::Engine::get().sound();
    if (video_button->bounding_box().contains_point(touch_point)) {
        VideoADS_clicked();
    }
    for (std::size_t i = 0; i < game_tiles.size(); ++i) {
        if (game_tiles[i]->bounding_box().contains_point(touch_point)) {
            sound.play_effect("level_viewtap.mp3");
            kTileLinks[i]();
        }
    }
    if (previous_button->bounding_box().contains_point(touch_point)) {
        sound.play_effect("level_viewtap.mp3");
        framework::go_to<level_screen>();
    }
    return true;
}

void GamesLink_Screen::onTouchMoved(const engine::Touch& touch) {
    touch_point = world_point(touch);
}

void GamesLink_Screen::onTouchEnded(const engine::Touch& touch) {
    touch_point = world_point(touch);
    Screen::onTouchEnded(touch);
}

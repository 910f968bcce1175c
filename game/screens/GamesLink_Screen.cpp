/*
 * Builds a page of links and tests each new touch against its sprites by bounding box. Two tables
 * with the same index drive the tiles: one gives place and rock, the other the host call, and the
 * image number is that index plus one. The Home button works differently, through a menu item and
 * its callback. Touches that move or end start none of the links here; they only update the
 * recorded point, and an ending touch also goes on to the base class.
 */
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

// The left column starts its rock at 3 degrees and the right at -3, so the two columns swing in
// mirror image.
constexpr std::array<Tile, GamesLink_Screen::kTileCount> kTiles{{
    {{170, 900}, 3},
    {{600, 900}, -3},
    {{170, 500}, 3},
    {{600, 500}, -3},
}};

// Must stay in the order of kTiles: index 0 is the tile at {170, 900}, shows "GamesLink-1.png" and
// calls game1_link.
constexpr std::array<void (*)(), GamesLink_Screen::kTileCount> kTileLinks{
    &AdmobHelper::game1_link,
    &AdmobHelper::game2_link,
    &AdmobHelper::game3_link,
    &AdmobHelper::game4_link,
};

// Seconds of each way of a tile's rock.
constexpr double kTileRock = 0.5;
constexpr engine::Vec2 kPreviousButton{100, 90};
constexpr engine::Vec2 kVideoButton{700.430603f, 958.25061f};
constexpr float kVideoButtonScale = 0.9f;
constexpr engine::Vec2 kHomeButton{60, 958};
constexpr int kHomeMenuZ = 100;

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
    background = add_sprite_at("level_Background.png", framework::kDesignCentre);

    engine::log("2_level");
    engine::log("3_level");

    // "GamesLink-%d.png": the tile art of the other games, each hung from its top edge.
    for (std::size_t i = 0; i < kTiles.size(); ++i) {
        const Tile& tile = kTiles[i];
        game_tiles[i] = add_sprite_at("GamesLink-" + std::to_string(i + 1) + ".png", tile.position);
        game_tiles[i]->set_anchor_point(framework::kTopCentre);
        game_tiles[i]->run_action(framework::rock(tile.rock_first, -tile.rock_first, kTileRock));
    }

    previous_button = add_sprite_at("Previous.png", kPreviousButton);
    previous_button->run_action(framework::pulse(framework::kHintPulse));

    video_button = add_sprite_at("video_ads_button.png", kVideoButton);
    // Scales each axis by its own factor, so the button stretches with the screen: factors of 2
    // and 1.5 give scales of 1.8 and 1.35.
    video_button->set_scale(kVideoButtonScale * factor_x, kVideoButtonScale * factor_y);

    engine::log("6_level");
    const framework::MenuButton home = add_menu_button(
        "Home-Button.png", [this](engine::Node* sender) { Home_clicked(sender); },
        framework::kButtonPulse, kHomeButton, kHomeMenuZ);
    home_button = home.item;
    home_menu = home.menu;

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
    // The tests are independent, with no early return, so a point inside two overlapping boxes
    // sets off both. The boxes are read at the time of the touch, while the tiles are rocking.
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
    // The base class still has to see the end of the touch, since this override replaces its
    // handler.
    Screen::onTouchEnded(touch);
}

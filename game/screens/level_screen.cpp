#include "game/screens/level_screen.h"

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/globals.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Rate_Us_Popup_screen.h"

namespace {

constexpr int kHitLayerZ = 50;
constexpr int kBurstZ = 5000;
constexpr int kHomeMenuZ = 100;
constexpr int kLockZ = 200;
constexpr int kRateUsPopupZ = 100;
constexpr float kBurstDelay = 0.1f;

// Waits the tile's own delay, then three small hops in place; the delay never changes.
engine::ActionPtr tile_bounce() {
    const auto wait = static_cast<double>(engine::Engine::get().random().next_u32() % 3 + 1);
    return engine::repeat_forever(
        engine::sequence(engine::delay(wait), engine::jump_by(1.0, {0, 0}, 5, 3)));
}

void play(const char* sound) {
    engine::Engine::get().sound().play_effect(sound);
}

}  // namespace

std::unique_ptr<level_screen> level_screen::create() {
    return framework::create_screen<level_screen>();
}

std::unique_ptr<engine::Scene> level_screen::createScene() {
    return framework::create_scene<level_screen>();
}

bool level_screen::init() {
    begin_build();
    engine::log("1_level");

    AdmobHelper::showAdFullScreen();

    background = add_child(engine::Sprite::create("level_Background.png"));
    background->set_position(at({384, 512}));
    background->set_scale(factor_x, factor_y);
    engine::log("2_level");

    hit_layer = add_child(engine::ColorLayer::create({0, 0, 0, 0}, {3072, 1024}), kHitLayerZ);
    hit_layer->set_position(0, 0);
    engine::log("3_level");

    // The tiles' x positions are used as they stand, without factor_x.
    spa_tile = add_child(engine::Sprite::create("Level-1.png"));
    spa_tile->set_position(219.270f, 780.559f * factor_y);
    spa_tile->set_scale(factor_x, factor_y);
    spa_tile->run_action(tile_bounce());
    engine::log("4_level");

    makeup_tile = add_child(engine::Sprite::create("Level-2.png"));
    makeup_tile->set_position(570.693f, 560.920f * factor_y);
    makeup_tile->set_scale(factor_x, factor_y);
    makeup_tile->run_action(tile_bounce());

    dress_tile = add_child(engine::Sprite::create("Level-3.png"));
    dress_tile->set_position(212.282f, 200.512f * factor_y);
    dress_tile->set_scale(factor_x, factor_y);
    dress_tile->set_opacity(200);
    dress_tile->run_action(tile_bounce());
    engine::log("5_level");

    video_button = add_child(engine::Sprite::create("video_ads_button.png"));
    video_button->set_position(at({700.431f, 958.251f}));
    video_button->set_scale(factor_x, factor_y);
    engine::log("6_level");

    auto home = engine::ImageButton::create("Home-Button.png", "Home-Button.png",
                                            [this](engine::Node* sender) { Home_clicked(sender); });
    home_button = home.get();
    home_button->set_tag(1);
    home_button->run_action(framework::pulse(0.9f, 1.0f, 0.8));
    home_menu = add_child(engine::Menu::create(std::move(home)), kHomeMenuZ);
    home_menu->set_position(at({60, 940}));

    // In the tile's own space: the lock sits on the tile and moves with its hops.
    dress_lock = dress_tile->add_child(engine::Sprite::create("Level_lock.png"), kLockZ);
    dress_lock->set_position(212.282f, 200.512f * factor_y);
    dress_lock->set_scale(2 * factor_x, 2 * factor_y);
    engine::log("8_level");

    schedule(&level_screen::lockopen);

    if (globals::get_rateus_item == globals::kRated) {
        engine::log("if(get_rateus_item==2)");
        show_dress_unlocked();
    }

    next_button = add_child(engine::Sprite::create("Next.png"));
    next_button->set_position(at({700, 100}));
    next_button->set_scale(factor_x, factor_y);
    next_button->run_action(framework::pulse(0.9f, 1.0f, 0.5));

    start_view_scale_chain();
    register_touch_listener();
    return true;
}

void level_screen::show_dress_unlocked() {
    dress_tile->set_opacity(255);
    dress_lock->set_position(framework::kOutOfSight);
    dress_lock->set_visible(false);
}

void level_screen::Home_clicked(engine::Node*) {
    play("click.mp3");
    framework::go_to<HelloWorld>();
}

void level_screen::lockopen(float) {
    engine::log("4.1");
    globals::chack_lock = globals::store_handle();
    if (globals::chack_lock->get_int(keys::chack_lock_level) == keys::kLevelUnlocked) {
        engine::log("5");
        globals::get_rateus_item = globals::kRated;
        show_dress_unlocked();
    }
}

void level_screen::particle(float) {
    const char* file = "ExplodingRing.plist";
    if (chosen_tile == kMakeupTile) {
        file = "dress.plist";
    } else if (chosen_tile == kDressTile) {
        file = "Complete_Star_Blue_Particle.plist";
    }
    auto effect = engine::ParticleEffect::create(file);
    effect->set_position(at(touch_point));
    effect->set_scale(factor_x, factor_y);
    burst = add_child(std::move(effect), kBurstZ);
}

void level_screen::spa_replace(float) {
    framework::go_to<spa_screen_playarea>();
}

void level_screen::makeup_replace(float) {
    framework::go_to<Makeup_screen_playarea>();
}

void level_screen::dress_replace(float) {
    framework::go_to<Dressup_playarea>();
}

bool level_screen::onTouchBegan(const engine::Touch& touch) {
    touch_point = screen_point(touch);
    if (video_button->bounding_box().contains_point(touch_point)) {
        VideoADS_clicked();
    }
    if (next_button->bounding_box().contains_point(touch_point)) {
        play("level_viewtap.mp3");
        framework::go_to<GamesLink_Screen>();
    }
    touch_point = hit_layer->convert_to_node_space(world_point(touch));
    if (spa_tile->bounding_box().contains_point(touch_point)) {
        chosen_tile = kSpaTile;
        play("level_viewtap.mp3");
        schedule_once(&level_screen::particle, kBurstDelay);
        schedule_once(&level_screen::spa_replace, 1.0f);
    }
    if (makeup_tile->bounding_box().contains_point(touch_point)) {
        chosen_tile = kMakeupTile;
        play("level_viewtap.mp3");
        schedule_once(&level_screen::particle, kBurstDelay);
        schedule_once(&level_screen::makeup_replace, 1.0f);
    }
    if (dress_tile->bounding_box().contains_point(touch_point)) {
        play("level_viewtap.mp3");
        chosen_tile = kDressTile;
        if (globals::get_rateus_item == globals::kNotRated) {
            add_child(Rate_Us_Popup_screen::create(), kRateUsPopupZ);
            return true;
        }
        if (globals::get_rateus_item == globals::kRated) {
            show_dress_unlocked();
            dress_lock->stop_all_actions();
            schedule_once(&level_screen::particle, kBurstDelay);
            schedule_once(&level_screen::dress_replace, 3.0f);
        }
    }
    return true;
}

void level_screen::onTouchMoved(const engine::Touch& touch) {
    touch_point = world_point(touch);
}

void level_screen::onTouchEnded(const engine::Touch& touch) {
    touch_point = world_point(touch);
    engine::log("x= %f  y = %f", touch_point.x, touch_point.y);
}

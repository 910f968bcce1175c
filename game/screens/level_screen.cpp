/*
 * Runs the screen on which a player picks an activity by touching one of three tiles. init builds
 * the sprites and starts a per-frame check of the stored unlock; onTouchBegan then tests each
 * touch against the buttons and the tiles. A tile touch sets chosen_tile and two timers, a short
 * one for the particle burst and a longer one for the scene change. The dress-up tile also depends
 * on globals::get_rateus_item, which the rate-us popup and lockopen both set. A pending scene
 * timer blocks any further one, so the first tile touched decides where the player goes.
 */
#include "game/screens/level_screen.h"

#include <cstdint>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/framework/Places.h"
#include "game/screens/Album_Screen.h"
#include "game/screens/GamesLink_Screen.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Rate_Us_Popup_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"

namespace {

constexpr int kHitLayerZ = 50;
constexpr int kBurstZ = 5000;
constexpr int kHomeMenuZ = 100;
// This orders the lock among the dress-up tile's own children, so it isn't comparable with the
// other values here, which order children of the screen.
constexpr int kLockZ = 200;
constexpr int kRateUsPopupZ = 100;
constexpr float kBurstDelay = 0.1f;
// Seconds from a tile's touch to its activity; the dress-up waits longer.
constexpr float kActivityDelay = 1.0f;
// The burst starts at 0.1 s, which leaves it about 2.9 s before the dress-up opens, against about
// 0.9 s for the other two tiles.
constexpr float kDressupDelay = 3.0f;

// Four design widths wide and one design height high.
constexpr engine::Size kHitLayerSize{3072, 1024};
// The tiles' design points; their x are used without factor_x (see init).
constexpr engine::Vec2 kSpaTilePoint{219.270f, 780.559f};
constexpr engine::Vec2 kMakeupTilePoint{570.693f, 560.920f};
constexpr engine::Vec2 kDressTilePoint{212.282f, 200.512f};
// The locked dress-up tile is dimmed; unlocked it is opaque.
constexpr std::uint8_t kLockedOpacity = 200;
constexpr std::uint8_t kUnlockedOpacity = 255;
constexpr float kLockScale = 2;

constexpr engine::Vec2 kVideoButton{700.431f, 958.251f};
constexpr engine::Vec2 kHomeButton{60, 940};
constexpr engine::Vec2 kNextButton{700, 100};
// Between the makeup tile, the dress-up tile and the next button, clear of all three.
constexpr engine::Vec2 kAlbumButton{560, 270};

constexpr std::uint32_t kMostBounceWait = 3;
constexpr double kHopsTime = 1.0;
constexpr float kHopHeight = 5;
constexpr int kHops = 3;

// Waits the tile's own delay, 1 to kMostBounceWait whole seconds, then kHops small hops in place
// (kHopsTime for all of them); the delay never changes.
engine::ActionPtr tile_bounce() {
    // The remainder is 0 to 2 and the added 1 makes it 1 to 3: a draw of 7 gives 7 % 3 + 1 = 2
    // seconds. Each tile makes its own draw, so the tiles need not hop together.
    const auto wait =
        static_cast<double>(engine::Engine::get().random().next_u32() % kMostBounceWait + 1);
    // A jump by {0, 0} lands where it began, so endless repeats don't shift the tile. With a wait
    // of 2 the whole round takes 3 seconds.
    return engine::repeat_forever(engine::sequence(
        engine::delay(wait), engine::jump_by(kHopsTime, {0, 0}, kHopHeight, kHops)));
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

    // Asked for on each build of this screen, so coming back from an activity asks again.
    AdmobHelper::showAdFullScreen();

    background = add_sprite_at("level_Background.png", framework::kDesignCentre);
    engine::log("2_level");

    hit_layer = add_child(engine::ColorLayer::create({0, 0, 0, 0}, kHitLayerSize), kHitLayerZ);
    hit_layer->set_position(0, 0);
    engine::log("3_level");

    // The tiles' x positions are used as they stand, without factor_x.
    spa_tile = add_child(engine::Sprite::create("Level-1.png"));
    spa_tile->set_position(kSpaTilePoint.x, kSpaTilePoint.y * factor_y);
    spa_tile->set_scale(factor_x, factor_y);
    spa_tile->run_action(tile_bounce());
    engine::log("4_level");

    makeup_tile = add_child(engine::Sprite::create("Level-2.png"));
    makeup_tile->set_position(kMakeupTilePoint.x, kMakeupTilePoint.y * factor_y);
    makeup_tile->set_scale(factor_x, factor_y);
    makeup_tile->run_action(tile_bounce());

    dress_tile = add_child(engine::Sprite::create("Level-3.png"));
    dress_tile->set_position(kDressTilePoint.x, kDressTilePoint.y * factor_y);
    dress_tile->set_scale(factor_x, factor_y);
    // The tile starts out locked; the check of the global further down, or lockopen later, lifts
    // this.
    dress_tile->set_opacity(kLockedOpacity);
    dress_tile->run_action(tile_bounce());
    engine::log("5_level");

    video_button = add_sprite_at("video_ads_button.png", kVideoButton);
    engine::log("6_level");

    auto home = engine::ImageButton::create("Home-Button.png", "Home-Button.png",
                                            [this](engine::Node* sender) { Home_clicked(sender); });
    home_button = home.get();
    // Unlike the other screens' Home buttons, this one keeps its own size.
    home_button->set_tag(framework::kMenuButtonTag);
    home_button->run_action(framework::pulse(framework::kButtonPulse));
    home_menu = add_child(engine::Menu::create(std::move(home)), kHomeMenuZ);
    home_menu->set_position(at(kHomeButton));

    // In the tile's own space: the lock sits on the tile and moves with its hops.
    dress_lock = dress_tile->add_child(engine::Sprite::create("Level_lock.png"), kLockZ);
    dress_lock->set_position(kDressTilePoint.x, kDressTilePoint.y * factor_y);
    dress_lock->set_scale(kLockScale * factor_x, kLockScale * factor_y);
    engine::log("8_level");

    // Started only after the tile and its lock exist, because lockopen changes both.
    schedule(&level_screen::lockopen);

    // The global outlives the scene, so a player who unlocked the tile earlier in this run sees it
    // open from the start, without waiting for the first lockopen.
    if (globals::get_rateus_item == globals::kRated) {
        engine::log("if(get_rateus_item==2)");
        show_dress_unlocked();
    }

    next_button = add_sprite_at("Next.png", kNextButton);
    next_button->run_action(framework::pulse(framework::kHintPulse));

    // Without an album the pointer stays null, and onTouchBegan checks for that before using it.
    if (engine::Engine::get().album() != nullptr) {
        album_button = add_sprite_at("album_button.png", kAlbumButton);
        album_button->set_scale(mean_factor());
    }

    start_view_scale_chain();
    // Comes after the sprites are built: onTouchBegan uses all but the album button without a null
    // check.
    register_touch_listener();
    return true;
}

// Called from init, from a touch and from lockopen on every frame once the key is stored, so it
// must stay harmless to repeat. It only sets fixed values; a sound or an added child here would
// recur each frame.
void level_screen::show_dress_unlocked() {
    dress_tile->set_opacity(kUnlockedOpacity);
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
    // The ring is the default and serves the spa tile. The tile and the point are read when the
    // timer fires, not when it is set, so a finger moving during that 0.1 s takes the burst with
    // it.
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
    framework::go_to(framework::Place::spa);
}

void level_screen::makeup_replace(float) {
    framework::go_to(framework::Place::makeup);
}

void level_screen::dress_replace(float) {
    framework::go_to(framework::Place::dressup);
}

bool level_screen::start_pending() const {
    // The timers themselves are the record of a pending start, so there is no flag to keep in
    // step. A new activity needs its own method listed here, or its start could be restarted or
    // overtaken by another tile.
    return is_scheduled(&level_screen::spa_replace) ||
           is_scheduled(&level_screen::makeup_replace) ||
           is_scheduled(&level_screen::dress_replace);
}

// With the spa tapped at 0 s and the makeup tile at 0.5 s, the second call returns early and the
// spa still opens at 1 s. A tap on the spa while the dress-up's 3 s run is ignored in the same
// way, though its delay is shorter.
void level_screen::start_after(void (level_screen::*start)(float), float delay) {
    // Scheduling a pending timer again would restart its wait: a child tapping on would never
    // get in. The first tile tapped keeps its moment.
    if (start_pending()) {
        return;
    }
    schedule_once(start, delay);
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
    if (album_button != nullptr && album_button->bounding_box().contains_point(touch_point)) {
        play("level_viewtap.mp3");
        framework::go_to<Album_Screen>();
        return true;
    }
    // From here touch_point is in the hit layer's space, while the button tests above use
    // screen_point. A test moved across this line would compare against the wrong space.
    touch_point = hit_layer->convert_to_node_space(world_point(touch));
    if (spa_tile->bounding_box().contains_point(touch_point)) {
        chosen_tile = kSpaTile;
        play("level_viewtap.mp3");
        // The burst bypasses start_after, so a later tap still gets its effect even when its
        // activity is refused. chosen_tile therefore follows the latest tap, while the pending
        // scene keeps to the first.
        schedule_once(&level_screen::particle, kBurstDelay);
        start_after(&level_screen::spa_replace, kActivityDelay);
    }
    if (makeup_tile->bounding_box().contains_point(touch_point)) {
        chosen_tile = kMakeupTile;
        play("level_viewtap.mp3");
        schedule_once(&level_screen::particle, kBurstDelay);
        start_after(&level_screen::makeup_replace, kActivityDelay);
    }
    if (dress_tile->bounding_box().contains_point(touch_point)) {
        play("level_viewtap.mp3");
        chosen_tile = kDressTile;
        if (globals::get_rateus_item == globals::kNotRated) {
            add_child(Rate_Us_Popup_screen::create(), kRateUsPopupZ);
            // Leaves before any timer is set: a locked tile gives the sound and the popup, but no
            // burst and no scene change.
            return true;
        }
        if (globals::get_rateus_item == globals::kRated) {
            show_dress_unlocked();
            dress_lock->stop_all_actions();
            schedule_once(&level_screen::particle, kBurstDelay);
            start_after(&level_screen::dress_replace, kDressupDelay);
        }
    }
    return true;
}

void level_screen::onTouchMoved(const engine::Touch& touch) {
    touch_point = world_point(touch);
}

void level_screen::onTouchEnded(const engine::Touch& touch) {
    touch_point = world_point(touch);
    // The base class still gets the touch after the point is recorded, so its own handling of a
    // finished touch is kept.
    Screen::onTouchEnded(touch);
}

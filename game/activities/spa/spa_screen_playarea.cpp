#include "game/activities/spa/spa_screen_playarea.h"

#include <array>

#include "engine/engine.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"

namespace {

constexpr const char* kMarker = "1471709227_Star Red.png";
constexpr const char* kShowerParticles = "shower_particle.plist";
constexpr int kToolZ = 500;
constexpr int kCucumberInHandZ = 101;
constexpr int kSettingsPanelZ = 5;
constexpr float kTouchUnlockDelay = 1.0f;
// TOOL_PANEL's timer argument, which it does not read.
constexpr float kBuildNow = 1.0f;
// Where the pimples and their dots are made before they move onto their points.
constexpr engine::Vec2 kFarOffScreen{200000, 20000};

// The build's waiting places besides the steps' parking places (design points). The showers and
// the first towel wait deeper, the steam 200 points below the steamer; the second spray's point
// and the second towel wait far to the right.
constexpr float kDeepY = -5000;
constexpr engine::Vec2 kFirstShowerWaits{514.95f, kDeepY};
constexpr engine::Vec2 kShowerWaits{spa::kParkMiddle.x, kDeepY};
constexpr engine::Vec2 kFirstTowelWaits{spa::kParkRight.x, kDeepY};
constexpr engine::Vec2 kSteamWaits{spa::kParkRight.x, -2200};
constexpr engine::Vec2 kCream2Waits{364.03f, -2000};
constexpr engine::Vec2 kSecondSprayPointWaits{4140.95f, -2000};
constexpr engine::Vec2 kSecondTowelWaits{6650.54f, -2000};
// The lotion's sparkle waits 2000 window-scaled points up and to the right: its x is scaled by
// the window over 1024 and its y over 768, the design size's sides the other way round.
constexpr float kSparkleWaits = 2000;
constexpr engine::Vec2 kVideoButton{700.43f, 948.25f};
constexpr int kVideoButtonZ = 100;

// Each dot and pimple sits on one of these points, the pimple over its dot.
constexpr std::array<engine::Vec2, spa_screen_playarea::kPimples> kPimplePoints{{
    {253.21f, 650.71f},
    {296.14f, 585.83f},
    {496.81f, 650.73f},
    {436.91f, 545.90f},
    {392.98f, 685.67f},
    {407.96f, 840.41f},
}};

constexpr std::array<engine::Vec2, spa_screen_playarea::kDrops> kDropPoints{{
    {318.11f, 808.51f},
    {384.00f, 805.52f},
    {454.88f, 814.50f},
    {505.80f, 604.85f},
    {463.87f, 536.96f},
    {330.09f, 509.00f},
    {270.19f, 564.91f},
    {299.14f, 632.80f},
    {381.00f, 630.80f},
    {377.01f, 726.65f},
}};

struct Hair {
    const char* image;
    engine::Vec2 position;
    float rotation;
};

constexpr std::array<Hair, spa_screen_playarea::kHairs> kHairLayout{{
    {"Hair-1_Left-Eye-Brow'.png", {248.22f, 800.53f}, 0},
    {"Hair-2_Left-Eye-Brow.png", {293.15f, 783.55f}, 0},
    {"hair-3_Left-Eye-Brow.png", {303.13f, 785.55f}, 180},
    {"Hair-1_Right-Wyw-Brow.png", {445.90f, 783.55f}, 0},
    {"Hair-2_Right-Eye-Brow.png", {475.85f, 793.54f}, 0},
    {"Hair-3_Right-Eye-Brow.png", {517.78f, 788.55f}, 0},
}};

}  // namespace

std::unique_ptr<spa_screen_playarea> spa_screen_playarea::create() {
    return framework::create_screen<spa_screen_playarea>();
}

std::unique_ptr<engine::Scene> spa_screen_playarea::createScene() {
    return framework::create_scene<spa_screen_playarea>();
}

bool spa_screen_playarea::init() {
    // Dispatcher and keys on, anchor at the top centre, window size and factors.
    begin_build();
    touch_unlock_delay = kTouchUnlockDelay;
    tool_needto_use = spa::kCreamStep;

    build_face();
    attach_heroine();
    build_tools();
    TOOL_PANEL(kBuildNow);

    globals::setting_panel_open_mode = panel_fold::kFoldRight;
    globals::Setting_Playarea = add_child(Setting_Playarea::create(), kSettingsPanelZ);

    start_view_scale_chain();
    register_touch_listener();
    build_video_button();
    schedule(&spa_screen_playarea::watch_step);
    return true;
}

engine::Sprite* spa_screen_playarea::add_sprite(const char* image, engine::Vec2 position,
                                                float scale, int z) {
    engine::Sprite* sprite = add_child(engine::Sprite::create(image), z);
    sprite->set_position(position);
    sprite->set_scale(scale * factor_x, scale * factor_y);
    return sprite;
}

engine::Sprite* spa_screen_playarea::add_marker(engine::Vec2 position, float scale, int z) {
    engine::Sprite* marker = add_sprite(kMarker, position, scale, z);
    marker->set_visible(false);
    return marker;
}

engine::ParticleEffect* spa_screen_playarea::add_effect(const char* file, engine::Vec2 position,
                                                        int z) {
    engine::ParticleEffect* effect = add_child(engine::ParticleEffect::create(file), z);
    effect->set_position(position);
    effect->set_scale(factor_x, factor_y);
    return effect;
}

void spa_screen_playarea::build_face() {
    background = add_sprite("spa_I Pad Size.png", at(framework::kDesignCentre));
    eye_white_layer = add_sprite("Eye White part.png", at({368.03f, 708.68f}));
    left_eyeball = add_sprite("Left Eye Balla.png", at({274.18f, 704.68f}));
    right_eyeball = add_sprite("Right Eye Ball.png", at({466.86f, 705.68f}));
    character_body = add_sprite("spa_character.png", at({373.02f, 552.93f}));
    head_towel = add_sprite("Towel.png", at({365.03f, 845.46f}));
    lips_layer = add_sprite("Lips.png", at({374.02f, 553.93f}));
    bottom_panel_low = add_sprite("Penal.png", at({384, 65}));
    bottom_panel_high = add_sprite("Penal.png", at({385.00f, 200.48f}));
    dirt_layer = add_sprite("Face-Dirty-Mask.png", at({372.02f, 675.74f}));
    for (std::size_t k = 0; k < kHairLayout.size(); ++k) {
        const Hair& hair = kHairLayout[k];
        brow_hairs[k] = add_sprite(hair.image, at(hair.position));
        brow_hairs[k]->set_rotation(hair.rotation);
    }
    // Made far off-screen first, then moved onto their points.
    for (std::size_t k = 0; k < kPimplePoints.size(); ++k) {
        pimple_dots[k] = add_sprite("Pimple-Dots'.png", kFarOffScreen);
        pimple_dots[k]->set_position(at(kPimplePoints[k]));
    }
    for (std::size_t k = 0; k < kPimplePoints.size(); ++k) {
        pimples[k] = add_sprite("Pimple.png", kFarOffScreen);
        pimples[k]->set_position(at(kPimplePoints[k]));
    }
    left_eye_dark = add_sprite("Left Eye Dark part.png", at({270.19f, 690.72f}));
    right_eye_dark = add_sprite("Right Eye Dark Part.png", at({472.85f, 690.72f}));
    tool_next_button = add_sprite("down_panal_next_button.png", at({735000.42f, 380.33f}));
    tool_back_button = add_sprite("down_panal_back_button.png", at({-50, 360.33f}));
    face_mask = add_sprite("Face Mask.png", at({381, 670}));
    face_mask->set_opacity(0);
}

void spa_screen_playarea::build_tools() {
    using spa::kParkLeft;
    using spa::kParkMiddle;
    using spa::kParkRight;
    cream_point = add_marker(at(kParkLeft), 0.7f, kToolZ);
    cream_applier = add_sprite("Cream Applier.png", at(kParkLeft), 1, kToolZ);
    // Dry at start: every drop waits on its point at scale 0.
    for (std::size_t k = 0; k < kDropPoints.size(); ++k) {
        water_drops[k] = add_sprite("Water_Drop.png", framework::kOutOfSight);
        water_drops[k]->set_position(at(kDropPoints[k]));
        water_drops[k]->set_scale(0);
    }
    spray_point_1 = add_marker(at(kParkMiddle), 0.6f, 0);
    spray_1 = add_effect(kShowerParticles, at(kParkMiddle), kToolZ);
    shower_1 = add_sprite("Shower.png", at(kFirstShowerWaits), 1, kToolZ);
    towel_1 = add_sprite("Towel Use.png", at(kFirstTowelWaits), 1, kToolZ);
    dark_point = add_marker(at(kParkRight), 0.8f, 0);
    dark_remover = add_sprite("Eye Dark Part Remover.png", at(kParkRight), 1, kToolZ);
    dot_point = add_marker(at(kParkRight), 0.9f, 0);
    dot_remover = add_sprite("Pimple Dot remover.png", at(kParkRight), 1, kToolZ);
    pimple_point = add_marker(at(kParkRight), 0.8f, 0);
    pimple_remover = add_sprite("Pimple Remover_Use.png", at(kParkRight), 1, kToolZ);
    tweezers_point = add_marker(at(kParkRight), 0.8f, 0);
    tweezers = add_sprite("Twizzer_use.png", at(kParkRight), 1, kToolZ);
    steamer = add_sprite("Stemer.png", at(kParkRight), 1, kToolZ);
    steam_effect = add_effect("steam.plist", at(kSteamWaits), kToolZ + 1);
    towel_4 = add_sprite("Towel Use.png", at(kParkRight), 1, kToolZ);
    placed_left_cucumber = add_sprite("LEft Cuce Use.png", at({276.18f, 705.68f}));
    placed_left_cucumber->set_visible(false);
    placed_right_cucumber = add_sprite("Right Cuce Use.png", at({471.86f, 697.70f}));
    placed_right_cucumber->set_visible(false);
    left_cucumber = add_sprite("LEft Cuce Use.png", at(kParkRight), 1, kCucumberInHandZ);
    right_cucumber = add_sprite("Right Cuce Use.png", at(kParkRight), 1, kCucumberInHandZ);
    spray_point_3 = add_marker(at(kParkMiddle), 0.6f, 0);
    spray_3 = add_effect(kShowerParticles, at(kParkMiddle), kToolZ);
    shower_3 = add_sprite("Shower.png", at(kShowerWaits), 1, kToolZ);
    towel_3 = add_sprite("Towel Use.png", at(kParkRight), 1, kToolZ);
    cream2_mask = add_sprite("Cream 2 Face mask.png", at({379, 667}));
    cream2_mask->set_opacity(0);
    cream2_point = add_marker(at(kCream2Waits), 0.8f, 0);
    cream2_applier = add_sprite("Cream 2 Applier.png", at(kCream2Waits), 1, kToolZ);
    spray_point_2 = add_marker(at(kSecondSprayPointWaits), 0.6f, 0);
    spray_2 = add_effect(kShowerParticles, at(kParkMiddle), kToolZ);
    shower_2 = add_sprite("Shower.png", at(kShowerWaits), 1, kToolZ);
    towel_2 = add_sprite("Towel Use.png", at(kSecondTowelWaits), 1, kToolZ);
    lotion_sparkle = add_effect("multicolor_shine_star copy.plist",
                                {kSparkleWaits * win_size.width / engine::kDesignSize.height,
                                 kSparkleWaits * win_size.height / engine::kDesignSize.width},
                                0);
    lotion_applier = add_sprite("Applier.png", at(kParkRight), 1, kToolZ);
    // The tools' effects wait, parked, until their tool is moved in hand.
    for (engine::ParticleEffect* effect :
         {spray_1, spray_2, spray_3, steam_effect, lotion_sparkle}) {
        effect->stop();
    }
}

void spa_screen_playarea::build_video_button() {
    const framework::MenuButton video = add_video_advert(kVideoButton, kVideoButtonZ);
    video_ad_item = video.item;
    video_ad_menu = video.menu;
}

void spa_screen_playarea::settouchenable_true(float) {
    engine::Engine::get().dispatcher().set_enabled(true);
    // Before the next frame's touches: a press on the next tool must find the step moved on.
    end_swallowed_touch();
}

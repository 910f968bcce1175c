/*
 * Builds the spa screen and gives touch back after a lock. Layout tables hold design points, which
 * at() turns into window positions, and the add_ helpers scale each node by the window factors, so
 * begin_build() has to run before anything is placed. The face comes first, then the heroine's
 * looks that hang on it, then the tools, whose step rows say which fields of the screen to fill.
 * The step rules later reach those same sprites through the rows. Once built, the screen runs on
 * scheduled callbacks and touches.
 */
#include "game/activities/spa/spa_screen_playarea.h"

#include <array>

#include "engine/engine.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"

namespace {

constexpr const char* kMarker = "1471709227_Star Red.png";
constexpr int kSettingsPanelZ = 5;
// Seconds that lock() keeps touch off; some rules pass a time of their own to lock_for() instead.
constexpr float kTouchUnlockDelay = 1.0f;
// TOOL_PANEL's timer argument, which it does not read.
constexpr float kBuildNow = 1.0f;
// Where the pimples and their dots are made before they move onto their points.
constexpr engine::Vec2 kFarOffScreen{200000, 20000};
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

// The order matters: the steamer pairs the drop at index k with its delay at index k, so the first
// point gets wet after 0.2 s and the last after 3.4 s.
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

// One brow hair: position is in design points and still has to go through at().
struct Hair {
    const char* image;
    engine::Vec2 position;
    float rotation;
};

// Keep one row for each of kHairs: with too few the array still compiles, and the missing rows
// carry a null image.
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
    // Needs build_face() done: it reads the size of eye_white_layer and hangs the looks on
    // character_body and lips_layer.
    attach_heroine();
    build_tools();
    TOOL_PANEL(kBuildNow);

    // Set before the panel is created, so the fold mode is already in place when create() runs.
    globals::setting_panel_open_mode = panel_fold::kFoldRight;
    // The global only points at the panel, which is a child of this screen. open_settings_panel()
    // reaches it this way and does nothing while the pointer is null.
    globals::Setting_Playarea = add_child(Setting_Playarea::create(), kSettingsPanelZ);

    start_view_scale_chain();
    register_touch_listener();
    build_video_button();
    // Comes after the build, so the first call finds the sprites and tools in place.
    schedule(&spa_screen_playarea::watch_step);
    return true;
}

// The position is used as given, so a design point must go through at() first. The scale is
// multiplied by each axis's factor: scale 1 with factors 1.5 and 1.2 gives 1.5 by 1.2.
engine::Sprite* spa_screen_playarea::add_sprite(const char* image, engine::Vec2 position,
                                                float scale, int z) {
    engine::Sprite* sprite = add_child(engine::Sprite::create(image), z);
    sprite->set_position(position);
    sprite->set_scale(scale * factor_x, scale * factor_y);
    return sprite;
}

// Hidden but still in use: rules test a marker's bounding box, as react_to_shower() does for the
// shower head.
engine::Sprite* spa_screen_playarea::add_marker(engine::Vec2 position, float scale, int z) {
    engine::Sprite* marker = add_sprite(kMarker, position, scale, z);
    marker->set_visible(false);
    return marker;
}

// The position is a window position here too: move_tweezers() passes a node's own position, which
// must not go through at() again.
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
    // A pass of its own, so that each pimple is added after the dots and lies over its own.
    for (std::size_t k = 0; k < kPimplePoints.size(); ++k) {
        pimples[k] = add_sprite("Pimple.png", kFarOffScreen);
        pimples[k]->set_position(at(kPimplePoints[k]));
    }
    left_eye_dark = add_sprite("Left Eye Dark part.png", at({270.19f, 690.72f}));
    right_eye_dark = add_sprite("Right Eye Dark Part.png", at({472.85f, 690.72f}));
    // Both arrows start outside the 768-point design width: this one far past the right edge, the
    // back arrow centred 50 points left of the left edge.
    tool_next_button = add_sprite("down_panal_next_button.png", at({735000.42f, 380.33f}));
    tool_back_button = add_sprite("down_panal_back_button.png", at({-50, 360.33f}));
    face_mask = add_sprite("Face Mask.png", at({381, 670}));
    // Never seen at this opacity, but its box is what the shower, steam and towel reactions take
    // as her face.
    face_mask->set_opacity(0);
}

void spa_screen_playarea::build_tools() {
    // Dry at start: every drop waits on its point at scale 0.
    for (std::size_t k = 0; k < kDropPoints.size(); ++k) {
        water_drops[k] = add_sprite("Water_Drop.png", framework::kOutOfSight);
        water_drops[k]->set_position(at(kDropPoints[k]));
        // Replaces the scale that add_sprite() has just set; the shower and the steam later grow
        // the drop to mean_factor().
        water_drops[k]->set_scale(0);
    }
    // Tools are added in build_order(), which need not be the order in which the steps are played.
    for (const int n : spa::build_order()) {
        build_tool(spa::tool_step(n));
    }
}

// Makes whatever the row names and stores it through the row's member pointers. Optional parts are
// skipped when null, but held and held_image are used without a test, so each row built here must
// have both.
void spa_screen_playarea::build_tool(const spa::ToolStep& step) {
    // The image decides, not the mask field: a row with a mask but no image makes nothing and
    // relies on a mask made elsewhere. A row with an image must name a mask field to store it in.
    if (step.mask_image) {
        engine::Sprite* mask = add_sprite(step.mask_image, at(step.mask_point));
        mask->set_opacity(0);
        this->*step.mask = mask;
    }
    // A second sprite of the held picture, hidden on its resting place until move_cucumber() shows
    // it.
    if (step.placed) {
        engine::Sprite* placed = add_sprite(step.held_image, at(step.placed_point));
        placed->set_visible(false);
        this->*step.placed = placed;
    }
    if (step.marker) {
        this->*step.marker = add_marker(at(step.marker_waits), step.marker_scale, step.marker_z);
    }
    if (step.effect) {
        engine::ParticleEffect* effect =
            add_effect(step.effect_file, at(step.effect_waits), step.effect_z);
        // The tool's effect waits, parked, until its tool is moved in hand.
        effect->stop();
        this->*step.effect = effect;
    }
    this->*step.held = add_sprite(step.held_image, at(step.held_waits), 1, step.held_z);
}

void spa_screen_playarea::build_video_button() {
    const framework::MenuButton video = add_video_advert(kVideoButton, kVideoButtonZ);
    video_ad_item = video.item;
    video_ad_menu = video.menu;
}

// The callback that lock_for() schedules. Only one unlock is pending at a time, and the latest
// call sets its moment: after cucumber_method2() touch returns in 0.8 s, even if a longer lock was
// still waiting.
void spa_screen_playarea::settouchenable_true(float) {
    engine::Engine::get().dispatcher().set_enabled(true);
    // Before the next frame's touches: a press on the next tool must find the step moved on.
    end_swallowed_touch();
}

// What follows a finished step: the cheer, the strip's slide to the next page, the touch locks,
// and the settings panel that the last step opens.
#include "engine/action.h"
#include "engine/engine.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"

namespace {

constexpr double kSlideDelay = 0.5;
// The completion stars' height: 450 points scaled by the window's height over the design width
// (768), not over its height, so 600 design points up.
constexpr float kStarsHeight = 450;
constexpr int kStarsZ = 0;

}  // namespace

void spa_screen_playarea::complition_particle() {
    engine::Engine::get().sound().play_effect("Particle_sound.mp3");
    heroine.react(framework::Happening::cheer);
    auto effect = engine::ParticleEffect::create("attrection_star.plist");
    effect->set_position(win_size.width / 2,
                         win_size.height / engine::kDesignSize.width * kStarsHeight);
    effect->set_scale(factor_x, factor_y);
    // Each cheer stays; earlier ones are not removed.
    completion_effect = add_child(std::move(effect), kStarsZ);
}

void spa_screen_playarea::lock() {
    lock_for(touch_unlock_delay);
}

void spa_screen_playarea::lock_for(float seconds) {
    engine::Engine::get().dispatcher().set_enabled(false);
    // Keyed by the callback: a pending unlock moves to the new moment.
    schedule_once(&spa_screen_playarea::settouchenable_true, seconds);
}

void spa_screen_playarea::slide_strip() {
    tool_strip->run_action(engine::sequence(
        engine::delay(kSlideDelay),
        engine::ease_back_in_out(engine::move_by(spa::kStripSlide, {-spa::kStripPage, 0}))));
}

void spa_screen_playarea::open_settings_panel() {
    // The same as a tap on the settings button, whatever the panel's state.
    if (Setting_Playarea* panel = globals::Setting_Playarea) {
        panel->panel_clicked(panel->toggle_button);
    }
}

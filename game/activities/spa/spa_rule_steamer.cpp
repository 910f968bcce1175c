// The steamer (step 16): at the first move of each pick-up the drops appear one after another
// under the steam; her eyes shut when the steam reaches her face. Done, it moves the spa on at
// once, without a cheer or a lock.
#include <array>

#include "engine/action.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

// When each drop starts to appear under the steamer, after the first move.
constexpr std::array<double, spa_screen_playarea::kDrops> kSteamDelays{0.2, 0.5, 1.0, 1.4, 1.6,
                                                                       1.8, 2.2, 2.6, 2.9, 3.4};
// The steam rises: it reaches her face from this far below it.
constexpr float kSteamReach = 150;

}  // namespace

void spa_screen_playarea::move_steamer(const spa::ToolStep& step) {
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, false);
        // Once per pick-up, and not again on a drop already on its way: restarted on every
        // move, a drop's scale-to would never end while the steamer keeps moving.
        const float target = mean_factor();
        for (std::size_t k = 0; k < water_drops.size(); ++k) {
            engine::Sprite* drop = water_drops[k];
            if (spa::idle(drop) && !spa::has_scale(drop, target)) {
                drop->run_action(engine::sequence(engine::delay(kSteamDelays[k]),
                                                  engine::scale_to(spa::kWetting, target)));
            }
        }
    }
}

void spa_screen_playarea::react_to_steam(const spa::ToolStep& step) {
    const engine::Rect face = face_mask->bounding_box();
    const engine::Rect reach{face.origin.x, face.origin.y - kSteamReach * factor_y, face.size.width,
                             face.size.height + kSteamReach * factor_y};
    if (reach.contains_point((this->*step.effect)->position())) {
        heroine.react(framework::Happening::steam);
    }
}

bool spa_screen_playarea::steamer_done(const spa::ToolStep&) const {
    return all_drops(1);
}

void spa_screen_playarea::complete_steamer(const spa::ToolStep& step) {
    // Drops still waiting to appear would wet the face again after the last towel.
    for (engine::Sprite* drop : water_drops) {
        drop->stop_all_actions();
    }
    tool_needto_use = step.step + 1;
    park(step);
    hand_back(step);
    spa::stop_effects();
    spa::sound().play_effect(step.done_sound);
}

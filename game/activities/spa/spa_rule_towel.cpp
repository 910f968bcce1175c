// The towels (steps 3, 6, 10 and 17): rubbed over the face, the towel dries every drop it
// reaches; she giggles under it. The first three turn the strip's page when done.
#include "engine/action.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr double kTowelDrying = 0.5;

}  // namespace

void spa_screen_playarea::move_towel(const spa::ToolStep& step) {
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, true);
    }
    const engine::Sprite* towel = this->*step.area;
    for (engine::Sprite* drop : water_drops) {
        if (spa::overlaps(towel, drop) && spa::idle(drop) && !spa::has_scale(drop, 0)) {
            drop->run_action(engine::scale_to(kTowelDrying, 0));
        }
    }
}

void spa_screen_playarea::react_to_towel(const spa::ToolStep& step) {
    if ((this->*step.area)->bounding_box().intersects_rect(face_mask->bounding_box())) {
        heroine.react(framework::Happening::towel);
    }
}

bool spa_screen_playarea::towel_done(const spa::ToolStep&) const {
    return all_drops(0);
}

void spa_screen_playarea::complete_towel(const spa::ToolStep& step) {
    park(step);
    hand_back(step);
    spa::stop_effects();
    spa::sound().play_effect(step.done_sound);
    if (step.page_end) {
        slide_strip();
    }
    // The second lock re-arms the first: touch returns touch_unlock_delay after completion.
    lock_for(spa::kEndLock);
    complition_particle();
    lock();
}

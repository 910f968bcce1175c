// The face lotion (step 15): the applier sparkles over her face; the step ends by the row's
// timer, counted from the first pick-up, whatever the applier did.
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr float kLotionLock = 1.0f;

}  // namespace

void spa_screen_playarea::pick_up_lotion(const spa::ToolStep& step) {
    // Picked up again, the lotion must not move its end on.
    if (!is_scheduled(step.timer)) {
        schedule_once(step.timer, step.timer_after);
    }
}

void spa_screen_playarea::end_lotion(const spa::ToolStep& step) {
    park(step);
    put_slot_back(step);
    tool_using = kNoTool;
    spa::stop_effects();
    spa::sound().play_effect(step.end_sound);
    // The tweezers' slot, two pages back, as the lotion has always pulsed it.
    pulse(tweezers_slot);
    lock();
}

void spa_screen_playarea::finel_change_var(float) {
    const spa::ToolStep& lotion = spa::tool_step(spa::kLotionStep);
    put_slot_back(lotion);
    park(lotion);
    pulse(this->*lotion.next_slot);
    complition_particle();
    // tool_using stays: a lotion still in hand stops following, the step no longer matches.
    tool_needto_use = lotion.step + 1;
    if (lotion.page_end) {
        slide_strip();
    }
    lock_for(kLotionLock);
}

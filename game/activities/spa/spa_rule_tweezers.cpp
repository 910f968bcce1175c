// The tweezers (step 13): every brow hair under the tool's point is plucked, with a puff. Done,
// the strip turns its page and touch returns a second later, without a cheer.
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr int kPluckZ = 0;
// Seconds from the tweezers' completion until touch returns.
constexpr float kTweezersUnlock = 1.0f;

}  // namespace

void spa_screen_playarea::move_tweezers(const spa::ToolStep& step) {
    const engine::Sprite* area = this->*step.area;
    // Every overlapped hair, plucked ones again: each pass over a hair's place plucks anew.
    for (engine::Sprite* hair : this->*step.targets) {
        if (spa::overlaps(area, hair)) {
            spa::stop_effects();
            hair->set_scale(0);
            pluck_effect = add_effect("eyebrow.plist", area->position(), kPluckZ);
        }
    }
}

void spa_screen_playarea::complete_tweezers(const spa::ToolStep& step) {
    park(step);
    (this->*step.held)->stop_all_actions();
    hand_back(step);
    spa::stop_effects();
    spa::sound().play_effect(step.done_sound);
    lock();
    if (step.page_end) {
        slide_strip();
    }
    schedule_once(&spa_screen_playarea::settouchenable_true, kTweezersUnlock);
}

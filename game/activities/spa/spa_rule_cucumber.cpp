// The cucumber slices (steps 7 and 8): a slice brought over its eye rests there, and the row's
// timer moves the spa on; once the second has rested, both go.
#include "engine/engine.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr float kShortLock = 0.8f;

}  // namespace

void spa_screen_playarea::move_cucumber(const spa::ToolStep& step) {
    engine::Sprite* slice = this->*step.held;
    engine::Sprite* placed = this->*step.placed;
    if (!spa::overlaps(slice, placed)) {
        return;
    }
    slice->set_position(framework::kOutOfSight);
    placed->set_visible(true);
    tool_using = kNoTool;
    lock();
    schedule_once(step.timer, step.timer_after);
}

void spa_screen_playarea::end_cucumber(const spa::ToolStep& step) {
    // A slice resting on its eye stays there until the slices go: its slot stays empty.
    if (!(this->*step.placed)->visible()) {
        (this->*step.held)->set_position(framework::kOutOfSight);
        put_slot_back(step);
    }
    tool_using = kNoTool;
}

void spa_screen_playarea::cucumber_method(float) {
    tool_needto_use = spa::kRightCucumberStep;
    left_cucumber_slot->set_position(framework::kOutOfSight);
    pulse(right_cucumber_slot);
}

void spa_screen_playarea::cucumber_method2(float) {
    tool_needto_use = spa::kThirdShowerStep;
    spa::sound().play_effect("cool.mp3");
    right_cucumber->set_visible(false);
    placed_right_cucumber->set_visible(false);
    left_cucumber->set_visible(false);
    placed_left_cucumber->set_visible(false);
    right_cucumber_slot->set_position(framework::kOutOfSight);
    complition_particle();
    lock_for(kShortLock);
}

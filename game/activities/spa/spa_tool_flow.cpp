// The touch flow that every step shares. A move brings the held tool of the current step under
// the finger, its marker and effect after it, and runs the step's rule once. When the step's
// goal is met, by that move or later by itself (a drop still drying after the towel stopped),
// its completion runs once. The touch end puts the tool back and advances a step whose
// completion has run. What differs from rule to rule is the rule's own (spa_tool_rule.h).
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_rule.h"
#include "game/activities/spa/spa_tool_steps.h"

using spa::sound;
using spa::stop_effects;

void spa_screen_playarea::onTouchMoved(const engine::Touch& touch) {
    const int n = tool_needto_use;
    if (n < 1 || n > kSteps || tool_using != n) {
        return;
    }
    const spa::ToolStep& step = spa::tool_step(n);
    follow(step, screen_point(touch));
    const FaceWatch before = watch_face(step);
    if (const spa::ToolRule::Act move = rule_of(step.rule).move) {
        (this->*move)(step);
    }
    react_to_move(step, before);
    if (completed_step != n && goal_met(step)) {
        complete(step);
    }
}

void spa_screen_playarea::watch_step(float) {
    const int n = tool_needto_use;
    if (n < 1 || n > kSteps) {
        return;
    }
    const spa::ToolStep& step = spa::tool_step(n);
    if (completed_step != n) {
        if (goal_met(step)) {
            complete(step);
        }
        return;
    }
    end_swallowed_touch();
}

void spa_screen_playarea::follow(const spa::ToolStep& step, engine::Vec2 point) {
    engine::Sprite* held = this->*step.held;
    held->set_position(point);
    const engine::Vec2 at_held = held->position();
    if (step.marker) {
        (this->*step.marker)->set_position(at_held + step.marker_offset);
    }
    if (step.effect) {
        engine::ParticleEffect* effect = this->*step.effect;
        effect->set_position(at_held + step.effect_offset);
        // The tool's effect runs while the tool is in hand.
        if (!effect->emitting()) {
            effect->start();
        }
    }
}

void spa_screen_playarea::start_loop(const char* file, bool stop_first) {
    loop_sound_state = spa::kLoopPlaying;
    if (stop_first) {
        stop_effects();
    }
    sound().play_effect(file, true);
}

bool spa_screen_playarea::all_drops(float scale) const {
    for (const engine::Sprite* drop : water_drops) {
        if (!spa::has_scale(drop, scale)) {
            return false;
        }
    }
    return true;
}

bool spa_screen_playarea::targets_gone(const spa::ToolStep& step) const {
    for (const engine::Sprite* target : this->*step.targets) {
        if (!spa::has_scale(target, 0)) {
            return false;
        }
    }
    return true;
}

void spa_screen_playarea::park(const spa::ToolStep& step) {
    const engine::Vec2 place = at(step.park);
    (this->*step.held)->set_position(place);
    if (step.marker) {
        (this->*step.marker)->set_position(place);
    }
    if (step.effect) {
        engine::ParticleEffect* effect = this->*step.effect;
        effect->set_position(at(step.effect_park.value_or(step.park)));
        effect->stop();
    }
}

void spa_screen_playarea::hand_back(const spa::ToolStep& step) {
    put_slot_back(step);
    tool_using = kNoTool;
    if (step.next_slot) {
        pulse(this->*step.next_slot);
    }
}

bool spa_screen_playarea::goal_met(const spa::ToolStep& step) const {
    const spa::ToolRule::Test goal = rule_of(step.rule).goal;
    return goal && (this->*goal)(step);
}

bool spa_screen_playarea::step_done(const spa::ToolStep& step) const {
    const spa::ToolRule::Test done = rule_of(step.rule).done;
    return done && (this->*done)(step);
}

void spa_screen_playarea::complete(const spa::ToolStep& step) {
    completed_step = step.step;
    (this->*rule_of(step.rule).complete)(step);
    if (step.ends_spa) {
        open_settings_panel();
        finale();
    }
}

void spa_screen_playarea::complete_tool(const spa::ToolStep& step) {
    park(step);
    hand_back(step);
    stop_effects();
    sound().play_effect(step.done_sound);
    complition_particle();
    lock();
}

void spa_screen_playarea::onTouchEnded(const engine::Touch& touch) {
    run_end_blocks();
    Screen::onTouchEnded(touch);
}

void spa_screen_playarea::run_end_blocks() {
    // In ascending order, each against the step current at that moment: a block that advances
    // the step lets the next one run in the same pass.
    for (const spa::ToolStep& step : spa::tool_steps()) {
        if (tool_needto_use == step.step) {
            (this->*rule_of(step.rule).end)(step);
        }
    }
    engine::log("TOOL USING =%d", tool_using);
    engine::log("tool_needto_use =%d", tool_needto_use);
}

void spa_screen_playarea::end_swallowed_touch() {
    engine::Engine& engine = engine::Engine::get();
    if (completed_step == tool_needto_use && engine.dispatcher().enabled() &&
        !engine.finger_down()) {
        run_end_blocks();
    }
}

void spa_screen_playarea::on_exit() {
    // Every sound of the spa ends with it: a loop started under the finger would go on over
    // the next screen.
    stop_effects();
    framework::Screen::on_exit();
}

void spa_screen_playarea::end_tool(const spa::ToolStep& step) {
    // Every tool lifted goes back to its slot and waits there: only a press on the slot takes it
    // up again, so a touch elsewhere does not bring a second one under the finger.
    if (step.end_resets_loop) {
        loop_sound_state = spa::kLoopReady;
    }
    park(step);
    if (step.end_marker_below != 0) {
        (this->*step.marker)->set_position(at({step.park.x, step.park.y - step.end_marker_below}));
    }
    put_slot_back(step);
    stop_effects();
    tool_using = kNoTool;
    // The goal alone is not enough: a drop still drying when the towel was lifted completes
    // the step later, and only then may a touch end advance it.
    if (completed_step != step.step || !step_done(step)) {
        return;
    }
    if (step.end_stops_again) {
        stop_effects();
    }
    if (step.end_sound) {
        sound().play_effect(step.end_sound);
    }
    if (step.end_locks) {
        lock_for(spa::kEndLock);
    }
    tool_needto_use = step.step + 1;
}

// The move and end rules of the seventeen steps. A move brings the held tool of the current
// step under the finger, its marker and effect after it, and runs the step's rule once. When
// the step's goal is met, by that move or later by itself (a drop still drying after the towel
// stopped), its completion runs once. The touch end puts the tool back and advances a step
// whose completion has run.
#include <array>
#include <cstdint>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

using spa::Rule;

constexpr std::uint8_t kOpaque = 255;
constexpr int kOpacityStep = 2;
constexpr int kCreamSnap = 239;  // above this the mask snaps to full
constexpr int kShowerSnap = 49;  // at or below this the mask is washed off at once
constexpr double kShowerWetting = 0.2;
constexpr double kTowelDrying = 0.5;
constexpr double kRemoverShrinking = 1.0;
constexpr double kDarkFading = 0.8;
constexpr float kEndLock = 0.8f;
// Seconds from a placed slice to the next step: the second slice waits longer.
constexpr float kLeftSliceWait = 1.0f;
constexpr float kRightSliceWait = 2.0f;
// Seconds from the tweezers' completion until touch returns.
constexpr float kTweezersUnlock = 1.0f;
// The steam waits 20 points left of the parked steamer.
constexpr float kSteamParkX = 170.95f;
// The second cream's marker waits this far below its applier.
constexpr float kCream2PointBelow = 200;
constexpr int kPluckZ = 0;
// When each drop starts to appear under the steamer, after the first move.
constexpr std::array<double, spa_screen_playarea::kDrops> kSteamDelays{0.2, 0.5, 1.0, 1.4, 1.6,
                                                                       1.8, 2.2, 2.6, 2.9, 3.4};

engine::SoundPlayer& sound() {
    return engine::Engine::get().sound();
}

void stop_effects() {
    sound().stop_all_effects();
}

bool overlaps(const engine::Node* a, const engine::Node* b) {
    return a->bounding_box().intersects_rect(b->bounding_box());
}

bool has_scale(const engine::Node* node, float scale) {
    return node->scale_x() == scale && node->scale_y() == scale;
}

// A target already on its way to the tool's goal finishes in its own time: a later move does not
// restart it from where it stands, or a tool held still on its last target would never end.
bool idle(const engine::Node* target) {
    return target->running_action_count() == 0;
}

template <std::size_t N>
bool all_gone(const std::array<engine::Sprite*, N>& nodes) {
    for (const engine::Sprite* node : nodes) {
        if (!has_scale(node, 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void spa_screen_playarea::onTouchMoved(const engine::Touch& touch) {
    const int n = tool_needto_use;
    if (n < 1 || n > kSteps || tool_using != n) {
        return;
    }
    const spa::ToolStep& step = spa::tool_step(n);
    follow(step, screen_point(touch));
    const FaceWatch before = watch_face(step);
    switch (step.rule) {
        case Rule::cream:
            move_cream(step);
            break;
        case Rule::shower:
            move_shower(step);
            break;
        case Rule::towel:
            move_towel(step);
            break;
        case Rule::cucumber:
            move_cucumber(step);
            break;
        case Rule::remover:
            move_remover(step);
            break;
        case Rule::tweezers:
            move_tweezers(step);
            break;
        case Rule::dark_remover:
            move_dark_remover(step);
            break;
        case Rule::lotion:
            break;
        case Rule::steamer:
            move_steamer(step);
            break;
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
        if (!has_scale(drop, scale)) {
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
        const float x = step.rule == Rule::steamer ? kSteamParkX : step.park.x;
        engine::ParticleEffect* effect = this->*step.effect;
        effect->set_position(at({x, step.park.y}));
        effect->stop();
    }
}

void spa_screen_playarea::move_cream(const spa::ToolStep& step) {
    engine::Sprite* mask = this->*step.mask;
    if (!overlaps(this->*step.area, mask)) {
        return;
    }
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, false);
    }
    if (mask->opacity() != kOpaque) {
        engine::log("intersects....");
        mask->set_opacity(static_cast<std::uint8_t>(mask->opacity() + kOpacityStep));
        if (mask->opacity() > kCreamSnap) {
            engine::log("opacity increase....");
            mask->set_opacity(kOpaque);
            stop_effects();
        }
    }
}

void spa_screen_playarea::move_shower(const spa::ToolStep& step) {
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, true);
    }
    const engine::Sprite* area = this->*step.area;
    const float target = mean_factor();
    for (engine::Sprite* drop : water_drops) {
        if (overlaps(area, drop) && idle(drop) && !has_scale(drop, target)) {
            drop->run_action(engine::scale_to(kShowerWetting, target));
        }
    }
    engine::Sprite* mask = step.mask ? this->*step.mask : nullptr;
    if (mask && overlaps(area, mask) && mask->opacity() != 0) {
        engine::log("intersects....");
        mask->set_opacity(static_cast<std::uint8_t>(mask->opacity() - kOpacityStep));
        if (mask->opacity() <= kShowerSnap) {
            engine::log("opacity decres....");
            mask->set_opacity(0);
            for (engine::Sprite* drop : water_drops) {
                drop->set_scale(1);
            }
            dirt_layer->set_visible(false);
            stop_effects();
        }
    }
}

void spa_screen_playarea::move_towel(const spa::ToolStep& step) {
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, true);
    }
    const engine::Sprite* towel = this->*step.area;
    for (engine::Sprite* drop : water_drops) {
        if (overlaps(towel, drop) && idle(drop) && !has_scale(drop, 0)) {
            drop->run_action(engine::scale_to(kTowelDrying, 0));
        }
    }
}

void spa_screen_playarea::move_cucumber(const spa::ToolStep& step) {
    engine::Sprite* slice = this->*step.held;
    engine::Sprite* placed = this->*step.placed;
    if (!overlaps(slice, placed)) {
        return;
    }
    slice->set_position(framework::kOutOfSight);
    placed->set_visible(true);
    tool_using = kNoTool;
    lock();
    if (step.step == spa::kLeftCucumberStep) {
        schedule_once(&spa_screen_playarea::cucumber_method, kLeftSliceWait);
    } else {
        schedule_once(&spa_screen_playarea::cucumber_method2, kRightSliceWait);
    }
}

void spa_screen_playarea::move_remover(const spa::ToolStep& step) {
    const engine::Sprite* area = this->*step.area;
    auto& targets = this->*step.targets;
    // Only the first overlapped one, gone or not.
    for (engine::Sprite* target : targets) {
        if (overlaps(area, target)) {
            stop_effects();
            if (idle(target)) {
                target->run_action(engine::scale_to(kRemoverShrinking, 0));
            }
            break;
        }
    }
}

void spa_screen_playarea::move_tweezers(const spa::ToolStep& step) {
    const engine::Sprite* area = this->*step.area;
    auto& hairs = this->*step.targets;
    // Every overlapped hair, plucked ones again: each pass over a hair's place plucks anew.
    for (engine::Sprite* hair : hairs) {
        if (overlaps(area, hair)) {
            stop_effects();
            hair->set_scale(0);
            pluck_effect = add_effect("eyebrow.plist", area->position(), kPluckZ);
        }
    }
}

void spa_screen_playarea::move_dark_remover(const spa::ToolStep& step) {
    const engine::Sprite* area = this->*step.area;
    const auto fade_away = [] {
        return engine::sequence(engine::fade_out(kDarkFading), engine::scale_to(0, 0));
    };
    if (overlaps(area, left_eye_dark)) {
        if (idle(left_eye_dark)) {
            left_eye_dark->run_action(fade_away());
        }
    } else if (overlaps(area, right_eye_dark)) {
        if (idle(right_eye_dark)) {
            right_eye_dark->run_action(fade_away());
        }
    }
}

void spa_screen_playarea::move_steamer(const spa::ToolStep& step) {
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, false);
        // Once per pick-up, and not again on a drop already on its way: restarted on every
        // move, a drop's scale-to would never end while the steamer keeps moving.
        const float target = mean_factor();
        for (std::size_t k = 0; k < water_drops.size(); ++k) {
            engine::Sprite* drop = water_drops[k];
            if (idle(drop) && !has_scale(drop, target)) {
                drop->run_action(engine::sequence(engine::delay(kSteamDelays[k]),
                                                  engine::scale_to(kShowerWetting, target)));
            }
        }
    }
}

bool spa_screen_playarea::goal_met(const spa::ToolStep& step) const {
    switch (step.rule) {
        case Rule::shower:
            return all_drops(1) && (!step.mask || (this->*step.mask)->opacity() == 0);
        case Rule::cucumber:
        case Rule::lotion:
            // Placing a slice ends its move rule; the lotion ends by timer.
            return false;
        default:
            return step_done(step);
    }
}

void spa_screen_playarea::complete(const spa::ToolStep& step) {
    completed_step = step.step;
    if (step.rule == Rule::shower) {
        engine::log("water... drop....");
    }
    if (step.rule == Rule::steamer) {
        // Drops still waiting to appear would wet the face again after the last towel.
        for (engine::Sprite* drop : water_drops) {
            drop->stop_all_actions();
        }
        tool_needto_use = step.step + 1;
    }
    if (step.rule == Rule::dark_remover) {
        // The marker stays where it is until the touch end parks it.
        (this->*step.held)->set_position(at(step.park));
    } else {
        park(step);
    }
    if (step.rule == Rule::tweezers) {
        tweezers->stop_all_actions();
    }
    put_slot_back(step);
    tool_using = kNoTool;
    if (step.next_slot) {
        pulse(this->*step.next_slot);
    }
    if (step.rule != Rule::dark_remover) {
        stop_effects();
    }
    sound().play_effect(step.done_sound);
    if (step.rule == Rule::steamer) {
        return;
    }
    if (step.rule == Rule::towel) {
        if (step.page_end) {
            slide_strip();
        }
        // The second lock re-arms the first: touch returns touch_unlock_delay after completion.
        lock_for(kEndLock);
    }
    if (step.rule != Rule::tweezers) {
        complition_particle();
    }
    lock();
    if (step.rule == Rule::tweezers) {
        slide_strip();
        schedule_once(&spa_screen_playarea::settouchenable_true, kTweezersUnlock);
    }
    if (step.step == kSteps) {
        open_settings_panel();
        finale();
    }
}

bool spa_screen_playarea::step_done(const spa::ToolStep& step) const {
    switch (step.rule) {
        case Rule::cream:
            return (this->*step.mask)->opacity() == kOpaque;
        case Rule::shower:
            return step.mask ? (this->*step.mask)->opacity() == 0 : all_drops(1);
        case Rule::towel:
            return all_drops(0);
        case Rule::remover:
        case Rule::tweezers:
            return all_gone(this->*step.targets);
        case Rule::dark_remover:
            return has_scale(left_eye_dark, 0) && has_scale(right_eye_dark, 0);
        case Rule::steamer:
            return all_drops(1);
        case Rule::cucumber:
        case Rule::lotion:
            return false;
    }
    return false;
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
            end_step(step);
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

void spa_screen_playarea::end_step(const spa::ToolStep& step) {
    // Every tool lifted goes back to its slot and waits there: only a press on the slot takes it
    // up again, so a touch elsewhere does not bring a second one under the finger.
    if (step.rule == Rule::cucumber) {
        // A slice resting on its eye stays there until the slices go: its slot stays empty.
        if (!(this->*step.placed)->visible()) {
            (this->*step.held)->set_position(framework::kOutOfSight);
            put_slot_back(step);
        }
        tool_using = kNoTool;
        return;
    }
    if (step.rule == Rule::lotion) {
        park(step);
        put_slot_back(step);
        tool_using = kNoTool;
        stop_effects();
        sound().play_effect(step.end_sound);
        pulse(tweezers_slot);
        lock();
        return;
    }
    if (step.end_resets_loop) {
        loop_sound_state = spa::kLoopReady;
    }
    park(step);
    if (step.step == spa::kCream2Step) {
        cream2_point->set_position(at({step.park.x, step.park.y - kCream2PointBelow}));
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
        lock_for(kEndLock);
    }
    tool_needto_use = step.step + 1;
}

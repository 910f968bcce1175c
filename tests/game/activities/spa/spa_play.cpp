/*
 * Drives the spa screen through synthetic touches, one routine for each kind of tool. Both players
 * read the screen's current step, press that step's slot, move the finger so that the tool's
 * working point lands on its targets, then lift. SpaPlayer waits for input and knows how a step
 * ends: by a lock and one more tap, by a timer, or by moving long enough. ChildSpaPlayer shares
 * the slot table and offsets but rubs in short bursts until the step changes. Loops that wait on
 * the screen have a bound, so a stuck step fails a test and doesn't hang it.
 */
#include "spa_play.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using Slot = engine::Sprite* spa_screen_playarea::*;

// The slot of each step, in step order.
constexpr std::array<Slot, spa_screen_playarea::kSteps> kSlots{
    &spa_screen_playarea::cream_slot,          &spa_screen_playarea::shower_slot_1,
    &spa_screen_playarea::towel_slot_1,        &spa_screen_playarea::cream2_slot,
    &spa_screen_playarea::shower_slot_2,       &spa_screen_playarea::towel_slot_2,
    &spa_screen_playarea::left_cucumber_slot,  &spa_screen_playarea::right_cucumber_slot,
    &spa_screen_playarea::shower_slot_3,       &spa_screen_playarea::towel_slot_3,
    &spa_screen_playarea::pimple_remover_slot, &spa_screen_playarea::dot_remover_slot,
    &spa_screen_playarea::tweezers_slot,       &spa_screen_playarea::dark_remover_slot,
    &spa_screen_playarea::lotion_slot,         &spa_screen_playarea::steamer_slot,
    &spa_screen_playarea::towel_slot_4,
};

// Where each tool's working point sits from the finger.
constexpr engine::Vec2 kSprayPoint{-65, 15};
constexpr engine::Vec2 kPimplePoint{-110, 15};
constexpr engine::Vec2 kDotPoint{-70, 5};
constexpr engine::Vec2 kTweezersPoint{-80, 10};
constexpr engine::Vec2 kDarkPoint{-45, 80};

// Turns seconds into loop bounds and frame counts, such as 3 * kFps for 180 frames.
constexpr int kFps = 60;

}  // namespace

// Steps count from 1 and the table from 0, so step must be 1 to 17; the index is not checked. The
// member pointer is applied at the call, so the result is the sprite the screen holds at that
// moment.
engine::Sprite* SpaPlayer::slot(int step) const {
    return spa_.*kSlots[static_cast<std::size_t>(step - 1)];
}

bool SpaPlayer::input_enabled() const {
    return engine::Engine::get().dispatcher().enabled();
}

// The slot's centre is read after both waits, because a slot on a strip that is still sliding
// would have moved away by the time the finger lands. The wait for the strip gives up after 180
// frames and presses anyway.
void SpaPlayer::press(const engine::Node* slot) {
    for (int i = 0; i < 3 * kFps && spa_.tool_strip->running_action_count() > 0; ++i) {
        game_.step_frames(1);
    }
    wait_for_input();
    finger_ = centre(slot);
    game_.touch_down(finger_);
}

// Remembers the place, so that lift() ends the touch where the last move left it.
void SpaPlayer::move(engine::Vec2 finger) {
    finger_ = finger;
    game_.touch_move(finger_);
}

void SpaPlayer::move_over(const engine::Node* target, engine::Vec2 offset) {
    // A point apart each time, so that every move is a real move.
    const float jiggle = (jiggle_++ % 2 == 0) ? -1.0f : 1.0f;
    const engine::Vec2 at = centre(target);
    // The tool's point is finger plus offset, so the finger goes to target minus offset. For a
    // target at (300, 600) and the spray's {-65, 15}, the finger goes to (364, 585) or (366, 585),
    // depending on the jiggle.
    move({at.x - offset.x + jiggle, at.y - offset.y});
}

// The frame count is cut to a whole number: 0.25 s gives 15 moves. The x alternates between
// where.x and where.x + 2, and the loop ends early once a move has locked input.
void SpaPlayer::keep_moving(engine::Vec2 where, double seconds) {
    const int frames = static_cast<int>(seconds * kFps);
    for (int i = 0; i < frames && input_enabled(); ++i) {
        move({where.x + static_cast<float>(i % 2) * 2, where.y});
    }
}

void SpaPlayer::lift() {
    game_.touch_up(finger_);
}

// Gives up after 300 frames without reporting it; the caller's own checks then show the failure.
void SpaPlayer::wait_for_input() {
    for (int i = 0; i < 5 * kFps && !input_enabled(); ++i) {
        game_.step_frames(1);
    }
}

// A tap during the lock would be lost, hence the first wait. The second covers a lock started by
// the tap itself, so the next press finds input on.
void SpaPlayer::tap_free_spot() {
    wait_for_input();
    game_.tap(kFreeSpot);
    wait_for_input();
}

void SpaPlayer::finish_locked_step() {
    lift();
    tap_free_spot();
}

// The step is saved first because playing it changes tool_needto_use, and the final check needs
// the old value. A step outside 1 to 17, such as 18 after the last towel, is reported as a
// failure.
void SpaPlayer::play_step() {
    const int step = spa_.tool_needto_use;
    switch (step) {
        case 1:
        case 4:
            play_cream(step);
            break;
        case 2:
        case 5:
            play_shower(step, kSprayPoint);
            break;
        case 9:
            // The third shower wets with its own body and not with its spray point, so the finger
            // goes straight onto the drops.
            play_shower(step, {0, 0});
            break;
        case 3:
        case 6:
        case 10:
        case 17:
            play_towel(step);
            break;
        case 7:
        case 8:
            play_cucumber(step);
            break;
        case 11:
            play_remover(step, spa_.pimples, kPimplePoint);
            break;
        case 12:
            play_remover(step, spa_.pimple_dots, kDotPoint);
            break;
        case 13:
            play_tweezers();
            break;
        case 14:
            play_dark_remover();
            break;
        case 15:
            play_lotion();
            break;
        case 16:
            play_steamer();
            break;
        default:
            ADD_FAILURE() << "no step " << step << " to play";
            return;
    }
    EXPECT_EQ(spa_.tool_needto_use, step + 1) << "step " << step << " did not advance";
}

void SpaPlayer::play_until(int step) {
    while (spa_.tool_needto_use < step) {
        const int before = spa_.tool_needto_use;
        play_step();
        // A failed EXPECT in play_step doesn't stop the run, so without this return a step that
        // never advances would loop forever.
        if (spa_.tool_needto_use <= before) {
            return;
        }
    }
}

void SpaPlayer::play_cream(int step) {
    engine::Sprite* mask = step == 1 ? spa_.face_mask : spa_.cream2_mask;
    press(slot(step));
    // Step 1 needs 120 overlapping moves before input locks; 200 leaves room and still ends if the
    // mask never fills.
    for (int i = 0; i < 200 && input_enabled(); ++i) {
        move_over(mask, {0, 0});
    }
    finish_locked_step();
}

// Step 9 has no mask to wash off, so it visits the drops once and then moves aside while they
// grow. Steps 2 and 5 keep spraying their mask until the move that clears it locks input.
void SpaPlayer::play_shower(int step, engine::Vec2 offset) {
    press(slot(step));
    if (step == 9) {
        for (const engine::Sprite* drop : spa_.water_drops) {
            move_over(drop, offset);
        }
        keep_moving(kAside, 1.0);
    } else {
        engine::Sprite* mask = step == 2 ? spa_.face_mask : spa_.cream2_mask;
        for (int i = 0; i < 200 && input_enabled(); ++i) {
            move_over(mask, offset);
        }
    }
    finish_locked_step();
}

void SpaPlayer::play_towel(int step) {
    press(slot(step));
    for (const engine::Sprite* drop : spa_.water_drops) {
        move_over(drop, {0, 0});
    }
    // The drops shrink over time, so the towel keeps moving, clear of them, until the step
    // completes and locks input.
    keep_moving(kAside, 1.0);
    finish_locked_step();
}

void SpaPlayer::play_cucumber(int step) {
    press(slot(step));
    move_over(step == 7 ? spa_.placed_left_cucumber : spa_.placed_right_cucumber, {0, 0});
    lift();
    // A timer ends these steps, 1 s after the left slice is placed and 2 s after the right one, so
    // 3 s covers both and no extra tap is needed.
    for (int i = 0; i < 3 * kFps && spa_.tool_needto_use == step; ++i) {
        game_.step_frames(1);
    }
    wait_for_input();
}

void SpaPlayer::play_remover(int step, const std::array<engine::Sprite*, 6>& targets,
                             engine::Vec2 offset) {
    press(slot(step));
    // One move on a target starts its removal; the moves aside afterwards give the last one time
    // to go.
    for (const engine::Sprite* target : targets) {
        move_over(target, offset);
    }
    keep_moving(kAside, 1.5);
    finish_locked_step();
}

void SpaPlayer::play_tweezers() {
    press(slot(13));
    // Hairs vanish on the move that touches them, so no moves aside are needed before finishing.
    for (const engine::Sprite* hair : spa_.brow_hairs) {
        move_over(hair, kTweezersPoint);
    }
    finish_locked_step();
}

void SpaPlayer::play_dark_remover() {
    press(slot(14));
    move_over(spa_.left_eye_dark, kDarkPoint);
    move_over(spa_.right_eye_dark, kDarkPoint);
    keep_moving(kAside, 1.5);
    finish_locked_step();
}

void SpaPlayer::play_lotion() {
    press(slot(15));
    move(kAside);
    lift();
    // The lotion ends 5 s after pick-up even with the finger lifted; the loop allows 6 s.
    for (int i = 0; i < 6 * kFps && spa_.tool_needto_use == 15; ++i) {
        game_.step_frames(1);
    }
    wait_for_input();
}

void SpaPlayer::play_steamer() {
    press(slot(16));
    // The steamer advances only while it is moved, for about 3.6 s, so this loop moves until the
    // step changes and doesn't stop at a lock as keep_moving would.
    for (int i = 0; i < 5 * kFps && spa_.tool_needto_use == 16; ++i) {
        move({kAside.x + static_cast<float>(i % 2) * 2, kAside.y});
    }
    lift();
    wait_for_input();
}

void ChildSpaPlayer::play_step() {
    const int step = spa_.tool_needto_use;
    // Targets start over with each step, but rubs_ carries on, so the rhythm of long and short
    // rubs runs across steps.
    next_target_ = 0;
    for (int i = 0; i < 60 * kFps && spa_.tool_needto_use == step; ++i) {
        if (take(step)) {
            rub(step);
        } else {
            game_.step_frames(1);
        }
    }
    // The slices and the lotion end by their timers; the child just waits for them.
    EXPECT_EQ(spa_.tool_needto_use, step + 1) << "the child is stuck at step " << step;
}

// On success the finger stays down for rub() to use. A press that didn't bring up this step's tool
// is lifted before the next try; after three tries, or with the slot outside the window, the
// caller lets a frame pass.
bool ChildSpaPlayer::take(int step) {
    const engine::Sprite* slot = sweeper_.slot(step);
    for (int tries = 0; tries < 3; ++tries) {
        const engine::Vec2 at = centre(slot);
        // A child only reaches what is drawn in the window.
        if (at.x < 0 || at.x > 768 || at.y < 0 || at.y > 1024) {
            return false;
        }
        finger_ = at;
        game_.touch_down(finger_);
        if (spa_.tool_using == step) {
            return true;
        }
        lift();
    }
    return false;
}

void ChildSpaPlayer::rub(int step) {
    const std::vector<const engine::Node*> all = targets(step);
    const engine::Vec2 offset = working_offset(step);
    // Two or three targets a rub, each a few moves; every third rub stays on the last one.
    const std::size_t count = 2 + static_cast<std::size_t>(rubs_ % 2);
    const bool in_place = rubs_ % 3 == 2;
    ++rubs_;
    // With six targets the first rub visits 0 and 1, the second 2, 3 and 4, the third 5 and 0,
    // staying 40 moves on the last. The empty check also keeps the modulo from dividing by zero.
    for (std::size_t k = 0; k < count && !all.empty(); ++k) {
        const engine::Vec2 at = centre(all[next_target_ % all.size()]);
        ++next_target_;
        const int moves = in_place && k + 1 == count ? 40 : 4;
        for (int m = 0; m < moves; ++m) {
            finger_ = {at.x - offset.x + static_cast<float>(m % 2), at.y - offset.y};
            game_.touch_move(finger_);
        }
    }
    if (all.empty()) {
        // The lotion and the steamer work anywhere.
        for (int m = 0; m < 12; ++m) {
            finger_ = {SpaPlayer::kAside.x + static_cast<float>(m % 2), SpaPlayer::kAside.y};
            game_.touch_move(finger_);
        }
    }
    hold(0.3);
    lift();
}

// An empty list means the tool has no target, as for steps 15 and 16, and rub() then moves near
// kAside.
std::vector<const engine::Node*> ChildSpaPlayer::targets(int step) const {
    const auto nodes = [](const auto& sprites) {
        return std::vector<const engine::Node*>(sprites.begin(), sprites.end());
    };
    switch (step) {
        case 1:
        case 2:
            return {spa_.face_mask};
        case 4:
        case 5:
            return {spa_.cream2_mask};
        case 3:
        case 6:
        case 9:
        case 10:
        case 17:
            return nodes(spa_.water_drops);
        case 7:
            return {spa_.placed_left_cucumber};
        case 8:
            return {spa_.placed_right_cucumber};
        case 11:
            return nodes(spa_.pimples);
        case 12:
            return nodes(spa_.pimple_dots);
        case 13:
            return nodes(spa_.brow_hairs);
        case 14:
            return {spa_.left_eye_dark, spa_.right_eye_dark};
        default:
            return {};
    }
}

engine::Vec2 ChildSpaPlayer::working_offset(int step) {
    switch (step) {
        case 2:
        case 5:
            return kSprayPoint;
        case 11:
            return kPimplePoint;
        case 12:
            return kDotPoint;
        case 13:
            return kTweezersPoint;
        case 14:
            return kDarkPoint;
        default:
            return {0, 0};
    }
}

// Lets frames pass with the finger down and unmoved.
void ChildSpaPlayer::hold(double seconds) {
    game_.step_frames(static_cast<int>(seconds * kFps));
}

void ChildSpaPlayer::lift() {
    game_.touch_up(finger_);
}

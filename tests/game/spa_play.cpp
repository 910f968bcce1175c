/*
 * Plays the spa by touch: press a tool's slot, drag until its working point has crossed the
 * targets, lift. play_step chooses the routine from the spa's own step counter and afterwards
 * checks that the counter moved on. Many routines take the input lock as the sign that the work is
 * done, while others watch the counter itself. The waits are limited in frames, so a game that
 * gets stuck ends in a failed check and not in an endless loop.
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

constexpr int kFps = 60;

}  // namespace

// Steps count from 1 and the table from 0. There is no range check, so a step outside 1 to 17
// would read beyond the table.
engine::Sprite* SpaPlayer::slot(int step) const {
    return spa_.*kSlots[static_cast<std::size_t>(step - 1)];
}

bool SpaPlayer::input_enabled() const {
    return engine::Engine::get().dispatcher().enabled();
}

void SpaPlayer::press(const engine::Node* slot) {
    // The slot moves along with the strip, so its centre is taken only once the strip has come to
    // rest, after 3 s at most.
    for (int i = 0; i < 3 * kFps && spa_.tool_strip->running_action_count() > 0; ++i) {
        game_.step_frames(1);
    }
    wait_for_input();
    finger_ = centre(slot);
    game_.touch_down(finger_);
}

// Remembers the finger's place, because lift has to end the touch where the last move left it.
void SpaPlayer::move(engine::Vec2 finger) {
    finger_ = finger;
    game_.touch_move(finger_);
}

void SpaPlayer::move_over(const engine::Node* target, engine::Vec2 offset) {
    // A point apart each time, so that every move is a real move.
    const float jiggle = (jiggle_++ % 2 == 0) ? -1.0f : 1.0f;
    const engine::Vec2 at = centre(target);
    // Subtracting the offset puts the working point, not the finger, on the target. With the
    // offset (-70, 5) and a target at (300, 400) the finger goes to (370, 395), give or take 1 in
    // x.
    move({at.x - offset.x + jiggle, at.y - offset.y});
}

// Counts one move as one frame, so 1.5 s makes 90 moves. The x alternates by 2 to keep each move a
// real one, and the loop ends early once the game locks input.
void SpaPlayer::keep_moving(engine::Vec2 where, double seconds) {
    const int frames = static_cast<int>(seconds * kFps);
    for (int i = 0; i < frames && input_enabled(); ++i) {
        move({where.x + static_cast<float>(i % 2) * 2, where.y});
    }
}

void SpaPlayer::lift() {
    game_.touch_up(finger_);
}

// Gives up silently after 5 s; the caller's next check then reports the trouble.
void SpaPlayer::wait_for_input() {
    for (int i = 0; i < 5 * kFps && !input_enabled(); ++i) {
        game_.step_frames(1);
    }
}

// Waits on both sides: before, so that the tap is not made while input is off, and after, so that
// the next step can begin.
void SpaPlayer::tap_free_spot() {
    wait_for_input();
    game_.tap(kFreeSpot);
    wait_for_input();
}

void SpaPlayer::finish_locked_step() {
    lift();
    tap_free_spot();
}

void SpaPlayer::play_step() {
    // Read once and kept, since the counter changes while the step is played and the final check
    // needs the old value.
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
        // Also reached once the counter stands at 18, when nothing is left to play.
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
        // A step that does not advance would be played again without end, so the loop stops here;
        // play_step has already recorded the failure.
        if (spa_.tool_needto_use <= before) {
            return;
        }
    }
}

void SpaPlayer::play_cream(int step) {
    engine::Sprite* mask = step == 1 ? spa_.face_mask : spa_.cream2_mask;
    press(slot(step));
    // Rubs until the game locks input to show that the mask is done, with 200 strokes as the
    // limit.
    for (int i = 0; i < 200 && input_enabled(); ++i) {
        move_over(mask, {0, 0});
    }
    finish_locked_step();
}

void SpaPlayer::play_shower(int step, engine::Vec2 offset) {
    press(slot(step));
    // This shower works on the water drops, each visited once; the two earlier ones rub the mask
    // left by the cream step before them, step 1 for 2 and step 4 for 5.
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
    // Keeps the tool moving away from the drops for up to a second, until the game locks input.
    keep_moving(kAside, 1.0);
    finish_locked_step();
}

void SpaPlayer::play_cucumber(int step) {
    press(slot(step));
    move_over(step == 7 ? spa_.placed_left_cucumber : spa_.placed_right_cucumber, {0, 0});
    // The lift comes before the wait, because the slice is let go over its place and the counter
    // is then watched for up to 3 s.
    lift();
    for (int i = 0; i < 3 * kFps && spa_.tool_needto_use == step; ++i) {
        game_.step_frames(1);
    }
    wait_for_input();
}

// Shared by steps 11 and 12, which differ only in their six targets and in where the tool's
// working point lies.
void SpaPlayer::play_remover(int step, const std::array<engine::Sprite*, 6>& targets,
                             engine::Vec2 offset) {
    press(slot(step));
    for (const engine::Sprite* target : targets) {
        move_over(target, offset);
    }
    keep_moving(kAside, 1.5);
    finish_locked_step();
}

void SpaPlayer::play_tweezers() {
    press(slot(13));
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
    // The finger is already up, so the loop only lets time pass, for 6 s at most, until the
    // counter moves on.
    for (int i = 0; i < 6 * kFps && spa_.tool_needto_use == 15; ++i) {
        game_.step_frames(1);
    }
    wait_for_input();
}

void SpaPlayer::play_steamer() {
    press(slot(16));
    // The steamer has to stay in hand: the finger keeps moving until the counter advances, for 300
    // moves at most, and is lifted only afterwards.
    for (int i = 0; i < 5 * kFps && spa_.tool_needto_use == 16; ++i) {
        move({kAside.x + static_cast<float>(i % 2) * 2, kAside.y});
    }
    lift();
    wait_for_input();
}

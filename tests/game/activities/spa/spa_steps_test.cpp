/*
 * Drives the running spa with single touches and moves and checks what each of the covered steps
 * does to its sprites, the input lock, the sound record and the log. A test brings the game to its
 * step with reach (step 1 needs none), presses that step's slot through player, then moves the
 * tool so that its working point lands on a target or misses it. Limits are pinned from both
 * sides: one move or a few frames short, nothing has completed yet; one more, and it has.
 * tool_needto_use tells which step is current, tool_using which tool is held, and the two change
 * at different moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/level_screen.h"
#include "spa_fixture.h"
#include "support/param_name.h"

namespace {

using namespace spa_test;

// Each overlapping move adds 2 to the opacity, so 119 moves give 238 and the step goes on. The
// 120th would make 240, but the step completes there and the mask is at the full 255.
TEST_F(SpaSteps, CreamFillsTheMaskOnTheHundredAndTwentiethOverlappingMove) {
    player->press(spa->cream_slot);
    // Beside the mask nothing changes and no loop starts.
    for (int i = 0; i < 10; ++i) {
        player->move({700, 950});
    }
    EXPECT_EQ(spa->face_mask->opacity(), 0);
    EXPECT_FALSE(game.log().contains("intersects...."));
    EXPECT_EQ(heard("Cream_playing.mp3"), 0);

    for (int i = 0; i < 119; ++i) {
        player->move_over(spa->face_mask, {0, 0});
    }
    EXPECT_EQ(spa->face_mask->opacity(), 238);
    // One start in 119 moves: the loop begins with the first overlap and is not started again by
    // later ones.
    EXPECT_EQ(heard("Cream_playing.mp3"), 1);
    EXPECT_TRUE(input_enabled());

    player->move_over(spa->face_mask, {0, 0});
    EXPECT_EQ(spa->face_mask->opacity(), 255);
    EXPECT_TRUE(game.log().contains("opacity increase...."));
    EXPECT_EQ(heard("ohwow.mp3"), 1);
    EXPECT_EQ(heard("Particle_sound.mp3"), 1);
    EXPECT_FALSE(input_enabled());
    // The tool is let go at the moment of completion, while the finger is still down.
    EXPECT_EQ(spa->tool_using, Spa::kNoTool);
    EXPECT_GT(spa->shower_slot_1->running_action_count(), 0U);
}

// A step completed under the finger locks input, and the dispatcher forgets that touch: its end
// runs when the lock is over and the finger is up, so the next press picks up the next tool.
struct SwallowedEndCase {
    const char* name;
    double held_after_lock;  // seconds the finger stays down after the lock ends; 0 lifts in it
};

// Both cases lead to the same result; they differ only in whether the finger goes up before or
// after the lock ends.
class SwallowedEnd : public SpaSteps, public testing::WithParamInterface<SwallowedEndCase> {};

TEST_P(SwallowedEnd, TheNextPressPicksUpTheNextTool) {
    const SwallowedEndCase& c = GetParam();
    player->press(spa->cream_slot);
    for (int i = 0; i < 120; ++i) {
        player->move_over(spa->face_mask, {0, 0});
    }
    ASSERT_FALSE(input_enabled());
    if (c.held_after_lock == 0) {
        player->lift();
    }
    // One second outlasts the lock that completing the cream sets, so from here on only the finger
    // can hold the step back.
    game.step_seconds(1.0);
    ASSERT_TRUE(input_enabled());
    if (c.held_after_lock > 0) {
        // Still down: the touch is forgotten and the step waits for the finger to go.
        EXPECT_EQ(spa->tool_needto_use, 1);
        game.step_seconds(c.held_after_lock);
        EXPECT_EQ(spa->tool_needto_use, 1);
        player->lift();
        // The forgotten touch's end does not have to run inside the lift itself; this frame gives
        // it the chance to run.
        game.step_frames(1);
    }
    EXPECT_EQ(spa->tool_needto_use, 2);
    // One is from the completion, as the cream test shows; the second comes with the move to step
    // 2.
    EXPECT_EQ(heard("ohwow.mp3"), 2);

    player->press(spa->shower_slot_1);
    EXPECT_EQ(spa->tool_using, 2);
    // The held shower follows the finger without an offset, so its position must equal the touch
    // exactly.
    player->move({300, 600});
    EXPECT_EQ(spa->shower_1->position(), engine::Vec2(300, 600));
}

INSTANTIATE_TEST_SUITE_P(Table, SwallowedEnd,
                         testing::Values(SwallowedEndCase{"LiftedDuringTheLock", 0},
                                         SwallowedEndCase{"HeldPastTheLock", 0.5}),
                         [](const testing::TestParamInfo<SwallowedEndCase>& info) {
                             return info.param.name;
                         });

TEST_F(SpaSteps, FirstShowerWetsWhereItsSprayPassesThenAllAtOnceWhenTheMaskIsWashedOff) {
    reach(2);
    player->press(spa->shower_slot_1);
    // The spray works 65 to the left of the finger and 15 further up the y axis, so the offset
    // puts the spray, not the finger, on the drop.
    player->move_over(spa->water_drops[0], {-65, 15});
    // Holding the tool aside gives the drop time to grow to full size without another overlap that
    // would wash the mask further.
    player->keep_moving(SpaPlayer::kAside, 0.25);
    EXPECT_TRUE(at_scale(spa->water_drops[0], 1));
    for (std::size_t k = 1; k < spa->water_drops.size(); ++k) {
        EXPECT_TRUE(at_scale(spa->water_drops[k], 0)) << "drop " << k + 1;
    }
    // The one move over the first drop overlapped the mask too and took 2 off it. That move counts
    // towards the total below: 1 + 101 = 102.
    EXPECT_EQ(spa->face_mask->opacity(), 253);

    // 255 − 2·102 = 51: one move more washes the rest off.
    for (int i = 0; i < 101; ++i) {
        player->move_over(spa->face_mask, {-65, 15});
    }
    EXPECT_EQ(spa->face_mask->opacity(), 51);
    EXPECT_TRUE(spa->dirt_layer->visible());
    EXPECT_TRUE(input_enabled());

    // At 51 the step was still open. This move would leave 49; instead the rest goes at once, the
    // dirt layer is hidden and the drops are all shown, whether or not the spray passed them.
    player->move_over(spa->face_mask, {-65, 15});
    EXPECT_EQ(spa->face_mask->opacity(), 0);
    EXPECT_FALSE(spa->dirt_layer->visible());
    for (const auto* drop : spa->water_drops) {
        EXPECT_TRUE(at_scale(drop, 1));
    }
    EXPECT_TRUE(game.log().contains("water... drop...."));
    EXPECT_EQ(heard("cool.mp3"), 1);
    EXPECT_FALSE(input_enabled());
}

TEST_F(SpaSteps, ThirdShowerWetsOnlyDropsTheShowerItselfTouches) {
    reach(9);
    engine::Sprite* drop = spa->water_drops[3];
    player->press(spa->shower_slot_3);
    // A dry drop's box is its point. The spray point reaches past the shower's left edge onto
    // it; the shower does not.
    const engine::Vec2 at = centre(drop);
    // The third shower's spray point lies 80 left of the finger and 15 up, so this finger position
    // puts it exactly on the drop while the shower's own box stays to the right.
    player->move({at.x + 80, at.y - 15});
    // These two checks guard the set-up: if the pictures or offsets changed, the test would
    // otherwise pass without trying the case it is about.
    ASSERT_TRUE(spa->spray_point_3->bounding_box().intersects_rect(drop->bounding_box()));
    ASSERT_FALSE(spa->shower_3->bounding_box().intersects_rect(drop->bounding_box()));
    // A drop that had been wetted would have grown visibly by the end of this wait, so scale 0
    // afterwards means that it was never started.
    player->keep_moving(SpaPlayer::kAside, 0.3);
    for (const auto* each : spa->water_drops) {
        EXPECT_TRUE(at_scale(each, 0));
    }

    // With no offset the shower itself lands on the drop, which is what counts in this step. The
    // first drop staying dry shows that one touch does not wet them all, unlike the end of the
    // first shower.
    player->move_over(drop, {0, 0});
    player->keep_moving(SpaPlayer::kAside, 0.3);
    EXPECT_TRUE(at_scale(drop, 1));
    EXPECT_TRUE(at_scale(spa->water_drops[0], 0));
}

TEST_F(SpaSteps, ATowelReleasedEarlyGoesBackToItsSlotAndDriesOnLater) {
    reach(3);
    const engine::Vec2 slot_place = spa->towel_slot_1->position();
    player->press(spa->towel_slot_1);
    // Dries drops 1 to 5 only, so that the lift below comes while the step is unfinished.
    for (std::size_t k = 0; k < 5; ++k) {
        player->move_over(spa->water_drops[k], {0, 0});
    }
    player->lift();
    EXPECT_EQ(spa->tool_needto_use, 3);
    EXPECT_EQ(spa->tool_using, Spa::kNoTool);
    EXPECT_EQ(spa->towel_slot_1->position(), slot_place);
    // Below the page: the held towel is parked out of sight while the slot's picture is back in
    // its place.
    EXPECT_LT(spa->towel_1->position().y, 0.0f);

    // Drying is an animation that runs on after the lift. The fifth drop has to reach 0, and the
    // untouched sixth has to stay at 1.
    game.step_seconds(0.6);
    EXPECT_TRUE(at_scale(spa->water_drops[4], 0));
    EXPECT_TRUE(at_scale(spa->water_drops[5], 1));

    player->press(spa->towel_slot_1);
    // Starts at the sixth drop: the step must count the five dried before the lift, or it would
    // not complete here.
    for (std::size_t k = 5; k < spa->water_drops.size(); ++k) {
        player->move_over(spa->water_drops[k], {0, 0});
    }
    // Moves on until completion locks input, or for one second at the longest; the sound below
    // shows that the step did complete.
    player->keep_moving(SpaPlayer::kAside, 1.0);
    EXPECT_EQ(heard("nice1.mp3"), 1);
    player->lift();
    player->tap_free_spot();
    EXPECT_EQ(spa->tool_needto_use, 4);
}

TEST_F(SpaSteps, PimpleRemoverShrinksAtMostOnePimplePerMove) {
    reach(11);
    player->press(spa->pimple_remover_slot);
    // The working point between pimples 1 and 2 overlaps both; only the first shrinks.
    const engine::Vec2 between{275, 618.5f};
    // The remover works 110 left of the finger and 15 up, so a finger at (385, 603.5) puts the
    // working point at (275, 618.5).
    player->move({between.x + 110, between.y - 15});
    ASSERT_TRUE(spa->pimple_point->bounding_box().intersects_rect(spa->pimples[0]->bounding_box()));
    ASSERT_TRUE(spa->pimple_point->bounding_box().intersects_rect(spa->pimples[1]->bounding_box()));
    // Kept clear of the pimples on purpose: another move over them could shrink the second one and
    // hide the limit of one per move. The time lets the first shrink fully and its dot grow in.
    player->keep_moving(SpaPlayer::kAside, 1.1);
    EXPECT_TRUE(at_scale(spa->pimples[0], 0));
    EXPECT_TRUE(at_scale(spa->pimples[1], 1));
    EXPECT_TRUE(at_scale(spa->pimple_dots[0], 1));
}

TEST_F(SpaSteps, TweezersPluckEveryOverlappedHairAtOnce) {
    reach(13);
    player->press(spa->tweezers_slot);
    // Hairs 2 and 3 lie side by side under one working point.
    const engine::Vec2 between{298, 784.5f};
    // The tweezers work 80 left of the finger and 10 up: a finger at (378, 774.5) reaches (298,
    // 784.5).
    player->move({between.x + 80, between.y - 10});
    EXPECT_TRUE(at_scale(spa->brow_hairs[1], 0));
    EXPECT_TRUE(at_scale(spa->brow_hairs[2], 0));
    EXPECT_FALSE(at_scale(spa->brow_hairs[0], 0));
    int plucks = 0;
    // Counts the pluck effects by their particle file, as other effects may hang on the screen
    // too. Two hairs under one move must give two effects, not one shared between them.
    for (const auto* effect : children_of<engine::ParticleEffect>(*spa)) {
        plucks += effect->file() == "eyebrow.plist" ? 1 : 0;
    }
    EXPECT_EQ(plucks, 2);
}

// Two clocks run here: the lock of about a second starts at the lift, while the five seconds to
// the end of the step are counted from the pick-up.
TEST_F(SpaSteps, LiftingDuringTheLotionLocksASecondAndTheStepStillEndsFiveSecondsAfterPickUp) {
    reach(15);
    player->press(spa->lotion_slot);
    const std::uint64_t picked = game.engine().frame();
    player->lift();
    EXPECT_EQ(heard("ohwow.mp3"), 1);
    EXPECT_FALSE(input_enabled());
    EXPECT_EQ(spa->tool_using, Spa::kNoTool);
    // Together with the single frame after it, this pins the end of the lock to one frame: still
    // locked here, free on the next.
    game.step_frames(kFps - 2);
    EXPECT_FALSE(input_enabled());
    game.step_frames(1);
    EXPECT_TRUE(input_enabled());

    // Back on its slot: a new touch elsewhere leaves it there.
    game.touch_down({300, 400});
    game.touch_move({310, 400});
    EXPECT_FALSE(drawn_on_screen(spa->lotion_applier));
    game.touch_up({310, 400});

    // The bound of ten seconds makes a step that never ends fail the check below instead of
    // hanging the test.
    while (spa->tool_needto_use == 15 && game.engine().frame() < picked + 10 * kFps) {
        game.step_frames(1);
    }
    EXPECT_EQ(spa->tool_needto_use, 16);
    EXPECT_NEAR(static_cast<double>(game.engine().frame() - picked) / kFps, 5.0, 1.0 / kFps);
}

TEST_F(SpaSteps, APickUpOffThePageShowsTheToolFromTheFirstMove) {
    reach(4);
    player->press(spa->cream2_slot);
    // The page is 768 wide, so the applier is still beyond its right edge after the press; only
    // the first move brings it to the finger.
    EXPECT_GT(spa->cream2_applier->position().x, 768.0f);
    player->move({300, 300});
    EXPECT_EQ(spa->cream2_applier->position(), engine::Vec2(300, 300));
}

// The steamer finishes about 3.6 s after the first move, wherever it goes, while moving every
// frame, and also when the player lifts it and picks it up again on the way.
struct SteamCase {
    const char* name;
    engine::Vec2 where;
    double lift_after;  // seconds; 0 never lifts
};

class Steamer : public SpaSteps, public testing::WithParamInterface<SteamCase> {};

TEST_P(Steamer, CompletesAboutThreePointSixSecondsAfterTheFirstMove) {
    reach(16);
    const SteamCase& c = GetParam();
    player->press(spa->steamer_slot);
    player->move(c.where);
    // Time is measured from the first move, not from the press, because the press alone does not
    // start the steam's count.
    const std::uint64_t first = game.engine().frame();
    bool lifted = false;
    for (int i = 0; i < 6 * kFps && spa->tool_needto_use == 16; ++i) {
        // For a lift after 2.0 s the lift and new press happen once, at the first pass where at
        // least 2 · kFps frames have gone by. Steaming done before it must still count, or the
        // total would come to well over 3.6 s.
        if (c.lift_after > 0 && !lifted && game.engine().frame() - first >= c.lift_after * kFps) {
            player->lift();
            player->press(spa->steamer_slot);
            lifted = true;
        }
        // Shifts by one point back and forth so that each move really changes the touch position,
        // while staying at the place under test.
        player->move({c.where.x + static_cast<float>(i % 2), c.where.y});
    }
    ASSERT_EQ(spa->tool_needto_use, 17);
    const double seconds = static_cast<double>(game.engine().frame() - first) / kFps;
    EXPECT_NEAR(seconds, 3.6, 0.1);
    EXPECT_EQ(heard("ohwow.mp3"), 1);
    // Picking the steamer up again starts its loop a second time, whereas finishing is still heard
    // once.
    EXPECT_EQ(heard("steam_playing.mp3"), c.lift_after > 0 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Steamer,
                         testing::Values(SteamCase{"OverTheFace", {380, 650}, 0},
                                         SteamCase{"InACorner", {20, 1000}, 0},
                                         SteamCase{"LiftedAndPickedUpAgain", {600, 420}, 2.0}),
                         [](const testing::TestParamInfo<SteamCase>& info) {
                             return info.param.name;
                         });

TEST_F(SpaSteps, CucumberSlicesRestOnTheEyesThenVanishTogether) {
    reach(7);
    // The right slice is the tool of step 8, so its slot must not draw attention during step 7.
    EXPECT_EQ(spa->right_cucumber_slot->running_action_count(), 0U);
    player->press(spa->left_cucumber_slot);
    player->move_over(spa->placed_left_cucumber, {0, 0});
    EXPECT_TRUE(spa->placed_left_cucumber->visible());
    EXPECT_FALSE(input_enabled());
    // Placing the left slice locks input and moves the step on a second later: 0.95 s is just
    // short of it, and 0.05 s more reaches it.
    game.step_seconds(0.95);
    EXPECT_EQ(spa->tool_needto_use, 7);
    game.step_seconds(0.05);
    EXPECT_EQ(spa->tool_needto_use, 8);
    EXPECT_GT(spa->right_cucumber_slot->running_action_count(), 0U);
    EXPECT_TRUE(input_enabled());

    player->press(spa->right_cucumber_slot);
    EXPECT_EQ(spa->tool_using, 8);
    player->move_over(spa->placed_right_cucumber, {0, 0});
    EXPECT_TRUE(spa->placed_right_cucumber->visible());
    // The second slice takes two seconds. Until then both slices stay on the eyes, and they are
    // hidden together as step 9 begins.
    game.step_seconds(1.95);
    EXPECT_EQ(spa->tool_needto_use, 8);
    EXPECT_TRUE(spa->placed_left_cucumber->visible());
    game.step_seconds(0.05);
    EXPECT_EQ(spa->tool_needto_use, 9);
    EXPECT_FALSE(spa->placed_left_cucumber->visible());
    EXPECT_FALSE(spa->placed_right_cucumber->visible());
    EXPECT_EQ(heard("cool.mp3"), 1);
    EXPECT_EQ(heard("Particle_sound.mp3"), 1);
    EXPECT_FALSE(input_enabled());
}

TEST_F(SpaSteps, TouchingASlotThatIsNotCurrentDoesNothing) {
    // Step 1 is current, so the slots of steps 2 and 3 must ignore a full press, move and lift: no
    // click, no shift of the slot, and the shower still parked below the page.
    for (int step : {2, 3}) {
        engine::Sprite* slot = player->slot(step);
        const engine::Vec2 place = slot->position();
        player->press(slot);
        player->move({300, 600});
        player->lift();
        EXPECT_EQ(slot->position(), place) << "slot " << step;
    }
    EXPECT_EQ(spa->tool_needto_use, 1);
    EXPECT_EQ(heard("click.mp3"), 0);
    EXPECT_LT(spa->shower_1->position().y, 0.0f);
}

TEST_F(SpaSteps, ATouchOnAnArrowAlsoRunsThePickUpTest) {
    // The next arrow put over the cream slot: one touch presses both.
    spa->tool_next_button->set_position(centre(spa->cream_slot));
    player->press(spa->cream_slot);
    // One click for the arrow and one for the pick-up: the arrow does not use the touch up, so the
    // page turns and the cream is taken at the same time.
    EXPECT_EQ(heard("click.mp3"), 2);
    EXPECT_EQ(spa->panel_page, 1);
    EXPECT_EQ(spa->tool_using, 1);
    EXPECT_EQ(spa->tool_back_button->position(), engine::Vec2(30, 380.33f));
    EXPECT_FALSE(input_enabled());
    // Long enough for the strip to finish sliding; page 1 lies one page width, 768, to the left.
    game.step_seconds(1.5);
    EXPECT_EQ(spa->tool_strip->position().x, -768.0f);
}

struct LeaveCase {
    const char* name;
    // 1 to 17 are the steps themselves; 18 is the state after the last one.
    int step;
};

class SpaLeaves : public SpaSteps, public testing::WithParamInterface<LeaveCase> {};

TEST_P(SpaLeaves, BackKeyGoesToTheActivitySelectionAndAComebackStartsAtStepOne) {
    reach(GetParam().step);
    game.key_back();
    game.step_frames(1);
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_TRUE(game.log().contains("You pressed back button"));

    // Entering again makes a new screen, so the fixture's pointer has to be replaced before
    // anything is read through it.
    spa = game.enter<Spa>();
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(spa->tool_needto_use, 1);
    EXPECT_EQ(spa->tool_using, 0);
    EXPECT_EQ(spa->face_mask->opacity(), 0);
    EXPECT_TRUE(spa->dirt_layer->visible());
    for (const auto* drop : spa->water_drops) {
        EXPECT_TRUE(at_scale(drop, 0));
    }
    EXPECT_EQ(spa->tool_strip->position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpaLeaves,
                         testing::Values(LeaveCase{"Cream", 1}, LeaveCase{"SecondShower", 5},
                                         LeaveCase{"RightCucumber", 8}, LeaveCase{"Lotion", 15},
                                         LeaveCase{"LastTowel", 17}, LeaveCase{"Finished", 18}),
                         [](const testing::TestParamInfo<LeaveCase>& info) {
                             return param_name(info.index, info.param.name);
                         });

}  // namespace

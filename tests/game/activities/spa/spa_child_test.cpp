// The spa played the way a small child plays: a towel lifted just after the last drop or rubbed
// in place on it, a tool picked up again on the way, a tool lifted away from what it works on and
// a touch elsewhere at once, a finger still down when a step completes, and leaving with a tool's
// sound playing. Each of these once left the spa stuck, noisy or with a tool shown twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "game/panels/Setting_Playarea.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "spa_fixture.h"

namespace {

using namespace spa_test;

bool in_window(engine::Vec2 point) {
    return point.x >= 0 && point.x <= 768 && point.y >= 0 && point.y <= 1024;
}

// A towel passed once over the ten drops, about 0.1 s apart, and lifted 0.3 s after the last
// one; or rubbed in place on the last drop and lifted there. The drying ends after the finger
// stopped or went, and the step completes then: cheer, slide, and the next tool can be taken.
struct TowelCase {
    const char* name;
    int step;
    bool rub_last;  // rubbed in place on the last drop for 0.8 s, then lifted
};

class QuickTowel : public SpaSteps, public testing::WithParamInterface<TowelCase> {};

TEST_P(QuickTowel, CompletesTheStepAndTheNextToolCanBeTaken) {
    const TowelCase& c = GetParam();
    reach(c.step);
    const int cheers_before = cheers();
    const float strip_before = spa->tool_strip->position().x;
    player->press(player->slot(c.step));
    for (std::size_t k = 0; k < spa->water_drops.size(); ++k) {
        const engine::Sprite* drop = spa->water_drops[k];
        if (c.rub_last && k + 1 == spa->water_drops.size()) {
            for (int i = 0; i < 48; ++i) {
                player->move_over(drop, {0, 0});
            }
        } else {
            player->move_over(drop, {0, 0});
            game.step_frames(5);
        }
    }
    game.step_frames(c.rub_last ? 0 : 17);
    player->lift();
    game.step_seconds(1.0);
    // The child taps again; it may fall in the lock.
    game.tap(SpaPlayer::kFreeSpot);
    game.step_seconds(2.0);

    EXPECT_EQ(heard("Particle_sound.mp3"), 1);
    EXPECT_EQ(cheers(), cheers_before + 1);
    EXPECT_EQ(heard("nice1.mp3"), 2);
    ASSERT_EQ(spa->tool_needto_use, c.step + 1);
    if (c.step == Spa::kSteps) {
        ASSERT_NE(globals::Setting_Playarea, nullptr);
        EXPECT_TRUE(globals::Setting_Playarea->panel_open);
        return;
    }
    EXPECT_EQ(spa->tool_strip->position().x, strip_before - 768);
    engine::Sprite* next = player->slot(c.step + 1);
    ASSERT_TRUE(in_window(centre(next))) << "the next tool is off-screen";
    player->press(next);
    EXPECT_EQ(spa->tool_using, c.step + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuickTowel,
    testing::Values(TowelCase{"First", 3, false}, TowelCase{"Second", 6, false},
                    TowelCase{"Third", 10, false}, TowelCase{"Last", 17, false},
                    TowelCase{"FirstRubbedOnTheLastDrop", 3, true},
                    TowelCase{"LastRubbedOnTheLastDrop", 17, true}),
    [](const testing::TestParamInfo<TowelCase>& info) { return info.param.name; });

// Every step's tool lifted where it works on nothing: it is back on its slot and nowhere else,
// a touch away from the slot leaves it there, and only a press on the slot takes it up again.
class LiftedTool : public SpaSteps, public testing::WithParamInterface<int> {
  protected:
    // On its slot, and not on the screen as a tool in hand.
    void expect_on_its_slot(engine::Vec2 place) {
        const int n = GetParam();
        EXPECT_EQ(player->slot(n)->position(), place);
        EXPECT_NE(spa->tool_using, n);
        EXPECT_FALSE(drawn_on_screen(spa->*spa::tool_step(n).held));
    }
};

TEST_P(LiftedTool, WaitsOnItsSlotUntilTheSlotIsPressedAgain) {
    const int n = GetParam();
    reach(n);
    engine::Sprite* slot = player->slot(n);
    engine::Sprite* held = spa->*spa::tool_step(n).held;
    const engine::Vec2 place = slot->position();
    player->press(slot);
    player->move(SpaPlayer::kAside);
    ASSERT_EQ(held->position(), SpaPlayer::kAside);
    player->lift();
    player->wait_for_input();
    {
        SCOPED_TRACE("lifted");
        expect_on_its_slot(place);
    }

    // The child touches the face at once, away from the slot, and rubs a little.
    const engine::Vec2 away = SpaPlayer::kFreeSpot;
    game.touch_down(away);
    for (int i = 0; i < 4; ++i) {
        game.touch_move({away.x + static_cast<float>(i % 2) * 3, away.y});
    }
    {
        SCOPED_TRACE("touched away from the slot");
        expect_on_its_slot(place);
    }
    game.touch_up(away);
    player->wait_for_input();
    ASSERT_EQ(spa->tool_needto_use, n);
    {
        SCOPED_TRACE("lifted again");
        expect_on_its_slot(place);
    }

    player->press(slot);
    EXPECT_EQ(spa->tool_using, n);
    EXPECT_NE(slot->position(), place);
    player->move(SpaPlayer::kAside);
    EXPECT_EQ(held->position(), SpaPlayer::kAside);
}

INSTANTIATE_TEST_SUITE_P(EachStep, LiftedTool, testing::Range(1, Spa::kSteps + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Step" + std::to_string(info.param);
                         });

// The right slice rests on its eye for two seconds before both go, and input is back after one:
// a tap in that second leaves its plate empty, and a press where the slice lay takes nothing.
TEST_F(SpaSteps, ATapWhileTheSlicesRestOnTheEyesLeavesThePlateEmpty) {
    reach(8);
    engine::Sprite* slot = spa->right_cucumber_slot;
    const engine::Vec2 where = centre(slot);
    player->press(slot);
    player->move_over(spa->placed_right_cucumber, {0, 0});
    ASSERT_TRUE(spa->placed_right_cucumber->visible());
    player->lift();
    player->wait_for_input();
    ASSERT_EQ(spa->tool_needto_use, 8);

    game.tap(SpaPlayer::kFreeSpot);
    EXPECT_FALSE(drawn_on_screen(slot));
    game.touch_down(where);
    EXPECT_EQ(spa->tool_using, Spa::kNoTool);
    game.touch_up(where);
    EXPECT_FALSE(drawn_on_screen(slot));

    game.step_seconds(1.0);
    EXPECT_EQ(spa->tool_needto_use, 9);
    EXPECT_FALSE(drawn_on_screen(slot));
    EXPECT_FALSE(spa->placed_right_cucumber->visible());
}

TEST_F(SpaSteps, TheSteamerPickedUpTwiceLeavesTheFaceDryAfterTheLastTowel) {
    reach(16);
    player->press(spa->steamer_slot);
    player->move(SpaPlayer::kAside);
    const std::uint64_t first = game.engine().frame();
    player->keep_moving(SpaPlayer::kAside, 0.3);
    player->lift();
    game.step_frames(static_cast<int>(first + 2 * kFps - game.engine().frame()));
    player->press(spa->steamer_slot);
    for (int i = 0; i < 6 * kFps && spa->tool_needto_use == 16; ++i) {
        player->move({SpaPlayer::kAside.x + static_cast<float>(i % 2), SpaPlayer::kAside.y});
    }
    ASSERT_EQ(spa->tool_needto_use, 17);
    EXPECT_EQ(heard("ohwow.mp3"), 1);
    player->lift();

    const int cheers_before = cheers();
    player->play_step();
    game.step_seconds(5.0);
    for (const auto* drop : spa->water_drops) {
        EXPECT_TRUE(at_scale(drop, 0));
    }
    EXPECT_EQ(cheers(), cheers_before + 1);
    EXPECT_EQ(spa->tool_needto_use, Spa::kFinished);
    ASSERT_NE(globals::Setting_Playarea, nullptr);
    EXPECT_TRUE(globals::Setting_Playarea->panel_open);
}

TEST_F(SpaSteps, TheLotionPickedUpAgainEveryTwoSecondsStillEndsFiveSecondsAfterTheFirst) {
    reach(15);
    const std::uint64_t first = game.engine().frame() + 1;
    for (int k = 0; k < 3; ++k) {
        while (game.engine().frame() + 1 < first + static_cast<std::uint64_t>(2 * k * kFps)) {
            game.step_frames(1);
        }
        player->press(spa->lotion_slot);
        ASSERT_EQ(spa->tool_using, 15);
        player->move(SpaPlayer::kAside);
        player->lift();
    }
    while (spa->tool_needto_use == 15 && game.engine().frame() < first + 12 * kFps) {
        game.step_frames(1);
    }
    EXPECT_EQ(spa->tool_needto_use, 16);
    EXPECT_NEAR(static_cast<double>(game.engine().frame() - first) / kFps, 5.0, 1.0 / kFps);
}

TEST_F(SpaSteps, BackKeyWithTheCreamLoopPlayingLeavesInSilence) {
    player->press(spa->cream_slot);
    for (int i = 0; i < 20; ++i) {
        player->move_over(spa->face_mask, {0, 0});
    }
    ASSERT_TRUE(loop_playing());
    game.key_back();
    game.step_frames(1);
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_FALSE(loop_playing());
}

TEST_F(SpaSteps, MenuButtonWithTheCreamLoopPlayingLeavesInSilence) {
    Setting_Playarea* panel = globals::Setting_Playarea;
    ASSERT_NE(panel, nullptr);
    game.tap(centre(panel->toggle_button));
    game.step_seconds(1.3);
    game.tap(centre(panel->button_menus[1]->children().front().get()));
    // The child goes on creaming while the panel takes her back.
    player->press(spa->cream_slot);
    for (int i = 0; i < kFps && game.screen<level_screen>() == nullptr; ++i) {
        player->move_over(spa->face_mask, {0, 0});
        ASSERT_TRUE(game.screen<level_screen>() != nullptr || loop_playing());
    }
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_FALSE(loop_playing());
}

TEST(SpaChildPlay, AChildPlaysTheWholeSpaToTheEnd) {
    GameHarness game;
    auto* spa = game.enter<Spa>();
    ASSERT_NE(spa, nullptr);
    ChildSpaPlayer child(game, *spa);
    for (int step = 1; step <= Spa::kSteps; ++step) {
        ASSERT_EQ(spa->tool_needto_use, step);
        child.play_step();
        ASSERT_EQ(spa->tool_needto_use, step + 1) << "the child is stuck at step " << step;
    }
    game.step_seconds(2.0);
    ASSERT_NE(globals::Setting_Playarea, nullptr);
    EXPECT_TRUE(globals::Setting_Playarea->panel_open);
    for (const auto* drop : spa->water_drops) {
        EXPECT_EQ(drop->scale_x(), 0.0f);
    }
}

}  // namespace

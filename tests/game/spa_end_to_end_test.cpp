/*
 * Plays the spa from entry to end through SpaPlayer, checking before each step that
 * tool_needto_use has advanced by exactly one, up to 18 after the last.
 */
#include <gtest/gtest.h>

#include "game/activities/spa/spa_screen_playarea.h"
#include "game_harness.h"
#include "spa_play.h"

namespace {

TEST(SpaEndToEnd, AllSeventeenSteps) {
    GameHarness game;
    auto* spa = game.enter<spa_screen_playarea>();
    ASSERT_NE(spa, nullptr);
    SpaPlayer player(game, *spa);
    for (int step = 1; step <= 17; ++step) {
        ASSERT_EQ(spa->tool_needto_use, step);
        player.play_step();
    }
    EXPECT_EQ(spa->tool_needto_use, 18);
}

}  // namespace

/*
 * Plays one spa screen from its first step to past its last, with SpaPlayer making the touches and
 * GameHarness advancing time and recording sounds. A table drives the run: each row names a step
 * and the sounds it must make, checked against the recording. The rows build on one another, since
 * the screen carries its step counter, strip position and cheer effects from row to row; the
 * totals are checked at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"
#include "game_harness.h"
#include "spa_play.h"

namespace {

// What a player hears while taking one step, in order (other sounds may come between).
struct StepSounds {
    int step;
    std::vector<std::string> in_order;
};

// Rows stand in playing order: the test asserts that tool_needto_use equals the row's step before
// playing it, so a misplaced row stops the run. A sound listed twice must be heard twice.
const std::vector<StepSounds> kSounds{
    {1, {"click.mp3", "Cream_playing.mp3", "ohwow.mp3", "Particle_sound.mp3", "ohwow.mp3"}},
    {2, {"click.mp3", "shower.mp3", "cool.mp3", "Particle_sound.mp3", "cool.mp3"}},
    {3, {"click.mp3", "towel_playing.mp3", "nice1.mp3", "Particle_sound.mp3", "nice1.mp3"}},
    {4, {"click.mp3", "Cream_playing.mp3", "ohwow.mp3", "Particle_sound.mp3"}},
    {5, {"click.mp3", "shower.mp3", "cool.mp3", "Particle_sound.mp3", "cool.mp3"}},
    {6, {"click.mp3", "towel_playing.mp3", "nice1.mp3", "Particle_sound.mp3", "nice1.mp3"}},
    {7, {"click.mp3"}},
    {8, {"click.mp3", "cool.mp3", "Particle_sound.mp3"}},
    {9, {"click.mp3", "shower.mp3", "cool.mp3", "Particle_sound.mp3", "cool.mp3"}},
    {10, {"click.mp3", "towel_playing.mp3", "nice1.mp3", "Particle_sound.mp3", "nice1.mp3"}},
    {11, {"click.mp3", "ohwow.mp3", "Particle_sound.mp3", "nice1.mp3"}},
    {12, {"click.mp3", "ohwow.mp3", "Particle_sound.mp3", "nice1.mp3"}},
    {13, {"click.mp3", "ohwow.mp3", "nice1.mp3"}},
    {14, {"click.mp3", "ohwow.mp3", "Particle_sound.mp3", "nice1.mp3"}},
    {15, {"click.mp3", "ohwow.mp3", "Particle_sound.mp3"}},
    {16, {"click.mp3", "steam_playing.mp3", "ohwow.mp3"}},
    {17, {"click.mp3", "towel_playing.mp3", "nice1.mp3", "Particle_sound.mp3", "nice1.mp3"}},
};

// The loops are the only sounds played with the loop flag.
const std::vector<std::string> kLoops{"Cream_playing.mp3", "shower.mp3", "towel_playing.mp3",
                                      "steam_playing.mp3"};

// The search resumes just past each match, so a repeated sound needs its own occurrence: expecting
// cool, Particle_sound, cool fails when only cool, Particle_sound was heard.
bool in_order(const std::vector<std::string>& heard, const std::vector<std::string>& expected) {
    auto at = heard.begin();
    for (const std::string& sound : expected) {
        at = std::find(at, heard.end(), sound);
        if (at == heard.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// Counts star effects still attached to the spa, finished or not, so a total taken after the run
// relies on them remaining its children.
int cheers_in(const spa_screen_playarea& spa) {
    int count = 0;
    for (const auto* effect : children_of<engine::ParticleEffect>(spa)) {
        count += effect->file() == "attrection_star.plist" ? 1 : 0;
    }
    return count;
}

TEST(SpaEndToEnd, AllSeventeenStepsByTouchesAndTimers) {
    GameHarness game;
    auto* spa = game.enter<spa_screen_playarea>();
    ASSERT_NE(spa, nullptr);
    SpaPlayer player(game, *spa);
    // The strip's page after each step: it slides on after steps 3, 6, 10, 13 and 15.
    int page = 0;
    for (const StepSounds& expected : kSounds) {
        ASSERT_EQ(spa->tool_needto_use, expected.step);
        game.sound().clear();
        player.play_step();
        ASSERT_EQ(spa->tool_needto_use, expected.step + 1);

        // Taken before the wait below, so sounds made during those 1.5 seconds are not compared;
        // the next pass clears them.
        const std::vector<std::string> heard = game.sound().effects();
        EXPECT_TRUE(in_order(heard, expected.in_order))
            << "step " << expected.step << " heard " << testing::PrintToString(heard);
        for (const auto& call : game.sound().calls()) {
            // Checked both ways: a loop started without the flag fails, and so does a one-shot
            // started with it. Calls that carry no file name are skipped.
            const bool is_loop = std::find(kLoops.begin(), kLoops.end(), call.file) != kLoops.end();
            if (!call.file.empty()) {
                EXPECT_EQ(call.loop, is_loop) << call.file << " in step " << expected.step;
            }
        }
        const int step = expected.step;
        page += (step == 3 || step == 6 || step == 10 || step == 13 || step == 15) ? 1 : 0;
        // Gives the strip time to come to rest, as its position is compared exactly: -768 after
        // step 3, -3840 after step 15.
        game.step_seconds(1.5);
        EXPECT_EQ(spa->tool_strip->position().x, -768.0f * static_cast<float>(page))
            << "after step " << step;
    }

    EXPECT_EQ(spa->tool_needto_use, spa_screen_playarea::kFinished);
    // One cheer for each row that lists Particle_sound.mp3: 17 steps less 7, 13 and 16.
    EXPECT_EQ(cheers_in(*spa), 14);
    // Automatic paging only: the arrows' page count and their adverts never moved.
    EXPECT_EQ(spa->panel_page, 0);
    EXPECT_EQ(game.host().count("showChartboost_FULLAD"), 0);
    // The settings panel opened by itself after the last towel.
    ASSERT_NE(globals::Setting_Playarea, nullptr);
    EXPECT_TRUE(globals::Setting_Playarea->panel_open);

    // From now on no tool comes up and touch ends only log.
    game.log().clear();
    game.sound().clear();
    player.press(spa->towel_slot_4);
    player.lift();
    EXPECT_EQ(spa->tool_using, spa_screen_playarea::kNoTool);
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_TRUE(game.log().contains("tool_needto_use =18"));
}

}  // namespace

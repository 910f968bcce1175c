// The spa's finale after the last step: the burst over the whole screen, the fanfare and the
// photo of her face, above the settings panel that opens as before, and gone again in some 2 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/album.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"
#include "game_harness.h"
#include "spa_play.h"
#include "support/particle_canvas.h"

namespace {

// Runs the spa with the album switched on, which the photo checks read. The player is built from
// the game and the screen, so it is declared last and destroyed first.
class SpaFinale : public testing::Test {
  protected:
    void finish_the_spa() {
        spa = game.enter<spa_screen_playarea>();
        ASSERT_NE(spa, nullptr);
        player = std::make_unique<SpaPlayer>(game, *spa);
        player->play_until(spa_screen_playarea::kSteps);
        // Drops the sounds of the first sixteen steps, so a cheer found later belongs to the last
        // one.
        game.sound().clear();
        player->play_step();
        ASSERT_EQ(spa->tool_needto_use, spa_screen_playarea::kFinished);
    }

    GameHarness game{GameOptions{.album = true}};
    spa_screen_playarea* spa = nullptr;
    std::unique_ptr<SpaPlayer> player;
};

TEST_F(SpaFinale, BurstsOverTheWholeScreenWithAFanfareAndTakesAPhotoOfHerFace) {
    finish_the_spa();
    const std::vector<std::string> heard = game.sound().effects();
    // If the cheer is missing, find gives end(), which lies past the fanfare, and the order check
    // below fails as well.
    const auto cheer = std::find(heard.begin(), heard.end(), "Particle_sound.mp3");
    const auto fanfare = std::find(heard.begin(), heard.end(), "fanfare.mp3");
    ASSERT_NE(fanfare, heard.end());
    EXPECT_LT(cheer, fanfare);

    ASSERT_NE(spa->finale_burst, nullptr);
    for (const auto& child : spa->children()) {
        // Hidden children may have any z-order; a shown one must be strictly below the burst, so a
        // tie fails.
        if (child.get() != spa->finale_burst && child->shown()) {
            EXPECT_LT(child->z_order(), spa->finale_burst->z_order()) << child->class_name();
        }
    }
    // The settings panel folded out as it always did.
    ASSERT_NE(globals::Setting_Playarea, nullptr);
    EXPECT_TRUE(globals::Setting_Playarea->panel_open);

    game.step_seconds(0.6);
    ParticleCanvas canvas;
    spa->finale_burst->visit(canvas, spa->node_to_world_transform());
    // The bounds start inside out, so the first quad replaces all four; with no quads they stay
    // that way and the checks below fail.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const engine::ParticleQuad& q : canvas.quads()) {
        left = std::min(left, q.position.x);
        right = std::max(right, q.position.x);
        bottom = std::min(bottom, q.position.y);
        top = std::max(top, q.position.y);
    }
    // The screen is 768 by 1024, so particles must come within 120 of both sides (648 = 768 - 120)
    // and reach below 250 and above 800.
    EXPECT_LT(left, 120);
    EXPECT_GT(right, 648);
    EXPECT_LT(bottom, 250);
    EXPECT_GT(top, 800);

    ASSERT_EQ(game.photos().shots.size(), 1u);
    const PhotoShots::Shot& shot = game.photos().shots[0];
    for (const char* layer : {"spa_character.png", "Lips.png", "Towel.png"}) {
        EXPECT_NE(std::find(shot.images.begin(), shot.images.end(), layer), shot.images.end())
            << layer;
    }
    // The photo shows her face with its layers, without the tools that are on the screen during
    // play.
    for (const char* tool : {"Penal.png", "Stemer.png", "Towel Use.png"}) {
        EXPECT_EQ(std::find(shot.images.begin(), shot.images.end(), tool), shot.images.end())
            << tool;
    }
    // Tests one corner of the lips' box in world coordinates, enough to show that the frame is
    // placed over her face.
    EXPECT_TRUE(shot.frame.contains_point(spa->lips_layer->world_bounding_box().origin));
    EXPECT_EQ(game.engine().album()->photos(), std::vector<std::string>{"photo-0001.png"});
}

TEST_F(SpaFinale, EndsWithinTwoAndAHalfSecondsAndLetsTouchesReachThePanel) {
    finish_the_spa();
    game.step_seconds(2.5);
    EXPECT_TRUE(spa->finale_burst->finished());
    // Walks the whole tree, since the photo may hang at any depth; nodes without an image are
    // passed over.
    for_each_in_drawing_order(*spa, [](engine::Node& node) {
        EXPECT_FALSE(node.image() != nullptr && node.image()->photo && node.shown());
    });
    Setting_Playarea* panel = globals::Setting_Playarea;
    ASSERT_NE(panel, nullptr);
    // The panel has to be open before the tap, because the button toggles it: only then does a
    // closed panel afterwards prove that the touch got through.
    ASSERT_TRUE(panel->panel_open);
    game.tap_node(panel->toggle_button);
    game.step_seconds(1);
    EXPECT_FALSE(panel->panel_open);
}

}  // namespace

// The game's particle effects with their real definitions and textures: each file loads, draws
// its own texture near its emitter and ends; the tool effects run while their tool is in hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/level_screen.h"
#include "game_harness.h"
#include "spa_fixture.h"
#include "support/param_name.h"
#include "support/particle_canvas.h"

namespace {

// What the effect draws this frame, in design points.
ParticleCanvas drawn(const engine::ParticleEffect* effect) {
    ParticleCanvas canvas;
    // The parent's transform places the quads, so the effect must have been added to a node before
    // it is passed here.
    effect->visit(canvas, effect->parent()->node_to_world_transform());
    return canvas;
}

std::vector<engine::ParticleQuad> quads_of(const engine::ParticleEffect* effect) {
    return drawn(effect).quads();
}

engine::Vec2 mean_position(const std::vector<engine::ParticleQuad>& quads) {
    engine::Vec2 sum;
    for (const engine::ParticleQuad& q : quads) {
        sum += q.position;
    }
    // An empty list gives back the starting sum, which avoids dividing by zero. Callers that need
    // a real mean check the number of quads first.
    return quads.empty() ? sum : sum * (1.0f / static_cast<float>(quads.size()));
}

struct NamedEffect {
    const char* file;
    const char* texture;
    float reach;  // no particle is drawn farther than this from the emitter, in points
};

class GameEffects : public testing::TestWithParam<NamedEffect> {
  protected:
    GameHarness game;
};

TEST_P(GameEffects, LoadsDrawsItsTextureNearItsEmitterAndEnds) {
    const NamedEffect& named = GetParam();
    engine::Node* screen = game.running_screen();
    ASSERT_NE(screen, nullptr);
    // Cleared just before the effect is created, so a warning found below comes from loading this
    // file.
    game.log().clear();
    engine::ParticleEffect* effect =
        screen->add_child(engine::ParticleEffect::create(named.file), 10000);
    // The middle of the 768 by 1024 screen. The distances below are measured from this point.
    const engine::Vec2 at{384, 512};
    effect->set_position(at);
    EXPECT_TRUE(game.log().warnings().empty()) << game.log().warnings().front();
    EXPECT_EQ(effect->definition().texture_file, named.texture);

    std::size_t most = 0;
    float farthest = 0;
    // One batch with no texture or another name turns this false for good. It also stays true if
    // nothing is drawn, so it proves something only together with the check on `most`.
    bool textured = true;
    // The effect emits for 60 frames, is stopped, and has up to 240 more to let its last particles
    // die. An effect that ends by itself leaves the loop early, and one that never ends is caught
    // by the finished() check below.
    for (int frame = 0; frame < 60 * 5 && !effect->finished(); ++frame) {
        if (frame == 60) {
            effect->stop();  // the tool is lifted
        }
        game.step_frames(1);
        const ParticleCanvas canvas = drawn(effect);
        for (const ParticleCanvas::Batch& batch : canvas.batches) {
            textured = textured && batch.texture != nullptr && batch.texture->name == named.texture;
        }
        const std::vector<engine::ParticleQuad> quads = canvas.quads();
        most = std::max(most, quads.size());
        for (const engine::ParticleQuad& q : quads) {
            farthest = std::max(farthest, std::hypot(q.position.x - at.x, q.position.y - at.y));
        }
    }
    EXPECT_GE(most, 8u);
    EXPECT_TRUE(textured);
    EXPECT_LE(farthest, named.reach);
    // The lower bound catches particles that are drawn but stay heaped on the emitter.
    EXPECT_GT(farthest, 10.0f);
    EXPECT_TRUE(effect->finished());
    EXPECT_TRUE(quads_of(effect).empty());
    // Once finished, the effect must also have given up its particle buffer, not merely draw
    // nothing.
    EXPECT_EQ(effect->buffer_capacity(), 0u);
}

// A colour a child calls sparkly: light (its strongest channel near full) and either clearly
// coloured or nearly white. Brown, olive and grey all fail: dark, or dull and not white.
bool sparkly(float r, float g, float b) {
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    // Black has no strongest channel to divide by, so it counts as saturation 0. As examples, (1,
    // 0.6, 0.6) has saturation 0.4 and passes, while (0.9, 0.7, 0.7) has about 0.22, is not near
    // white either, and fails.
    const float saturation = high > 0 ? (high - low) / high : 0;
    return high >= 0.85f && (saturation >= 0.35f || low >= 0.9f);
}

// Every colour a particle of the definition can show over its life: each palette entry, or
// each corner of the start and finish ranges and the blends on the way between them.
TEST_P(GameEffects, EveryColourOnTheWayIsLightAndClear) {
    game.log().clear();
    const auto effect = engine::ParticleEffect::create(GetParam().file);
    ASSERT_TRUE(game.log().warnings().empty());
    const engine::ParticleDefinition& d = effect->definition();
    const auto corners = [](engine::Color4B base, engine::Color4B spread) {
        std::vector<std::array<float, 3>> out;
        // The three bits of k pick the low or high end of red, green and blue. For k = 5, binary
        // 101, red and blue take base plus spread and green takes base minus spread.
        for (int k = 0; k < 8; ++k) {
            const auto at = [&](std::uint8_t b, std::uint8_t v, int bit) {
                const float sign = (k >> bit & 1) ? 1.0f : -1.0f;
                // A spread can pass the ends of a channel: base 250 with spread 20 reaches 270,
                // which is held at 1, while its low end is 230 / 255, about 0.9.
                return std::clamp((b + sign * v) / 255.0f, 0.0f, 1.0f);
            };
            out.push_back(
                {at(base.r, spread.r, 0), at(base.g, spread.g, 1), at(base.b, spread.b, 2)});
        }
        return out;
    };
    std::vector<std::array<float, 3>> seen;
    // A palette replaces the ranges here: when there is one, the start and finish colours are not
    // looked at.
    if (!d.palette.empty()) {
        for (const engine::Color4B& c : d.palette) {
            seen.push_back({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f});
        }
    } else {
        // Eight start corners, eight finish corners and five moments give 320 colours. The moments
        // between matter because two clear colours can blend into a dull one: halfway from red to
        // green is (0.5, 0.5, 0), too dark to pass.
        for (const auto& from : corners(d.start_color, d.start_color_variance)) {
            for (const auto& to : corners(d.finish_color, d.finish_color_variance)) {
                for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                    seen.push_back({from[0] + (to[0] - from[0]) * t,
                                    from[1] + (to[1] - from[1]) * t,
                                    from[2] + (to[2] - from[2]) * t});
                }
            }
        }
    }
    for (const auto& c : seen) {
        EXPECT_TRUE(sparkly(c[0], c[1], c[2])) << c[0] << " " << c[1] << " " << c[2];
    }
}

// The reach is set for each effect, from 60 points for the eyebrow puff to 640 for the confetti.
// The file names hold dots and even a space, which GoogleTest does not allow in a test name, so
// param_name builds the names.
INSTANTIATE_TEST_SUITE_P(
    Files, GameEffects,
    testing::Values(NamedEffect{"like.plist", "particle_heart.png", 420},
                    NamedEffect{"ToolCompleteParticle.plist", "particle_star.png", 420},
                    NamedEffect{"dress.plist", "particle_confetti.png", 640},
                    NamedEffect{"attrection_star.plist", "particle_star.png", 620},
                    NamedEffect{"eyebrow.plist", "particle_puff.png", 60},
                    NamedEffect{"shower_particle.plist", "particle_drop.png", 300},
                    NamedEffect{"steam.plist", "particle_puff.png", 260},
                    NamedEffect{"multicolor_shine_star copy.plist", "particle_sparkle.png", 120},
                    NamedEffect{"ExplodingRing.plist", "particle_sparkle.png", 240},
                    NamedEffect{"Complete_Star_Blue_Particle.plist", "particle_star.png", 360}),
    [](const auto& info) { return param_name(info.index, info.param.file); });

TEST(GameEffectsRing, SpreadsOutwardAtOnce) {
    GameHarness game;
    engine::ParticleEffect* ring = game.running_screen()->add_child(
        engine::ParticleEffect::create("ExplodingRing.plist"), 10000);
    const engine::Vec2 at{300, 400};
    ring->set_position(at);
    game.step_frames(1);
    // The whole ring must be born in the first frame. Particles added later would trail behind and
    // fill the ring in.
    EXPECT_EQ(ring->particle_count(), static_cast<std::size_t>(ring->definition().max_particles));
    game.step_seconds(0.3);
    const std::vector<engine::ParticleQuad> quads = quads_of(ring);
    ASSERT_FALSE(quads.empty());
    float nearest = 1e9f;
    float farthest = 0;
    for (const engine::ParticleQuad& q : quads) {
        const float r = std::hypot(q.position.x - at.x, q.position.y - at.y);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_GT(nearest, 60.0f);
    // The band must be thinner than a tenth of its inner radius: with the nearest particle at 100
    // points, the farthest must be under 110.
    EXPECT_LT(farthest - nearest, nearest * 0.1f);
}

class SpaToolEffects : public spa_test::SpaSteps {
  protected:
    // Small rubs round `finger`, one move a frame.
    void rub(engine::Vec2 finger, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The x offset runs through -1, 0 and 1, so the finger moves on each pass yet stays
            // within a point of `finger`.
            player->move(finger + engine::Vec2{static_cast<float>(i % 3) - 1, 0});
        }
    }
};

TEST_F(SpaToolEffects, TheToolEffectsWaitUnseenUntilTheirToolIsMoved) {
    game.step_frames(30);
    for (const engine::ParticleEffect* effect :
         {spa->spray_1, spa->spray_2, spa->spray_3, spa->steam_effect, spa->lotion_sparkle}) {
        EXPECT_FALSE(effect->emitting()) << effect->file();
        EXPECT_EQ(effect->particle_count(), 0u) << effect->file();
    }
}

TEST_F(SpaToolEffects, TheShowerSpraysDropsUnderItsHeadWhileHeldAndStopsWhenLifted) {
    reach(2);
    player->press(player->slot(2));
    const engine::Vec2 over_face{440, 720};
    rub(over_face, 40);
    // A copy of the position after the rubs. It stays the fixed mark for the drops when the shower
    // is swept aside below.
    const engine::Vec2 shower = spa->shower_1->position();
    const std::vector<engine::ParticleQuad> held = quads_of(spa->spray_1);
    ASSERT_GE(held.size(), 20u);
    for (const engine::ParticleQuad& q : held) {
        // y grows upwards, so drops under the head have a smaller y. The sideways bounds are
        // uneven because the spray leans to the left of the shower's position.
        EXPECT_LT(q.position.y, shower.y + 60);
        EXPECT_GT(q.position.x, shower.x - 130);
        EXPECT_LT(q.position.x, shower.x + 40);
    }
    EXPECT_LT(mean_position(held).y, shower.y - 20);

    // A quick sweep aside: the drops already falling stay where they were.
    player->move(over_face + engine::Vec2{200, 0});
    const std::vector<engine::ParticleQuad> swept = quads_of(spa->spray_1);
    // The held drops lay between 130 left and 40 right of the old position. Had they moved along
    // with the 200 point sweep, they would now be 70 to 240 to its right, so a drop still left of
    // +40 was not carried along.
    const auto left_behind =
        std::count_if(swept.begin(), swept.end(),
                      [&](const engine::ParticleQuad& q) { return q.position.x < shower.x + 40; });
    EXPECT_GE(left_behind, 15);

    player->lift();
    // Lifting ends the emission at once, but the drops in the air live on for a while. That is why
    // finished() is asked only after 1.5 seconds.
    EXPECT_FALSE(spa->spray_1->emitting());
    game.step_seconds(1.5);
    EXPECT_TRUE(spa->spray_1->finished());
    EXPECT_TRUE(quads_of(spa->spray_1).empty());
}

TEST_F(SpaToolEffects, TheSteamRisesFromTheSteamerWhileItMovesAndIsGoneASecondAfter) {
    reach(16);
    player->press(player->slot(16));
    const engine::Vec2 over_face{560, 640};
    rub(over_face, 60);
    const engine::Vec2 steamer = spa->steamer->position();
    const std::vector<engine::ParticleQuad> steam = quads_of(spa->steam_effect);
    ASSERT_GE(steam.size(), 20u);
    // Steam goes the other way from the shower's drops: its mean must lie above the steamer.
    EXPECT_GT(mean_position(steam).y, steamer.y + 30);
    for (const engine::ParticleQuad& q : steam) {
        EXPECT_LT(std::hypot(q.position.x - steamer.x, q.position.y - steamer.y), 260);
    }
    player->lift();
    EXPECT_FALSE(spa->steam_effect->emitting());
    // Put down: none of it stays over her face into the next step.
    game.step_seconds(1.0);
    EXPECT_TRUE(quads_of(spa->steam_effect).empty());
    EXPECT_TRUE(spa->steam_effect->finished());
}

TEST_F(SpaToolEffects, TheCheerOfADoneStepBurstsOverEverythingAtItsPoint) {
    reach(2);
    player->play_step();
    const engine::ParticleEffect* cheer = spa->completion_effect;
    ASSERT_NE(cheer, nullptr);
    EXPECT_EQ(cheer->file(), "attrection_star.plist");
    EXPECT_GT(quads_of(cheer).size(), 10u);
    // Drawn after the face and the held tools: nothing on the screen sits higher.
    for (const auto& child : spa->children()) {
        // Only shown sprites whose box covers the cheer's point could hide it, so the others are
        // skipped. An equal z order passes.
        if (child.get() != cheer && child->kind() == "sprite" && child->shown() &&
            child->world_bounding_box().contains_point(cheer->position())) {
            EXPECT_LE(child->z_order(), cheer->z_order()) << child->class_name();
        }
    }
}

}  // namespace

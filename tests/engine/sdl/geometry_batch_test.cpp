// Quads kept within coordinates SDL can rasterise.
#include "geometry_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

using engine::sdl::GeometryBatch;

// An axis-aligned quad from (x0, y0) to (x1, y1), texture (0, 0) at (x0, y0).
std::array<SDL_Vertex, 4> quad(float x0, float y0, float x1, float y1) {
    const SDL_Color white{255, 255, 255, 255};
    return {{{{x0, y0}, white, {0, 0}},
             {{x1, y0}, white, {1, 0}},
             {{x1, y1}, white, {1, 1}},
             {{x0, y1}, white, {0, 1}}}};
}

// One quad and how many indices it should leave in the batch: 6 for a quad kept whole as two
// triangles, 0 for one that is dropped.
struct BatchCase {
    const char* name;
    std::array<SDL_Vertex, 4> corners;
    std::size_t indices;
};

class GeometryBatchTest : public ::testing::TestWithParam<BatchCase> {};

// NaN compares false with every number, so a plain test for being past an edge would not catch it;
// the NotANumber case needs the quad dropped all the same.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The ranges are chosen against an output of 768 by 1024. Each quad named after a side lies wholly
// past that edge, such as x from 769 or y from 1025, while Overlapping straddles the corner at (0,
// 0) and must still come out as a single quad of 6 indices.
INSTANTIATE_TEST_SUITE_P(Quads, GeometryBatchTest,
                         ::testing::Values(BatchCase{"Inside", quad(10, 10, 100, 100), 6},
                                           BatchCase{"Overlapping", quad(-50, -50, 50, 50), 6},
                                           BatchCase{"LeftOfOutput", quad(-200, 10, -1, 100), 0},
                                           BatchCase{"RightOfOutput", quad(769, 10, 5000, 100), 0},
                                           BatchCase{"AboveOutput", quad(10, -1e9f, 100, -1), 0},
                                           BatchCase{"BelowOutput", quad(10, 1025, 100, 1e9f), 0},
                                           BatchCase{"NotANumber", quad(10, 10, kNaN, 100), 0},
                                           BatchCase{"Infinite", quad(-kInf, 10, 100, 100), 0}),
                         [](const auto& info) { return info.param.name; });

TEST_P(GeometryBatchTest, KeepsOrDropsTheQuad) {
    GeometryBatch batch;
    batch.set_output(768, 1024);
    batch.add_quad(GetParam().corners);
    EXPECT_EQ(batch.indices().size(), GetParam().indices);
}

TEST(GeometryBatch, ClipsAHugeQuadToTheGuardBandKeepingItsTextureMapping) {
    GeometryBatch batch;
    batch.set_output(768, 1024);
    // Texture u runs 0..1 over x −1e8..1e8, v over y −1e8..1e8.
    batch.add_quad(quad(-1e8f, -1e8f, 1e8f, 1e8f));
    // Clipping may leave more than two triangles, so only a minimum is fixed. The assertion also
    // keeps the loop below from passing on an empty batch.
    ASSERT_GE(batch.indices().size(), 6u);
    for (const SDL_Vertex& v : batch.vertices()) {
        // The guard band reaches one output size past each edge: x from -768 to 1536 and y from
        // -1024 to 2048.
        EXPECT_GE(v.position.x, -768.0f);
        EXPECT_LE(v.position.x, 2 * 768.0f);
        EXPECT_GE(v.position.y, -1024.0f);
        EXPECT_LE(v.position.y, 2 * 1024.0f);
        // A cut corner must take the texture coordinate of the place where it was cut. At x = -768
        // that is u = 0.49999616, which is 3.84e-6 short of the middle, so a tolerance of 1e-6
        // still tells it from a flat 0.5.
        EXPECT_NEAR(v.tex_coord.x, (v.position.x + 1e8) / 2e8, 1e-6);
        EXPECT_NEAR(v.tex_coord.y, (v.position.y + 1e8) / 2e8, 1e-6);
    }
}

class HugeSpriteTest : public SdlSceneTest {};

TEST_F(HugeSpriteTest, AHugelyScaledSpriteStillDrawsItsMiddle) {
    auto* sprite = scene_->add_child(engine::Sprite::create("red.png"));
    sprite->set_position(384, 512);
    sprite->set_scale(1e6f);
    // The turn makes the sprite's edges slanted, so it reaches the batch as something other than
    // an upright rectangle.
    sprite->set_rotation(30);
    render();
    EXPECT_TRUE(near_color(at(384, 512), {255, 0, 0, 255}));
    EXPECT_TRUE(near_color(at(10, 10), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace quillora_test

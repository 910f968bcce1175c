// Quads kept within coordinates SDL can rasterise.
#include "geometry_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

using engine::sdl::GeometryBatch;

// An axis-aligned quad from (x0, y0) to (x1, y1), texture (0, 0) at (x0, y0).
std::array<SDL_Vertex, 4> quad(float x0, float y0, float x1, float y1) {
    const SDL_Color white{255, 255, 255, 255};
    // Corners run round the outline, so triangles 0-1-2 and 0-2-3 cover the quad. Here y grows
    // downwards, which makes (x0, y0) the top left.
    return {{{{x0, y0}, white, {0, 0}},
             {{x1, y0}, white, {1, 0}},
             {{x1, y1}, white, {1, 1}},
             {{x0, y1}, white, {0, 1}}}};
}

struct BatchCase {
    const char* name;
    std::array<SDL_Vertex, 4> corners;
    // Expected length of the index list: 6 for a quad kept as two triangles, 0 for one dropped
    // whole.
    std::size_t indices;
};

class GeometryBatchTest : public ::testing::TestWithParam<BatchCase> {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The output is 768 × 1024. The dropped quads miss it by as little as one pixel, with a far edge
// at up to 1e9. The infinite one would overlap the output, and in the NaN one a single bad x is
// enough: such coordinates drop the whole quad rather than being clipped.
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
    // The output size comes first, since add_quad() decides what to keep or clip by it.
    batch.set_output(768, 1024);
    batch.add_quad(GetParam().corners);
    EXPECT_EQ(batch.indices().size(), GetParam().indices);
}

TEST(GeometryBatch, ClipsAHugeQuadToTheGuardBandKeepingItsTextureMapping) {
    GeometryBatch batch;
    batch.set_output(768, 1024);
    // Texture u runs 0..1 over x −1e8..1e8, v over y −1e8..1e8.
    batch.add_quad(quad(-1e8f, -1e8f, 1e8f, 1e8f));
    // Clipping may leave a polygon with more than four corners, so more than two triangles are
    // allowed.
    ASSERT_GE(batch.indices().size(), 6u);
    // The guard band reaches one output size past each side: x from −768 to 1536 and y from −1024
    // to 2048.
    for (const SDL_Vertex& v : batch.vertices()) {
        EXPECT_GE(v.position.x, -768.0f);
        EXPECT_LE(v.position.x, 2 * 768.0f);
        EXPECT_GE(v.position.y, -1024.0f);
        EXPECT_LE(v.position.y, 2 * 1024.0f);
        // Inside the band u only runs from 0.49999616 to 0.50000768, a span of about 1.2e-5. A
        // tolerance of 1e-6 is fine enough to notice texture coordinates that were not recomputed
        // for the clipped corners.
        EXPECT_NEAR(v.tex_coord.x, (v.position.x + 1e8) / 2e8, 1e-6);
        EXPECT_NEAR(v.tex_coord.y, (v.position.y + 1e8) / 2e8, 1e-6);
    }
}

// A parallelogram through `a`, `b` and `d` (the fourth corner follows), with the texture's
// corners (0, 0), (1, 0), (1, 1), (0, 1) at a, b, b + d − a, d: the canvas's order.
std::array<SDL_Vertex, 4> parallelogram(SDL_FPoint a, SDL_FPoint b, SDL_FPoint d) {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_FPoint c{b.x + d.x - a.x, b.y + d.y - a.y};
    return {{{a, white, {0, 0}}, {b, white, {1, 0}}, {c, white, {1, 1}}, {d, white, {0, 1}}}};
}

// A square of `side` pixels about (384, 512), turned by `degrees`.
std::array<SDL_Vertex, 4> turned_square(double side, double degrees) {
    // The angle turns clockwise on screen because y grows downwards: at 0 the first corner is the
    // top left, at 90 the top right. The sums stay in double until each point is cast, which
    // matters for sides of 1e7.
    const double r = degrees * std::numbers::pi / 180;
    const double ux = std::cos(r) * side / 2;
    const double uy = std::sin(r) * side / 2;
    const auto p = [](double x, double y) {
        return SDL_FPoint{static_cast<float>(384 + x), static_cast<float>(512 + y)};
    };
    return parallelogram(p(-ux + uy, -uy - ux), p(ux + uy, uy - ux), p(-ux - uy, -uy + ux));
}

// A quad whose picture may be too tall for one pair of triangles. Each case says whether the batch
// should pass it on as a plain rectangle or cut it into smaller triangles.
struct LimitCase {
    const char* name;
    std::array<SDL_Vertex, 4> corners;
    // Height of the picture in pixels; a texture coordinate v times this is a row of the picture.
    int rows;
    // Handed over as one upright rectangle in the canvas's corner order, which SDL copies.
    bool copied;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

// Whether the batch holds one quad, top-left, top-right, bottom-right, bottom-left.
bool one_upright_rectangle(const GeometryBatch& batch) {
    const auto& v = batch.vertices();
    // The indices must match exactly, so a rectangle that was cut up or split along the other
    // diagonal does not count.
    if (batch.indices() != std::vector<int>{0, 1, 2, 0, 2, 3} || v.size() != 4) {
        return false;
    }
    // Exact float equality is meant: a slightly slanted edge is not upright. The strict
    // comparisons also require the first corner to be the top left, so a mirrored quad passes only
    // once its corners have been put in order and its texture coordinates moved with them.
    return v[0].position.y == v[1].position.y && v[3].position.y == v[2].position.y &&
           v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
           v[0].position.x < v[1].position.x && v[0].position.y < v[3].position.y;
}

class LimitedTrianglesTest : public ::testing::TestWithParam<LimitCase> {};

// QuarterTurn has upright edges too, yet is not copied: its u axis runs down the screen, and
// reordering the corners cannot turn that into a rectangle with u running across.
INSTANTIATE_TEST_SUITE_P(
    BigPictures, LimitedTrianglesTest,
    ::testing::Values(
        // A 4000-pixel picture drawn at its size: upright, but clipped at the guard band.
        LimitCase{"UprightBeyondTheGuardBand", quad(-1616, -1488, 2384, 2512), 4000, true},
        // The whole output, mirrored (its first corner is the top right), or upside down.
        LimitCase{"Mirrored", parallelogram({768, 0}, {0, 0}, {768, 1024}), 1024, true},
        LimitCase{"UpsideDown", parallelogram({0, 1024}, {768, 1024}, {0, 0}), 1024, true},
        LimitCase{"MirroredAndHuge", parallelogram({1e7, -1e7}, {-1e7, -1e7}, {1e7, 1e7}), 8192,
                  true},
        LimitCase{"QuarterTurn", parallelogram({768, 0}, {768, 1024}, {0, 0}), 1024, false},
        LimitCase{"Turned", turned_square(900, 30), 2048, false},
        LimitCase{"TurnedAndHuge", turned_square(1e7, 30), 8192, false},
        LimitCase{"Sheared", parallelogram({-300, 100}, {700, 0}, {200, 1000}), 8192, false}),
    [](const auto& info) { return info.param.name; });

// Checks the batch in three passes: corners stay in the guard band, each triangle stays under the
// rasteriser's limit, and sample points show neither gaps, overlaps nor shifted texture. The
// samples compare against the original quad, so the test does not depend on how it was cut.
TEST_P(LimitedTrianglesTest, EveryTriangleIsDrawableAndTheOutputIsCoveredOnce) {
    const LimitCase& c = GetParam();
    GeometryBatch batch;
    batch.set_output(768, 1024);
    batch.add_quad(c.corners, c.rows);
    const auto& v = batch.vertices();
    const auto& index = batch.indices();
    ASSERT_FALSE(index.empty());
    ASSERT_EQ(index.size() % 3, 0u);
    // Twice the signed area of triangle o, a, b; the sign gives the winding. Products are taken in
    // double because coordinates may be as large as 1e7.
    const auto cross = [](SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
        return static_cast<double>(a.x - o.x) * (b.y - o.y) -
               static_cast<double>(a.y - o.y) * (b.x - o.x);
    };
    const bool copied = one_upright_rectangle(batch);
    EXPECT_EQ(copied, c.copied);
    for (const SDL_Vertex& corner : v) {
        EXPECT_GE(corner.position.x, -768.0f);
        EXPECT_LE(corner.position.x, 2 * 768.0f);
        EXPECT_GE(corner.position.y, -1024.0f);
        EXPECT_LE(corner.position.y, 2 * 1024.0f);
    }
    // A rectangle that SDL copies never reaches the triangle rasteriser, so the limit is not
    // applied to it.
    for (std::size_t i = 0; !copied && i < index.size(); i += 3) {
        const SDL_Vertex& a = v[index[i]];
        const SDL_Vertex& b = v[index[i + 1]];
        const SDL_Vertex& d = v[index[i + 2]];
        // The lowest picture row the triangle touches: with 2048 rows, a greatest v of 0.5 gives
        // row 1024. Triangles further down a tall picture therefore have to be smaller.
        const double row = std::max({a.tex_coord.y, b.tex_coord.y, d.tex_coord.y}) * c.rows;
        EXPECT_LT(std::abs(cross(a.position, b.position, d.position)) * row,
                  GeometryBatch::kMaxAreaTimesRow);
    }
    // Where the quad is, in (s, t): the texture coordinate each point should get.
    const SDL_FPoint o = c.corners[0].position;
    const SDL_FPoint e1{c.corners[1].position.x - o.x, c.corners[1].position.y - o.y};
    const SDL_FPoint e2{c.corners[3].position.x - o.x, c.corners[3].position.y - o.y};
    // Solves p = o + s·e1 + t·e2 for s and t. For the mirrored case, o = (768, 0), e1 = (−768, 0)
    // and e2 = (0, 1024), so the determinant is negative, but the signs cancel: the point (192,
    // 512) gives s = 0.75 and t = 0.5.
    const double det = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
    int inside = 0;
    for (double y = 0.31; y < 1024; y += 7.3) {
        for (double x = 0.47; x < 768; x += 7.3) {
            const double s = ((x - o.x) * e2.y - (y - o.y) * e2.x) / det;
            const double t = (e1.x * (y - o.y) - e1.y * (x - o.x)) / det;
            // Skips points off the quad or within a thousandth of its edge, where rounding could
            // put them on either side.
            if (s < 1e-3 || s > 1 - 1e-3 || t < 1e-3 || t > 1 - 1e-3) {
                continue;
            }
            ++inside;
            const SDL_FPoint p{static_cast<float>(x), static_cast<float>(y)};
            int covering = 0;
            int strictly = 0;
            for (std::size_t i = 0; i < index.size(); i += 3) {
                const SDL_Vertex& a = v[index[i]];
                const SDL_Vertex& b = v[index[i + 1]];
                const SDL_Vertex& d = v[index[i + 2]];
                // Kept signed, so that the weights below come out positive inside the triangle for
                // either winding.
                const double area = cross(a.position, b.position, d.position);
                const double wa = cross(b.position, d.position, p) / area;
                const double wb = cross(d.position, a.position, p) / area;
                const double wd = 1 - wa - wb;
                // The small negative allowance lets a point on a shared edge count for both
                // triangles; without it, rounding could leave such a point in neither and report a
                // false gap.
                if (std::min({wa, wb, wd}) < -1e-6) {
                    continue;
                }
                ++covering;
                strictly += std::min({wa, wb, wd}) > 1e-6 ? 1 : 0;
                // Blending the corners' texture coordinates by the weights must give back s and t,
                // so cutting or reordering may not shift the picture.
                EXPECT_NEAR(wa * a.tex_coord.x + wb * b.tex_coord.x + wd * d.tex_coord.x, s, 1e-3);
                EXPECT_NEAR(wa * a.tex_coord.y + wb * b.tex_coord.y + wd * d.tex_coord.y, t, 1e-3);
            }
            // A point on a shared edge lies on both triangles, never inside two.
            ASSERT_GE(covering, 1) << "a gap at " << x << ", " << y;
            ASSERT_LE(strictly, 1) << "an overlap at " << x << ", " << y;
        }
    }
    // Guards against a pass in which nearly every sample was skipped and nothing was compared.
    EXPECT_GT(inside, 100);
}

// The quad is larger than the output but within the guard band, so nothing needs clipping, and
// even 8192 rows must not cause a cut. Values are compared exactly because they should be passed
// through, not recomputed.
TEST(GeometryBatch, KeepsAnUprightQuadAsItIsWhateverItsTexture) {
    GeometryBatch batch;
    batch.set_output(768, 1024);
    const auto corners = quad(-700, -1000, 1500, 2000);
    batch.add_quad(corners, 8192);
    // Also establishes that there are four vertices before the loop indexes them.
    ASSERT_TRUE(one_upright_rectangle(batch));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batch.vertices()[i].position.x, corners[i].position.x);
        EXPECT_EQ(batch.vertices()[i].position.y, corners[i].position.y);
        EXPECT_EQ(batch.vertices()[i].tex_coord.x, corners[i].tex_coord.x);
        EXPECT_EQ(batch.vertices()[i].tex_coord.y, corners[i].tex_coord.y);
    }
}

class HugeSpriteTest : public SdlSceneTest {};

// The 200 × 100 picture becomes 2e8 by 1e8, while the output's corners are only 640 from the
// centre, so red must cover every point at any angle. The second point, near a corner, shows that
// clipping kept more than the middle.
TEST_F(HugeSpriteTest, AHugelyScaledSpriteStillDrawsItsMiddle) {
    auto* sprite = scene_->add_child(engine::Sprite::create("red.png"));
    sprite->set_position(384, 512);
    sprite->set_scale(1e6f);
    sprite->set_rotation(30);
    render();
    EXPECT_TRUE(near_color(at(384, 512), {255, 0, 0, 255}));
    EXPECT_TRUE(near_color(at(10, 10), {255, 0, 0, 255}));
}

// Pictures this wide: small to decode, yet as tall as the pictures that strain SDL's rasteriser.
constexpr int kPictureWidth = 64;

constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kYellow{255, 255, 0, 255};

// A picture painted in four coloured quarters and the transform that spreads it over the whole
// output. The colours seen in each quarter of the screen show whether mirroring and turning kept
// the texture the right way round.
struct BigPicture {
    const char* name;
    int height;  // of the picture, kPictureWidth pixels wide
    // Chosen with the height so that the output is covered: {12, 1} makes 64 × 4000 into 768 ×
    // 4000, and {17, 0.137} makes 64 × 8192 into about 1088 × 1122, which still covers it after a
    // quarter turn.
    engine::Vec2 scale;
    float rotation;
    // The colours seen at the output's top-left, top-right, bottom-left, bottom-right quarters.
    std::array<engine::Color4B, 4> quarters;
};

void PrintTo(const BigPicture& c, std::ostream* os) {
    *os << c.name;
}

// Runs the whole path from image file to pixels, so texture loading and the renderer are exercised
// along with the batch.
class BigPictureTest : public SdlSceneTest, public ::testing::WithParamInterface<BigPicture> {};

// Each covers the whole output, drawn about its centre; each crashed the software renderer.
INSTANTIATE_TEST_SUITE_P(
    DrawnWhole, BigPictureTest,
    ::testing::Values(
        BigPicture{"TallerThanTheGuardBand", 4000, {12, 1}, 0, {kRed, kGreen, kBlue, kYellow}},
        BigPicture{"Mirrored", 1024, {-12, 1}, 0, {kGreen, kRed, kYellow, kBlue}},
        BigPicture{"UpsideDown", 1024, {12, -1}, 0, {kBlue, kYellow, kRed, kGreen}},
        BigPicture{"QuarterTurn", 8192, {17, 0.137f}, 90, {kBlue, kRed, kYellow, kGreen}},
        // Its cells meet along the screen's axes, where SDL may leave a row of pixels unlit.
        BigPicture{"MirroredQuarterTurn", 8192, {-17, 0.137f}, 90, {kYellow, kGreen, kBlue, kRed}},
        BigPicture{"Turned", 2048, {40, 1}, 30, {kRed, kGreen, kBlue, kYellow}}),
    [](const auto& info) { return info.param.name; });

TEST_P(BigPictureTest, DrawsEveryPixelOfItsPicture) {
    const BigPicture& p = GetParam();
    // Written before the sprite asks for the picture by name, so that the name resolves to this
    // file.
    write_quarters(assets_.path() / "photo.png", kPictureWidth, p.height);
    auto* sprite = scene_->add_child(engine::Sprite::create("photo.png"));
    // Stops here if a placeholder was used instead, as the colour checks below would then say
    // nothing about big pictures.
    ASSERT_EQ(sprite->image()->source, engine::TextureSource::file);
    sprite->set_position(384, 512);
    sprite->set_scale(p.scale.x, p.scale.y);
    // A clockwise quarter turn brings the picture's bottom left to the top left, so red, green,
    // blue, yellow is seen as blue, red, yellow, green.
    sprite->set_rotation(p.rotation);
    render();
    // In design coordinates y = 768 is the upper half. Seen from the centre, each point lies about
    // 53 degrees off the horizontal, so the 30-degree case still leaves each one in its own
    // quarter.
    EXPECT_TRUE(near_color(at(192, 768), p.quarters[0]));
    EXPECT_TRUE(near_color(at(576, 768), p.quarters[1]));
    EXPECT_TRUE(near_color(at(192, 256), p.quarters[2]));
    EXPECT_TRUE(near_color(at(576, 256), p.quarters[3]));
    int unlit = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) {
            const engine::Color4B c = target_->pixel(x, y);
            // None of the four colours is black, so a pixel with all channels at exactly 0 was not
            // covered by the picture. Checking every pixel catches single-pixel seams between
            // triangles that the four points would miss.
            unlit += c.r == 0 && c.g == 0 && c.b == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(unlit, 0) << "the clear colour shows through";
}

}  // namespace
}  // namespace quillora_test

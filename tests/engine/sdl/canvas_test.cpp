// Sprites, colour layers, particles and overlays drawn into a software target.
#include <gtest/gtest.h>

#include <vector>

#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sdl/pictures.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"
#include "text_cache.h"
#include "texture_store.h"

namespace quillora_test {
namespace {

using engine::Color4B;
using engine::Vec2;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// Two coordinate systems meet in these tests. at() takes a design point, with y growing upwards
// from the bottom of a 768 by 1024 scene, while target_->pixel() takes a window pixel, with y
// growing downwards. Tests build a tree under scene_, call render(), then read colours back.
class CanvasTest : public SdlSceneTest {
  protected:
    // The scene keeps the sprite; the pointer that comes back is for further set-up before
    // render(). With the default anchor, `position` is where the sprite's centre lands.
    engine::Sprite* add_sprite(const char* image, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
        auto* sprite = scene_->add_child(engine::Sprite::create(image));
        sprite->set_anchor_point(anchor);
        sprite->set_position(position);
        return sprite;
    }
};

TEST_F(CanvasTest, PlaceholderShowsItsFillAtItsCentre) {
    add_sprite("red.png", {384, 512});
    add_sprite("disc.png", {150, 150});
    render();
    EXPECT_TRUE(near_color(at(384, 512), kRed));
    EXPECT_TRUE(near_color(at(150, 150), {0, 255, 0, 255}));
    // The disc leaves its box's corners empty; the rect ends at its edge.
    EXPECT_TRUE(near_color(at(103, 103), kBlack));
    // The rect is 200 wide, so its right edge is at 384 + 100 = 484; the point at 489 is 5 beyond
    // it.
    EXPECT_TRUE(near_color(at(384 + 105, 512), kBlack));
}

// One way of placing a sprite and the points that prove it. Points lie close to the expected edges
// on both sides, so a wrong pivot, turn direction or scale moves at least one of them across an
// edge.
struct Placement {
    const char* name;
    const char* image;
    // A fraction of the sprite's size, (0, 0) being its bottom left, that lands on the sprite's
    // position. With (1, 1) the 200 × 100 picture covers x 184 to 384 and y 412 to 512.
    Vec2 anchor;
    // Degrees, clockwise on screen. A turn of 90 about the bottom-left corner sends local (x, y)
    // to (y, −x), so the 200 × 100 picture covers x 384 to 484 and y 312 to 512.
    float rotation;
    // Applied about the anchor. {2, 0.5} makes the picture 400 × 50, covering x 184 to 584 and y
    // 487 to 537 when centred.
    Vec2 scale;
    std::vector<Vec2> inside;   // design points that show the fill
    std::vector<Vec2> outside;  // design points left black
};

// Joins the scene fixture with one Placement per run, read through GetParam(). GoogleTest builds a
// new fixture object for each case, so no sprite carries over from one to the next.
class PlacementTest : public CanvasTest, public ::testing::WithParamInterface<Placement> {};

// The sprite sits at (384, 512). "red.png" is 200 × 100; "blue.png" 100 × 100.
INSTANTIATE_TEST_SUITE_P(AnchorRotationScale, PlacementTest,
                         ::testing::Values(Placement{"BottomLeftAnchor",
                                                     "red.png",
                                                     {0, 0},
                                                     0,
                                                     {1, 1},
                                                     {{404, 532}, {564, 592}},
                                                     {{374, 532}, {404, 502}, {594, 532}}},
                                           Placement{"TopRightAnchor",
                                                     "red.png",
                                                     {1, 1},
                                                     0,
                                                     {1, 1},
                                                     {{204, 432}, {364, 492}},
                                                     {{404, 532}, {174, 462}}},
                                           Placement{"QuarterTurnClockwiseAboutCorner",
                                                     "red.png",
                                                     {0, 0},
                                                     90,
                                                     {1, 1},
                                                     {{404, 492}, {464, 332}},
                                                     {{404, 532}, {564, 592}, {374, 492}}},
                                           Placement{"StretchedAboutCentre",
                                                     "red.png",
                                                     {0.5f, 0.5f},
                                                     0,
                                                     {2, 0.5f},
                                                     {{200, 512}, {570, 512}},
                                                     {{384, 545}, {384, 480}, {175, 512}}},
                                           Placement{"SquareTurnedToADiamond",
                                                     "blue.png",
                                                     {0.5f, 0.5f},
                                                     45,
                                                     {1, 1},
                                                     {{444, 512}, {384, 572}},
                                                     {{429, 557}, {339, 467}}}),
                         [](const auto& info) { return info.param.name; });

// Checks the area by sampled points, not by comparing whole images. For the diamond, (429, 557) is
// 45 off centre on both axes: inside the unturned square, whose half side is 50, but outside the
// turned one, as 45 + 45 exceeds the half diagonal of about 70.7.
TEST_P(PlacementTest, CoversExactlyItsTransformedRectangle) {
    const Placement& p = GetParam();
    auto* sprite = add_sprite(p.image, {384, 512}, p.anchor);
    sprite->set_rotation(p.rotation);
    sprite->set_scale(p.scale.x, p.scale.y);
    render();
    // The name is wrapped in a std::string because comparing two `const char*` values would
    // compare addresses, not text.
    const Color4B fill = std::string(p.image) == "red.png" ? kRed : kBlue;
    for (Vec2 point : p.inside) {
        EXPECT_TRUE(near_color(at(point.x, point.y), fill)) << point.x << ", " << point.y;
    }
    for (Vec2 point : p.outside) {
        EXPECT_TRUE(near_color(at(point.x, point.y), kBlack)) << point.x << ", " << point.y;
    }
}

// Over opaque black, a red of 255 drawn at opacity 64 leaves a red of 64, so the opacity itself is
// the expected red channel. The target's own alpha stays at 255 throughout.
TEST_F(CanvasTest, OpacityScalesTheColourOverBlack) {
    for (int opacity : {255, 128, 64, 0}) {
        SCOPED_TRACE(opacity);
        // Without this the opaque sprite of the first round would stay underneath and show through
        // the fainter ones.
        scene_->remove_all_children();
        add_sprite("red.png", {384, 512})->set_opacity(static_cast<std::uint8_t>(opacity));
        render();
        EXPECT_TRUE(near_color(at(384, 512), {static_cast<std::uint8_t>(opacity), 0, 0, 255}));
    }
}

// The strip's alpha of 128 is about 0.502 of full. Over {0, 128, 255}, green becomes 128 × 0.498 +
// 255 × 0.502, about 192, red becomes 128 and blue stays at 255.
TEST_F(CanvasTest, ColourLayerFillsItsRectangleBlendedByItsAlpha) {
    scene_->add_child(engine::ColorLayer::create({0, 128, 255, 255}, {768, 1024}));
    auto* strip = scene_->add_child(engine::ColorLayer::create({255, 255, 255, 128}, {100, 50}));
    // A layer's position is its bottom-left corner, so the strip covers x 10 to 110 and y 20 to
    // 70. The points below lie 5 units to either side of those edges.
    strip->set_position(10, 20);
    render();
    EXPECT_TRUE(near_color(at(5, 5), {0, 128, 255, 255}));
    EXPECT_TRUE(near_color(at(15, 25), {128, 192, 255, 255}));
    EXPECT_TRUE(near_color(at(105, 65), {128, 192, 255, 255}));
    EXPECT_TRUE(near_color(at(115, 25), {0, 128, 255, 255}));
    EXPECT_TRUE(near_color(at(15, 75), {0, 128, 255, 255}));
}

TEST_F(CanvasTest, HiddenNodesAndInvisibleShapesDrawNothing) {
    add_sprite("red.png", {200, 200})->set_visible(false);
    auto* parent = scene_->add_child(engine::Node::create());
    // Only the parent is hidden; the child's own flag is left alone, so the child vanishes only if
    // drawing skips the whole subtree.
    parent->set_visible(false);
    auto* child = parent->add_child(engine::Sprite::create("blue.png"));
    child->set_position(500, 500);
    // This sprite is not hidden: here it is the picture that has nothing to show.
    add_sprite("none.png", {600, 800});
    render();
    EXPECT_TRUE(near_color(at(200, 200), kBlack));
    EXPECT_TRUE(near_color(at(500, 500), kBlack));
    EXPECT_TRUE(near_color(at(600, 800), kBlack));
}

// Follows the count through the life of a canvas: pictures first, then a name without art, then a
// stream of changing texts, and last a full reset. Each expectation builds on the textures the
// steps before it left behind.
TEST_F(CanvasTest, CountsOneTexturePerPictureAndDropsTextNoLongerShown) {
    // Adding nodes makes no textures; they appear when a frame is drawn, which is why each later
    // count follows a render().
    EXPECT_EQ(canvas_->texture_count(), 0u);
    add_sprite("red.png", {200, 200});
    add_sprite("red.png", {500, 200});
    add_sprite("blue.png", {300, 600});
    render();
    EXPECT_EQ(canvas_->texture_count(), 2u) << "one for each picture, however often drawn";
    EXPECT_EQ(canvas_->textures_beyond_art(), 0u);
    add_sprite("no-such-picture.png", {600, 600});
    render();
    EXPECT_EQ(canvas_->texture_count(), 3u);
    EXPECT_EQ(canvas_->textures_beyond_art(), 1u) << "the default picture of a name without art";
    auto* label = scene_->add_child(engine::Label::create_with_ttf("0", "", 30));
    label->set_position(384, 900);
    // A label that shows a new number every frame: the texts drawn last are kept, the older
    // ones dropped.
    for (int i = 1; i <= 1000; ++i) {
        label->set_string(std::to_string(i));
        render();
    }
    // Shows that label texts are counted here at all; otherwise the upper bound below would hold
    // without proving anything.
    EXPECT_GT(canvas_->textures_beyond_art(), 1u);
    // The 1 is the default picture. Each frame adds one new text, so the number of texts kept is
    // bounded by a number of frames, far below the 1000 drawn only if old ones are dropped.
    EXPECT_LE(canvas_->textures_beyond_art(), 1u + 2 * engine::sdl::TextCache::kKeepFrames);
    label->remove_from_parent();
    // Texts age by frames drawn, not by the label's removal, so 2 × kKeepFrames + 1 frames without
    // the label are needed before the last text is sure to be gone.
    for (std::uint64_t i = 0; i <= 2 * engine::sdl::TextCache::kKeepFrames; ++i) {
        render();
    }
    // Red, blue and the default picture remain: ageing out texts must not take pictures with them.
    EXPECT_EQ(canvas_->texture_count(), 3u);
    EXPECT_EQ(canvas_->textures_beyond_art(), 1u);
    // Unlike the ageing above, this drops the pictures too, even though their sprites are still in
    // the scene.
    canvas_->forget_textures();
    EXPECT_EQ(canvas_->texture_count(), 0u);
}

// Red spans x 284 to 484 and blue only 334 to 434, so the centre shows which is on top and x = 300
// shows that red was still drawn underneath.
TEST_F(CanvasTest, LaterSiblingsCoverEarlierOnes) {
    add_sprite("red.png", {384, 512});
    add_sprite("blue.png", {384, 512});
    render();
    EXPECT_TRUE(near_color(at(384, 512), kBlue));
    EXPECT_TRUE(near_color(at(300, 512), kRed));
}

// The design fills the target on each axis separately, with no bars to keep its proportions. The
// same scene is drawn to a half-size target, one squashed in height only, and one stretched in
// width only.
TEST_F(CanvasTest, DesignStretchesOntoTargetsOfOtherSizes) {
    struct Case {
        int width, height;
    };
    add_sprite("red.png", {384, 512});
    for (Case c : {Case{384, 512}, Case{768, 512}, Case{1536, 1024}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string error;
        auto target = engine::sdl::SoftwareTarget::create(c.width, c.height, error);
        ASSERT_TRUE(target) << error;
        // SDL textures belong to the renderer that made them, so each target needs a canvas of its
        // own. Being declared after `target`, the canvas is destroyed first, while its renderer
        // still exists.
        engine::sdl::SdlCanvas canvas(target->renderer(), fonts_, engine_->textures());
        canvas.begin_frame({768, 1024});
        engine_->draw(canvas);
        const float sx = c.width / 768.0f;
        const float sy = c.height / 1024.0f;
        // Maps a design point to a target pixel, flipping y because pixels count from the top. On
        // the 768 × 512 target, (290, 470) becomes (290, (1024 − 470) × 0.5) = (290, 277).
        const auto pixel = [&](float x, float y) {
            return target->pixel(static_cast<int>(x * sx), static_cast<int>((1024 - y) * sy));
        };
        EXPECT_TRUE(near_color(pixel(384, 512), kRed));
        // The sprite covers x 284 to 484 and y 462 to 562: this point is just inside its
        // lower-left corner, and the next two are just past its left and top edges.
        EXPECT_TRUE(near_color(pixel(290, 470), kRed));
        EXPECT_TRUE(near_color(pixel(270, 512), kBlack));
        EXPECT_TRUE(near_color(pixel(384, 570), kBlack));
    }
}

// An effect name without a file still has to give a working effect, so the test needs no particle
// asset.
TEST_F(CanvasTest, ParticlesLightUpAroundTheirEffect) {
    auto effect = engine::ParticleEffect::create("no-such-effect.plist");
    ASSERT_TRUE(effect);
    // Has to come before the move below, which hands the effect to the scene and leaves this
    // pointer empty.
    effect->set_position(384, 512);
    scene_->add_child(std::move(effect));
    // Particles come from stepping the engine, not from drawing, so time has to pass before the
    // frame is rendered.
    for (int i = 0; i < 10; ++i) {
        engine_->step();
    }
    render();
    int lit_near = 0;
    int lit_far = 0;
    for (int y = 0; y < 1024; y += 4) {
        for (int x = 0; x < 768; x += 4) {
            const Color4B c = target_->pixel(x, y);
            const bool lit = c.r + c.g + c.b > 60;
            // These are window pixels, but the effect's centre maps to itself, since 1024 − 512 =
            // 512; no flip is needed.
            const bool near = std::abs(x - 384) < 250 && std::abs(y - 512) < 250;
            (near ? lit_near : lit_far) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(lit_near, 20);
    EXPECT_EQ(lit_far, 0);
}

// The window hands its pictures out in GL's byte order; what is drawn must not change with it.
TEST_F(CanvasTest, EveryKindOfPictureDrawsTheSameInEitherPixelFormat) {
    // The channels all differ and the alpha is partial, so swapped channels or an alpha taken for
    // a colour would change the result.
    write_png(assets_.path() / "photo.png", 64, 64, {10, 200, 30, 200});
    add_sprite("photo.png", {200, 800})->set_scale(3);
    add_sprite("named.png", {384, 512});
    add_sprite("disc.png", {600, 300})->set_opacity(128);
    auto* label = scene_->add_child(engine::Label::create_with_ttf("Glimmer", "fonts/x.ttf", 60));
    label->set_position(384, 150);
    label->set_color({250, 200, 40});
    auto effect = engine::ParticleEffect::create("no-such-effect.plist");
    ASSERT_TRUE(effect);
    effect->set_position(600, 700);
    scene_->add_child(std::move(effect));
    // All stepping happens before the first draw. A step between the two draws would move the
    // particles and make the images differ for a reason other than pixel format.
    for (int i = 0; i < 10; ++i) {
        engine_->step();
    }
    // Both canvases draw to the same target, so the pixels are copied out before the second draw
    // overwrites them. Every third pixel each way gives 342 × 256 samples.
    const auto draw = [&](engine::sdl::SdlCanvas& canvas) {
        // The background sums to 90, below the 200 used for `lit`, so an empty scene could not
        // pass as a drawn one.
        canvas.begin_frame({768, 1024}, {20, 30, 40, 255});
        engine_->draw(canvas);
        std::vector<Color4B> pixels;
        for (int y = 0; y < 1024; y += 3) {
            for (int x = 0; x < 768; x += 3) {
                pixels.push_back(target_->pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<Color4B> argb = draw(*canvas_);
    // Declared before the canvas that is given its address, so that it is destroyed after it.
    engine::sdl::Pictures pictures(fonts_, engine_->textures(), 2, std::nullopt,
                                   SDL_PIXELFORMAT_RGBA32);
    engine::sdl::SdlCanvas rgba(target_->renderer(), fonts_, engine_->textures(), &pictures);
    const std::vector<Color4B> in_rgba = draw(rgba);
    ASSERT_EQ(argb.size(), in_rgba.size());
    int differ = 0;
    int lit = 0;
    for (std::size_t i = 0; i < argb.size(); ++i) {
        // Words blended into a picture round a few levels apart; a channel out of place would
        // be off by far more.
        differ += near_color(in_rgba[i], argb[i], 4) ? 0 : 1;
        lit += argb[i].r + argb[i].g + argb[i].b > 200 ? 1 : 0;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(lit, 1000) << "the scene draws something";
}

// One pixel format for every texture: a GL builds its drawing code per texture format, so a
// frame mixing two pays for two.
TEST_F(CanvasTest, TexturesOfEveryKindAreMadeInThePicturesFormat) {
    write_png(assets_.path() / "photo.png", 64, 64, {10, 200, 30, 255});
    engine::sdl::Pictures pictures(fonts_, engine_->textures(), 0, std::nullopt,
                                   SDL_PIXELFORMAT_RGBA32);
    engine::sdl::TextureStore store(
        target_->renderer(), pictures, engine_->textures(), engine::sdl::SdlCanvas::kPictureBudget,
        engine::sdl::SdlCanvas::kKeptTextures, engine::sdl::SdlCanvas::kIdleFrames);
    engine::sdl::TextCache text(target_->renderer(), SDL_PIXELFORMAT_RGBA32);
    // Gives 0, SDL's unknown format, for a null texture or a failed query, so a texture that was
    // never made fails the comparison instead of crashing it.
    const auto format = [](SDL_Texture* texture) {
        Uint32 f = 0;
        return texture && SDL_QueryTexture(texture, &f, nullptr, nullptr, nullptr) == 0 ? f : 0;
    };
    const struct {
        const char* what;
        SDL_Texture* texture;
    } made[] = {
        {"image file", store.get(engine_->textures().get("photo.png"))},
        {"placeholder", store.get(engine_->textures().get("named.png"))},
        {"particle dot", store.dot()},
        {"text", text.get(fonts_.fallback(30), "Glimmer").texture},
    };
    for (const auto& m : made) {
        EXPECT_EQ(format(m.texture), static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)) << m.what;
    }
}

TEST_F(CanvasTest, OverlayTextSitsInItsBoxInWindowPixels) {
    // The overlay goes on top of a finished frame, which also leaves the area around the box
    // black.
    render();
    const SDL_Rect box{0, 900, 768, 124};
    canvas_->draw_overlay_text("Advert banner", box,
                               {{0, 0, 255, 255}, {255, 255, 255, 255}, 40, {}});
    // Two pixels in from the box's top-left corner, so this reads the fill rather than the text;
    // the next line reads two rows above the box.
    EXPECT_TRUE(near_color(target_->pixel(2, 902), kBlue));
    EXPECT_TRUE(near_color(target_->pixel(2, 898), kBlack));
    int white = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = 0; x < 768; ++x) {
            const Color4B c = target_->pixel(x, y);
            // Fill and text both have full blue, so only red and green tell the white letters from
            // the background.
            white += c.r > 200 && c.g > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200);
}

// At the asked size of 40 this text would be far wider than 120 pixels. The fill is transparent,
// so anything seen outside the box must come from the letters.
TEST_F(CanvasTest, OverlayTextShrinksToFitANarrowBox) {
    render();
    const SDL_Rect box{100, 100, 120, 40};
    canvas_->draw_overlay_text("A rather long message for a small box", box,
                               {{0, 0, 0, 0}, {255, 255, 255, 255}, 40, {}});
    // Scans the full width for 20 rows above and below the box, because text that is too long
    // would spill sideways first.
    for (int y = 80; y < 160; ++y) {
        for (int x = 0; x < 768; ++x) {
            const bool in_box = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            if (!in_box) {
                ASSERT_TRUE(near_color(target_->pixel(x, y), kBlack)) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace quillora_test

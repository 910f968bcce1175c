// Real image files under the asset roots, and what happens when they cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sdl/pictures.h"
#include "engine/sprite.h"
#include "sdl_fixture.h"
#include "texture_store.h"

namespace quillora_test {
namespace {

using engine::Color4B;
using engine::TextureSource;

// Writes small PNG files into a temporary asset root, draws them through the scene's canvas and
// reads pixels, texture sources and logged warnings back. A file has to exist before its sprite is
// created, because the image is looked up by name at that point, while its picture data is decoded
// only when a frame is rendered. Tests of unusable files rely on that gap: the source starts as a
// file and turns into a placeholder after drawing. The budget tests swap in a canvas with a small
// texture allowance and also query stores of their own for the sizes chosen.
constexpr Color4B kPlaceholderGrey{128, 128, 128, 255};

class ImageFileTest : public SdlSceneTest {
  protected:
    engine::Sprite* show(const char* image) {
        auto* sprite = scene_->add_child(engine::Sprite::create(image));
        sprite->set_position(384, 512);
        return sprite;
    }
};

TEST_F(ImageFileTest, PngFileReplacesThePlaceholder) {
    write_png(assets_.path() / "photo.png", 64, 64, {10, 200, 30, 255});
    auto* sprite = show("photo.png");
    render();
    ASSERT_EQ(sprite->image()->source, TextureSource::file);
    EXPECT_TRUE(near_color(at(384, 512), {10, 200, 30, 255}));
    EXPECT_TRUE(near_color(at(384 + 29, 512 + 29), {10, 200, 30, 255}));
    EXPECT_TRUE(near_color(at(384 + 34, 512), {0, 0, 0, 255}));
    EXPECT_EQ(services_.log.warnings().size(), 0u);
}

// The file's pixels are red with alpha 0, so red at the centre would mean that alpha was dropped
// on the way to the texture. The blue layer is added first and therefore lies behind the sprite.
TEST_F(ImageFileTest, TransparentPixelsOfAFileShowWhatIsBehind) {
    scene_->add_child(engine::ColorLayer::create({0, 0, 255, 255}, {768, 1024}));
    write_png(assets_.path() / "photo.png", 64, 64, {255, 0, 0, 0});
    show("photo.png");
    render();
    EXPECT_TRUE(near_color(at(384, 512), {0, 0, 255, 255}));
}

// One way to spoil a file. The lambdas below capture nothing, which is what lets them convert to
// the plain function pointer.
struct BadFile {
    const char* name;
    // Turns a good PNG into an unusable one.
    void (*spoil)(const std::filesystem::path& file);
};

class BadFileTest : public ImageFileTest, public ::testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(
    Spoiled, BadFileTest,
    ::testing::Values(
        // The header (and so the size) stays readable; the picture data is cut off.
        BadFile{"Truncated",
                [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 50); }},
        BadFile{"DataDamaged",
                [](const std::filesystem::path& file) {
                    // Opening for both reading and writing keeps the existing bytes. Output mode
                    // alone would empty the file and take the header with it.
                    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                    // A PNG's signature and header chunk fill the first 33 bytes, so overwriting
                    // from byte 45 leaves the size readable and damages only what follows.
                    f.seekp(45);
                    f.write("garbage garbage garbage", 23);
                }},
        BadFile{
            "TooLargeToDecode",
            [](const std::filesystem::path& file) {
                // Replaces the file with a valid PNG one pixel wider than the canvas accepts, so
                // it is refused for its size and not for damage.
                write_png(file, engine::sdl::SdlCanvas::kMaxImageSide + 1, 64, {10, 200, 30, 255});
            }}),
    [](const auto& info) { return info.param.name; });

TEST_P(BadFileTest, DrawsThePlaceholderWithOneWarning) {
    const auto file = assets_.path() / "photo.png";
    write_png(file, 64, 64, {10, 200, 30, 255});
    GetParam().spoil(file);
    auto* sprite = show("photo.png");
    // Checked before the first render, since drawing is what turns the source into a placeholder.
    ASSERT_EQ(sprite->image()->source, TextureSource::file) << "the header must still read";
    // Three frames show that the failure is remembered: a retry at each frame would log the
    // warning again.
    render();
    render();
    render();
    EXPECT_EQ(sprite->image()->source, TextureSource::placeholder);
    EXPECT_EQ(warnings_containing("photo.png"), 1);
    EXPECT_TRUE(near_color(at(384, 512), kPlaceholderGrey));
}

TEST_F(ImageFileTest, ImagesWithoutFileOrEntryDrawTheChecker) {
    show("nowhere.png");
    render();
    // The two samples are 8 pixels apart on one row, at x 356 and 364, and fall in different
    // cells. Which of them is magenta is left open, so the last check accepts either.
    const Color4B a = at(384 - 28, 512 - 28);
    const Color4B b = at(384 - 20, 512 - 28);
    EXPECT_FALSE(near_color(a, b, 30)) << "neighbouring cells differ";
    EXPECT_TRUE(near_color(a, {255, 0, 255, 255}, 5) || near_color(b, {255, 0, 255, 255}, 5));
}

TEST_F(ImageFileTest, ForgottenTexturesAreMadeAgain) {
    show("red.png");
    render();
    // The sprite is left untouched, so the second frame can show red only if the canvas makes the
    // dropped texture again by itself.
    canvas_->forget_textures();
    render();
    EXPECT_TRUE(near_color(at(384, 512), {255, 0, 0, 255}));
}

// A canvas and a store whose pictures may take 1 MiB together, a quarter of one 1024² picture.
class PictureBudgetTest : public ImageFileTest {
  protected:
    static constexpr std::size_t kBudget = std::size_t{1} << 20;
    // Four bytes a pixel, so 1 MiB holds 262144 pixels, or one picture of 512 × 512.
    static constexpr std::size_t kBudgetPixels = kBudget / 4;

    PictureBudgetTest() {
        // Replaces the canvas made by the base fixture, so render() draws under the small budget.
        canvas_ = std::make_unique<engine::sdl::SdlCanvas>(target_->renderer(), fonts_,
                                                           engine_->textures(), nullptr, kBudget);
    }

    // The size of the texture the store holds for `image`, made now if need be.
    std::pair<int, int> size_in(engine::sdl::TextureStore& store, const char* image) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(store.get(engine_->textures().get(image)), nullptr, nullptr, &w, &h);
        return {w, h};
    }

    static std::size_t pixels(std::pair<int, int> size) {
        return static_cast<std::size_t>(size.first) * static_cast<std::size_t>(size.second);
    }
};

// The picture needs 4 MiB at full size, four times the budget, so each side is halved to 512.
// Scaled by 0.5 the sprite still covers 512 pixels on screen, x 128 to 640: samples 200 from the
// centre lie inside and the one at 260 lies outside. The smaller copy must not change the size
// drawn.
TEST_F(PictureBudgetTest, APictureOverTheBudgetIsDrawnWholeFromASmallerCopyWithOneWarning) {
    write_quarters(assets_.path() / "photo.png", 1024, 1024);
    auto* sprite = show("photo.png");
    sprite->set_scale(0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        render();
    }
    // 512 × 512 pixels about the centre, in its four colours, and nothing beyond.
    EXPECT_TRUE(near_color(at(384 - 200, 512 + 200), {255, 0, 0, 255}));
    EXPECT_TRUE(near_color(at(384 + 200, 512 + 200), {0, 255, 0, 255}));
    EXPECT_TRUE(near_color(at(384 - 200, 512 - 200), {0, 0, 255, 255}));
    EXPECT_TRUE(near_color(at(384 + 200, 512 - 200), {255, 255, 0, 255}));
    EXPECT_TRUE(near_color(at(384 + 260, 512), {0, 0, 0, 255}));
    EXPECT_EQ(warnings_containing("smaller copies"), 1);
    EXPECT_EQ(warnings_containing("photo.png"), 1);

    // The drawn frame cannot tell how large the copy is, so a separate store with the same limits
    // is asked for it.
    engine::sdl::Pictures pictures(fonts_, engine_->textures(), 0);
    engine::sdl::TextureStore store(target_->renderer(), pictures, engine_->textures(), kBudget,
                                    engine::sdl::SdlCanvas::kKeptTextures,
                                    engine::sdl::SdlCanvas::kIdleFrames);
    const auto size = size_in(store, "photo.png");
    EXPECT_LE(pixels(size), kBudgetPixels);
    EXPECT_NEAR(size.first, 512, 1);
    EXPECT_EQ(size.first, size.second);
}

TEST_F(PictureBudgetTest, PicturesNamedLaterShareTheBudgetWithThoseKept) {
    write_quarters(assets_.path() / "small.png", 256, 256);
    write_quarters(assets_.path() / "first.png", 1024, 1024);
    write_quarters(assets_.path() / "second.png", 1024, 1024);
    engine::sdl::Pictures pictures(fonts_, engine_->textures(), 0);
    engine::sdl::TextureStore store(target_->renderer(), pictures, engine_->textures(), kBudget,
                                    engine::sdl::SdlCanvas::kKeptTextures,
                                    engine::sdl::SdlCanvas::kIdleFrames);
    const engine::Texture& small = engine_->textures().get("small.png");
    SDL_Texture* small_texture = store.get(small);
    EXPECT_EQ(size_in(store, "small.png"), std::make_pair(256, 256));
    // 262144 − 65536 leaves 196608 pixels, which gives first.png a side of about 443. The lower
    // bound of nine tenths catches a copy shrunk more than needed.
    const std::size_t left = kBudgetPixels - 256 * 256;
    EXPECT_LE(pixels(size_in(store, "first.png")), left);
    EXPECT_GT(pixels(size_in(store, "first.png")), left * 9 / 10);

    // A second large picture: the first is made again at half of what is left.
    engine_->textures().get("second.png");
    // Comparing pointers shows that the small texture was not made again when the shares changed.
    EXPECT_EQ(store.get(small), small_texture) << "a picture within its share is kept";
    const auto first = size_in(store, "first.png");
    const auto second = size_in(store, "second.png");
    // Half of 196608 is 98304 pixels each, a side of about 313.
    EXPECT_LE(pixels(first), left / 2);
    EXPECT_GT(pixels(first), left / 2 * 9 / 10);
    EXPECT_EQ(first, second);
    EXPECT_LE(256 * 256 + pixels(first) + pixels(second), kBudgetPixels);
}

TEST_F(PictureBudgetTest, PlaceholdersShareItToo) {
    // named.png, 300 × 120, is a placeholder: with it the two files no longer fit whole.
    write_quarters(assets_.path() / "photo.png", 360, 360);
    write_quarters(assets_.path() / "other.png", 360, 360);
    engine::sdl::Pictures pictures(fonts_, engine_->textures(), 0);
    engine::sdl::TextureStore store(target_->renderer(), pictures, engine_->textures(), kBudget,
                                    engine::sdl::SdlCanvas::kKeptTextures,
                                    engine::sdl::SdlCanvas::kIdleFrames);
    // All three are named before any texture is made, so the first size asked for already reflects
    // the whole set.
    for (const char* image : {"named.png", "photo.png", "other.png"}) {
        engine_->textures().get(image);
    }
    EXPECT_EQ(size_in(store, "named.png"), std::make_pair(300, 120));
    // Two files of 129600 pixels make 259200 and would fit in 262144 alone. The placeholder's
    // 36000 bring the sum to 295200, so each file is held to (262144 − 36000) / 2 = 113072.
    const std::size_t share = (kBudgetPixels - 300 * 120) / 2;
    EXPECT_LE(pixels(size_in(store, "photo.png")), share);
    EXPECT_LE(pixels(size_in(store, "other.png")), share);
}

}  // namespace
}  // namespace quillora_test

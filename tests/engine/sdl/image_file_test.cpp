// Real image files under the asset roots, and what happens when they cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sprite.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

using engine::Color4B;
using engine::TextureSource;

constexpr Color4B kPlaceholderGrey{128, 128, 128, 255};

class ImageFileTest : public SdlSceneTest {
  protected:
    // Stands the image in the middle of the 768 by 1024 screen, so a 64 by 64 picture spans x 352
    // to 416 and y 480 to 544. The scene holds the sprite; the returned pointer is for looking at
    // it.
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
    // Half of 64 is 32, so 29 from the middle is still inside the picture and 34 is outside, on
    // the black background. Together they show that the file is drawn at its own size.
    EXPECT_TRUE(near_color(at(384 + 29, 512 + 29), {10, 200, 30, 255}));
    EXPECT_TRUE(near_color(at(384 + 34, 512), {0, 0, 0, 255}));
    EXPECT_EQ(services_.log.warnings().size(), 0u);
}

TEST_F(ImageFileTest, TransparentPixelsOfAFileShowWhatIsBehind) {
    // Added before the sprite, so the blue layer is drawn behind it.
    scene_->add_child(engine::ColorLayer::create({0, 0, 255, 255}, {768, 1024}));
    // The pixels are red with zero alpha, so red would show at the middle if the alpha were
    // ignored.
    write_png(assets_.path() / "photo.png", 64, 64, {255, 0, 0, 0});
    show("photo.png");
    render();
    EXPECT_TRUE(near_color(at(384, 512), {0, 0, 255, 255}));
}

struct BadFile {
    const char* name;
    // Turns a good PNG into an unusable one.
    void (*spoil)(const std::filesystem::path& file);
};

// ImageFileTest already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class BadFileTest : public ImageFileTest, public ::testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(
    Spoiled, BadFileTest,
    ::testing::Values(
        // The header (and so the size) stays readable; the picture data is cut off.
        BadFile{"Truncated",
                [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 50); }},
        BadFile{"DataDamaged",
                [](const std::filesystem::path& file) {
                    // Opening for both reading and writing keeps the existing bytes; opening for
                    // writing alone would empty the file.
                    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                    // The PNG signature takes 8 bytes and the header chunk 25, so the size has
                    // been read by byte 33 and damage from byte 45 on leaves it intact.
                    f.seekp(45);
                    f.write("garbage garbage garbage", 23);
                }},
        BadFile{
            "TooLargeToDecode",
            [](const std::filesystem::path& file) {
                // A sound PNG one pixel wider than the limit, so its size is the only reason to
                // refuse it.
                write_png(file, engine::sdl::SdlCanvas::kMaxImageSide + 1, 64, {10, 200, 30, 255});
            }}),
    [](const auto& info) { return info.param.name; });

TEST_P(BadFileTest, DrawsThePlaceholderWithOneWarning) {
    const auto file = assets_.path() / "photo.png";
    write_png(file, 64, 64, {10, 200, 30, 255});
    GetParam().spoil(file);
    auto* sprite = show("photo.png");
    // The source is still the file before the first render, because the fault comes to light only
    // when the picture is drawn.
    ASSERT_EQ(sprite->image()->source, TextureSource::file) << "the header must still read";
    // Several frames are drawn so that a warning repeated on each frame would raise the count
    // above one.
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
    // The two points are 8 apart on the same row and must fall in different cells. Either one may
    // be the magenta cell, so the test does not depend on which colour the pattern starts with.
    const Color4B a = at(384 - 28, 512 - 28);
    const Color4B b = at(384 - 20, 512 - 28);
    EXPECT_FALSE(near_color(a, b, 30)) << "neighbouring cells differ";
    EXPECT_TRUE(near_color(a, {255, 0, 255, 255}, 5) || near_color(b, {255, 0, 255, 255}, 5));
}

TEST_F(ImageFileTest, ForgottenTexturesAreMadeAgain) {
    show("red.png");
    render();
    // The first render has already made the texture, so the second can show red only if it is made
    // afresh.
    canvas_->forget_textures();
    render();
    EXPECT_TRUE(near_color(at(384, 512), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace quillora_test

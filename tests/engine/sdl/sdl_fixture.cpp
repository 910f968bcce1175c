/*
 * Writes small picture and data files for tests, and builds the engine and drawing target that
 * tests run against. The base fixture fills a catalogue, hands it with its services to an engine
 * and steps that once with an empty scene. The derived fixture adds a canvas that shares the
 * base's fonts and the engine's textures. A test calls render() before it reads pixels with at().
 */
#include "sdl_fixture.h"

#include <SDL_image.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>

namespace quillora_test {

void write_png(const std::filesystem::path& file, int width, int height, engine::Color4B color) {
    std::filesystem::create_directories(file.parent_path());
    engine::sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << IMG_GetError();
}

void write_quarters(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    engine::sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    // Each box reaches from its corner to the bottom right of the picture, so later calls paint
    // over earlier ones and their order matters: red covers all, green the right half, blue the
    // lower half, yellow the last quarter. At width 5 the left part is 2 wide and the right part
    // 3.
    const auto fill = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        const SDL_Rect box{x, y, width - x, height - y};
        SDL_FillRect(surface.get(), &box, SDL_MapRGBA(surface->format, r, g, b, 255));
    };
    fill(0, 0, 255, 0, 0);
    fill(width / 2, 0, 0, 255, 0);
    fill(0, height / 2, 0, 0, 255);
    fill(width / 2, height / 2, 255, 255, 0);
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << IMG_GetError();
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the file can be read as soon
    // as this returns; binary mode keeps line endings as given.
    std::ofstream(file, std::ios::binary) << bytes;
}

void use_dummy_drivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

#ifdef QUILLORA_FONTS_DIR
// The game's own faces, as the players draw with them.
constexpr const char* kFaces = QUILLORA_FONTS_DIR;
#else
constexpr const char* kFaces = "";
#endif

SdlEngineTest::SdlEngineTest()
    : font_roots_({assets_.path()}), fonts_(font_roots_, kFaces), text_(fonts_) {
    use_dummy_drivers();
    engine::EngineConfig config;
    config.services = services_.all();
    config.services.text = &text_;  // labels measured with the real fonts
    config.asset_roots = engine::AssetRoots({assets_.path()});
    const auto add = [&](const char* name, engine::Size size, engine::Shape shape,
                         engine::Color4B fill, const char* label) {
        config.catalogue.add(name, {size, {shape, fill, label}});
    };
    add("red.png", {200, 100}, engine::Shape::rect, {255, 0, 0, 255}, " ");
    add("blue.png", {100, 100}, engine::Shape::rect, {0, 0, 255, 255}, " ");
    add("disc.png", {100, 100}, engine::Shape::ellipse, {0, 255, 0, 255}, " ");
    add("none.png", {50, 50}, engine::Shape::none, {255, 0, 255, 255}, " ");
    add("named.png", {300, 120}, engine::Shape::rect, {48, 80, 160, 255}, "");
    add("photo.png", {64, 64}, engine::Shape::rect, {128, 128, 128, 255}, " ");
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine_->create_view("sdl test");
    auto scene = engine::Scene::create();
    // Taken before the move below, which hands the scene over to the engine.
    scene_ = scene.get();
    engine_->run_with_scene(std::move(scene));
    engine_->step();
}

SdlEngineTest::~SdlEngineTest() {
    engine_.reset();
}

SdlSceneTest::SdlSceneTest() {
    std::string error;
    target_ = engine::sdl::SoftwareTarget::create(error);
    EXPECT_TRUE(target_) << error;
    canvas_ =
        std::make_unique<engine::sdl::SdlCanvas>(target_->renderer(), fonts_, engine_->textures());
}

SdlSceneTest::~SdlSceneTest() {
    // The canvas was given the target's renderer and the engine's textures, so it goes while both
    // still exist.
    canvas_.reset();
}

void SdlSceneTest::render(engine::Color4B clear) {
    canvas_->begin_frame({768, 1024}, clear);
    engine_->draw(*canvas_);
}

engine::Color4B SdlSceneTest::at(float x, float y) const {
    // Flips y, as rows count down from the top: y = 1000 reads row 24. The cast truncates, so y =
    // 0.5 reads the last row, 1023, and y itself must be above 0.
    return target_->pixel(static_cast<int>(x), static_cast<int>(1024 - y));
}

int SdlEngineTest::warnings_containing(const std::string& text) const {
    int n = 0;
    for (const auto& line : services_.log.warnings()) {
        // Adds at most 1 for each line, however often the text occurs in it.
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

::testing::AssertionResult near_color(engine::Color4B actual, engine::Color4B expected,
                                      int tolerance) {
    const auto close = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    // The channels are 8-bit and would stream as characters without the int casts.
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ") ±" << tolerance;
}

}  // namespace quillora_test

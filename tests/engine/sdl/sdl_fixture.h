// An Engine on the headless services with the real SDL text measurer and an asset root in a
// temporary folder, running an empty scene; and a software target with an SdlCanvas to draw
// that scene into.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/software_target.h"
#include "engine/sdl/text_measurer.h"
#include "support/headless_services.h"
#include "support/temp_dir.h"

namespace quillora_test {

// Writes a PNG of one colour.
void write_png(const std::filesystem::path& file, int width, int height, engine::Color4B color);
// Writes a PNG whose quarters are red (top left), green (top right), blue and yellow.
void write_quarters(const std::filesystem::path& file, int width, int height);
void write_file(const std::filesystem::path& file, const std::string& bytes);

// Sets the dummy SDL drivers when the environment has not chosen others.
void use_dummy_drivers();

// Placeholder images every engine test knows. Labels are blank (a space) unless a test looks at
// them, so the fill shows everywhere inside the outline.
//   "red.png"    200×100 rect    #ff0000
//   "blue.png"   100×100 rect    #0000ff
//   "disc.png"   100×100 ellipse #00ff00
//   "none.png"    50×50  none    #ff00ff
//   "named.png"  300×120 rect    #3050a0, labelled with its name
//   "photo.png"   64×64  rect    #808080 (tests drop a real file of that name in)
class SdlEngineTest : public ::testing::Test {
  protected:
    SdlEngineTest();
    ~SdlEngineTest() override;

    [[nodiscard]] int warnings_containing(const std::string& text) const;

    TempDir assets_;
    HeadlessServices services_;
    engine::AssetRoots font_roots_;
    engine::sdl::SdlFonts fonts_;
    engine::sdl::SdlTextMeasurer text_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Scene* scene_ = nullptr;  // running
};

// Draws the running scene of an SdlEngineTest into a 768 × 1024 software target.
class SdlSceneTest : public SdlEngineTest {
  protected:
    SdlSceneTest();
    ~SdlSceneTest() override;

    // Draws the running scene into the target.
    void render(engine::Color4B clear = {0, 0, 0, 255});
    // The target's pixel under a design point (origin bottom-left).
    [[nodiscard]] engine::Color4B at(float x, float y) const;

    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
    std::unique_ptr<engine::sdl::SdlCanvas> canvas_;
};

// Colours compare within ±tolerance per channel.
::testing::AssertionResult near_color(engine::Color4B actual, engine::Color4B expected,
                                      int tolerance = 2);

}  // namespace quillora_test

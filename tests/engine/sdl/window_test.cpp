// The desktop window on SDL's dummy video driver, and the software target's pictures.
#include "engine/sdl/window.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/sdl/software_target.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

// Covers sizing the window to a display, opening it without a real screen, and drawing into a
// software target that is read back and saved as PNG. The fit cases keep the 3:4 shape within 92%
// of the usable area: 600 high gives 552, and 552 * 3 / 4 gives 414. A 2160-high display would
// allow more than 1024, so the design size is kept. The picture tests draw through SDL's renderer,
// present, and only then read pixels or save.
TEST(WindowFit, ScalesTheDesignDownToTheDisplayNeverUp) {
    struct Case {
        engine::Size usable, expected;
    };
    for (Case c : {Case{{1920, 1080}, {745, 994}}, Case{{3840, 2160}, {768, 1024}},
                   Case{{800, 600}, {414, 552}}, Case{{600, 2000}, {552, 736}}}) {
        SCOPED_TRACE(std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height));
        EXPECT_EQ(engine::sdl::Window::fit_to_display({768, 1024}, c.usable), c.expected);
    }
}

TEST(Window, OpensWithTheAskedSizeAndARenderer) {
    // Must come before the window is created, because SDL chooses its video driver when video
    // starts.
    use_dummy_drivers();
    engine::sdl::WindowOptions options;
    options.size = engine::Size{300, 400};
    options.hidden = true;
    std::string error;
    auto window = engine::sdl::Window::create(options, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->size(), (engine::Size{300, 400}));
    EXPECT_NE(window->renderer(), nullptr);
    EXPECT_FALSE(window->renderer_name().empty());
}

TEST(SoftwareTarget, SavesWhatWasDrawnAsAPng) {
    TempDir dir;
    std::string error;
    auto target = engine::sdl::SoftwareTarget::create(32, 16, error);
    ASSERT_TRUE(target) << error;
    SDL_SetRenderDrawColor(target->renderer(), 20, 140, 250, 255);
    SDL_RenderClear(target->renderer());
    // Bands of other colours, one see-through, written as they are (no blending).
    SDL_SetRenderDrawBlendMode(target->renderer(), SDL_BLENDMODE_NONE);
    // Blending would mix the half-transparent band with the background, and its stored alpha of
    // 128 could not be checked.
    const engine::Color4B bands[] = {{250, 10, 90, 255}, {5, 200, 30, 128}, {0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        // The bands fill rows 4 to 7, 8 to 11 and 12 to 15; rows 0 to 3 keep the clear colour.
        const SDL_Rect band{0, 4 + 4 * i, 32, 4};
        SDL_SetRenderDrawColor(target->renderer(), bands[i].r, bands[i].g, bands[i].b, bands[i].a);
        SDL_RenderFillRect(target->renderer(), &band);
    }
    // SDL may queue draw commands; presenting carries them out before the pixels are read.
    SDL_RenderPresent(target->renderer());
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(target->save_png(file, error)) << error;
    engine::sdl::SurfacePtr back(IMG_Load(file.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 32);
    EXPECT_EQ(back->h, 16);
    SDL_LockSurface(back.get());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Rows are stepped by pitch in bytes, since a surface may pad its rows beyond width
            // times pixel size.
            const auto* row = static_cast<const Uint8*>(back->pixels) + y * back->pitch;
            Uint32 value = 0;
            SDL_memcpy(&value, row + x * back->format->BytesPerPixel, back->format->BytesPerPixel);
            engine::Color4B c;
            SDL_GetRGBA(value, back->format, &c.r, &c.g, &c.b, &c.a);
            ASSERT_TRUE(near_color(c, target->pixel(x, y), 0)) << x << "," << y;
        }
    }
    SDL_UnlockSurface(back.get());
    // The loop only compares the file with the target, so these fixed colours show that the target
    // itself is right. Row 9 lies in the second band.
    EXPECT_TRUE(near_color(target->pixel(31, 0), {20, 140, 250, 255}, 0));
    EXPECT_TRUE(near_color(target->pixel(31, 9), {5, 200, 30, 128}, 0));
    // Column 32 is one past the right edge, where transparent black is expected.
    EXPECT_TRUE(near_color(target->pixel(32, 0), {0, 0, 0, 0}, 0));
}

TEST(SoftwareTarget, ReportsWhatCannotBeWrittenOrMade) {
    TempDir dir;
    std::string error;
    auto target = engine::sdl::SoftwareTarget::create(8, 8, error);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->save_png(dir.path() / "no-such-folder" / "shot.png", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
    EXPECT_FALSE(engine::sdl::SoftwareTarget::create(0, 10, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quillora_test

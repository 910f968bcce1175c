// The repository's own drawings under test: its catalogue files read from the assets, each
// drawing rasterised at its catalogue size, and measures of the pixels drawn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/formats/art.h"
#include "engine/formats/catalogue.h"
#include "engine/geometry.h"
#include "engine/sdl/handles.h"
#include "sdl_fixture.h"

namespace quillora_test {

// A pixel of an ARGB8888 surface.
[[nodiscard]] engine::Color4B pixel(const SDL_Surface& s, int x, int y);
[[nodiscard]] int alpha_of(const SDL_Surface& s, int x, int y);

// Adds the lines of the repository's catalogue file `file` ("dressup.txt"); a test failure
// when it does not parse.
void read_catalogue(const char* file, engine::AssetCatalogue& into);
// Adds every catalogue file of the repository; a test failure when any does not parse.
void read_all_catalogues(engine::AssetCatalogue& into);

// The drawing of the catalogue line `name` at its catalogue size; null, with a test failure,
// when the line has no drawing or it cannot be drawn.
[[nodiscard]] engine::sdl::SurfacePtr draw_line(engine::ArtTemplates& art,
                                                const engine::AssetCatalogue& catalogue,
                                                const std::string& name);

// The box round the pixels whose alpha is above `alpha`.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;

    [[nodiscard]] int width() const { return right - left + 1; }
    [[nodiscard]] int height() const { return bottom - top + 1; }
};
[[nodiscard]] InkBox ink_box(const SDL_Surface& s, int alpha);

// Share of the pixels inked in either picture that differ by more than a faint shade.
[[nodiscard]] double inked_difference(const SDL_Surface& a, const SDL_Surface& b);

// The design the screens lay their nodes on, in points.
inline constexpr float kDesignWidth = 768;
inline constexpr float kDesignHeight = 1024;

// A drawing laid where a screen puts it. Points are design points from the top-left corner of
// the screen (the screen's own are from the bottom-left).
struct PlacedArt {
    engine::sdl::SurfacePtr art;
    float left = 0, top = 0, scale = 1;

    [[nodiscard]] int alpha(float x, float y) const;
    [[nodiscard]] bool inked(float x, float y) const { return alpha(x, y) > 128; }
    // Calls `visit` with the centre of every inked pixel.
    void each_inked(const std::function<void(float, float)>& visit) const;
};

// Share of `a`'s inked pixels under which `b` is inked too.
[[nodiscard]] double covered(const PlacedArt& a, const PlacedArt& b);

// The top-most inked point of `art` left (or right) of the design x `middle`; at y 1e9 when
// nothing is inked there.
[[nodiscard]] engine::Vec2 top_inked(const PlacedArt& art, float middle, bool left);
// Whether `figure` is inked within five points above `point`, so that what starts there hangs
// from it.
[[nodiscard]] bool hangs_from(const PlacedArt& figure, engine::Vec2 point);

// Draws catalogue lines of the repository and lays them on the 768 by 1024 design. The suite
// reads the catalogue files it needs into `catalogue_`.
class CatalogueArtTest : public SdlEngineTest {
  protected:
    [[nodiscard]] engine::sdl::SurfacePtr draw(const std::string& name) {
        return draw_line(art_, catalogue_, name);
    }
    // The image `name`, `scale`d, centred on the screen's design point (x, y), origin
    // bottom-left.
    [[nodiscard]] PlacedArt place(const std::string& name, float x, float y, float scale = 1);

    engine::AssetRoots roots_{{QUILLORA_ASSETS_DIR}};
    engine::ArtTemplates art_{roots_};
    engine::AssetCatalogue catalogue_;
};

}  // namespace quillora_test

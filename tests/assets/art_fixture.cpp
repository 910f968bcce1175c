/*
 * Loads catalogue entries, renders their SVG drawings to surfaces and measures the result, mostly
 * by pixel alpha. Surface functions work in pixels from the top left; PlacedArt converts between
 * those and design points, and the comparisons of placed drawings are built on its inked() and
 * each_inked(), which share one alpha threshold. A catalogue has to be read before a drawing is
 * asked for by name.
 */
#include "art_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/sdl/svg_art.h"

namespace quillora_test {
namespace {

std::uint32_t argb_of(const SDL_Surface& s, int x, int y) {
    // pitch counts bytes and may exceed four times the width, so the row is found in bytes before
    // pixels are indexed.
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::filesystem::path catalogue_dir() {
    return std::filesystem::path(QUILLORA_ASSETS_DIR) / "catalogue";
}

}  // namespace

engine::Color4B pixel(const SDL_Surface& s, int x, int y) {
    const std::uint32_t p = argb_of(s, x, y);
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
}

int alpha_of(const SDL_Surface& s, int x, int y) {
    return static_cast<int>(argb_of(s, x, y) >> 24);
}

void read_catalogue(const char* file, engine::AssetCatalogue& into) {
    const auto text = engine::read_file(catalogue_dir() / file);
    std::string error;
    EXPECT_TRUE(text && into.parse(*text, file, error)) << file << ": " << error;
}

void read_all_catalogues(engine::AssetCatalogue& into) {
    std::vector<std::string> errors;
    engine::load_catalogue_dir(catalogue_dir(), into, errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

engine::sdl::SurfacePtr draw_line(engine::ArtTemplates& art,
                                  const engine::AssetCatalogue& catalogue,
                                  const std::string& name) {
    const engine::CatalogueEntry* entry = catalogue.find(name);
    if (entry == nullptr || !entry->look.art) {
        ADD_FAILURE() << name << " has no drawing";
        return nullptr;
    }
    const int w = static_cast<int>(entry->size.width);
    const int h = static_cast<int>(entry->size.height);
    std::string error;
    const auto picture = art.picture(entry->look, w, h, error);
    if (!picture) {
        ADD_FAILURE() << name << ": " << error;
        return nullptr;
    }
    auto surface = engine::sdl::rasterise_svg(picture->svg, w, h, error);
    if (!surface) {
        ADD_FAILURE() << name << ": " << error;
    }
    return surface;
}

InkBox ink_box(const SDL_Surface& s, int alpha) {
    // Starts inside out so that the first pixel found sets all four sides. With no ink it stays
    // so, and a surface 10 wide reports a width of -10.
    InkBox box{s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            if (alpha_of(s, x, y) > alpha) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

double inked_difference(const SDL_Surface& a, const SDL_Surface& b) {
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            const std::uint32_t p = argb_of(a, x, y);
            const std::uint32_t q = argb_of(b, x, y);
            // Pixels faint in both pictures are left out of the total. b is read at a's
            // coordinates, so it must be at least as large.
            if ((p >> 24) < 32 && (q >> 24) < 32) {
                continue;
            }
            ++inked;
            // Compares the four channels one by one; 200 against 170 differs, 200 against 180 does
            // not. The break counts a pixel once.
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(static_cast<int>((p >> shift) & 0xff) -
                             static_cast<int>((q >> shift) & 0xff)) > 24) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return inked == 0 ? 0.0 : static_cast<double>(differing) / inked;
}

int PlacedArt::alpha(float x, float y) const {
    // floor, not a plain cast, which would round -0.5 to 0 and take a point just outside for the
    // first pixel.
    const int px = static_cast<int>(std::floor((x - left) / scale));
    const int py = static_cast<int>(std::floor((y - top) / scale));
    if (px < 0 || py < 0 || px >= art->w || py >= art->h) {
        return 0;
    }
    return alpha_of(*art, px, py);
}

void PlacedArt::each_inked(const std::function<void(float, float)>& visit) const {
    for (int y = 0; y < art->h; ++y) {
        for (int x = 0; x < art->w; ++x) {
            if (alpha_of(*art, x, y) > 128) {
                // The half pixel gives the centre: pixel 3 at left 10 and scale 2 lands on 17,
                // which alpha() maps back to 3.
                visit(left + (x + 0.5f) * scale, top + (y + 0.5f) * scale);
            }
        }
    }
}

double covered(const PlacedArt& a, const PlacedArt& b) {
    int total = 0;
    int under = 0;
    a.each_inked([&](float x, float y) {
        ++total;
        under += b.inked(x, y) ? 1 : 0;
    });
    return total == 0 ? 0.0 : static_cast<double>(under) / total;
}

engine::Vec2 top_inked(const PlacedArt& art, float middle, bool left) {
    engine::Vec2 top(0, 1e9f);
    art.each_inked([&](float x, float y) {
        // y grows downwards, so the smallest is highest; on a tie the point visited first stays. A
        // point exactly at middle counts as right.
        if ((x < middle) == left && y < top.y) {
            top = engine::Vec2(x, y);
        }
    });
    return top;
}

bool hangs_from(const PlacedArt& figure, engine::Vec2 point) {
    for (float dy = 1; dy <= 5; dy += 1) {
        if (figure.inked(point.x, point.y - dy)) {
            return true;
        }
    }
    return false;
}

PlacedArt CatalogueArtTest::place(const std::string& name, float x, float y, float scale) {
    PlacedArt placed;
    placed.art = draw(name);
    // art stays null when drawing failed, and alpha() and each_inked() dereference it, so callers
    // must test it first.
    if (placed.art) {
        placed.scale = scale;
        placed.left = x - placed.art->w * scale / 2;
        // Flips y and moves from centre to corner: height 50 at y 924 and scale 1 gives 1024 - 924
        // - 25 = 75.
        placed.top = kDesignHeight - y - placed.art->h * scale / 2;
    }
    return placed;
}

}  // namespace quillora_test

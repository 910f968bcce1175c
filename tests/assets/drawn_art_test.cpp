// The repository's drawings, rasterised at their catalogue sizes, and the plain stand-in for a
// drawing that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

#include "art_fixture.h"
#include "engine/formats/catalogue.h"
#include "engine/sdl/pictures.h"

namespace quillora_test {
namespace {

// Share of pixels that differ by more than a faint shade in any channel.
double difference(const SDL_Surface& a, const SDL_Surface& b) {
    int differing = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            const engine::Color4B p = pixel(a, x, y);
            const engine::Color4B q = pixel(b, x, y);
            if (std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24 ||
                std::abs(p.a - q.a) > 24) {
                ++differing;
            }
        }
    }
    return static_cast<double>(differing) / (a.w * a.h);
}

engine::Texture texture_of(const std::string& name, const engine::CatalogueEntry& entry) {
    engine::Texture t;
    t.name = name;
    t.size = entry.size;
    t.source = engine::TextureSource::placeholder;
    t.look = entry.look;
    return t;
}

class DrawnArt : public SdlEngineTest {
  protected:
    DrawnArt() { read_all_catalogues(catalogue_); }

    // The repository's catalogue lines that are drawn; the activities' lines come later.
    std::map<std::string, engine::CatalogueEntry> drawn() const {
        std::map<std::string, engine::CatalogueEntry> out;
        for (const char* file : {"hub.txt", "menus.txt"}) {
            engine::AssetCatalogue one;
            read_catalogue(file, one);
            for (const auto& [name, entry] : one.entries()) {
                out.emplace(name, entry);
            }
        }
        return out;
    }

    engine::AssetRoots roots_{{QUILLORA_ASSETS_DIR}};
    engine::AssetCatalogue catalogue_;
    engine::TextureCache cache_{roots_, catalogue_};
    engine::sdl::Pictures pictures_{fonts_, cache_, 0};
};

TEST_F(DrawnArt, EveryMenuImageIsDrawnFillingItsBoxAndOpaqueAtItsMiddle) {
    const auto entries = drawn();
    ASSERT_GT(entries.size(), 60u);
    for (const auto& [name, entry] : entries) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(entry.look.art) << "no art clause";
        const int w = static_cast<int>(entry.size.width);
        const int h = static_cast<int>(entry.size.height);
        const auto art = draw_line(cache_.art(), catalogue_, name);
        ASSERT_TRUE(art);
        EXPECT_EQ(art->w, w);
        EXPECT_EQ(art->h, h);
        // The hit area is the whole box: its middle is drawn (the dark backdrop is see-through
        // by design, but not empty).
        EXPECT_GE(pixel(*art, w / 2, h / 2).a, 150);
        // The drawing uses its box: its ink spans most of each side (figures that walk or flap
        // leave some room for their arms, legs and wings).
        const InkBox ink = ink_box(*art, 128);
        EXPECT_GE(ink.width(), w * 6 / 10);
        EXPECT_GE(ink.height(), h * 6 / 10);
    }
}

// The effects' textures are white wherever they are drawn, so that an effect's colour tints the
// whole shape: a grey rim would darken each particle's edge into a dull shade of its colour.
TEST_F(DrawnArt, ParticleTexturesAreWhiteWithoutGreyRims) {
    engine::AssetCatalogue particles;
    read_catalogue("particles.txt", particles);
    ASSERT_GE(particles.entries().size(), 6u);
    for (const auto& [name, entry] : particles.entries()) {
        SCOPED_TRACE(name);
        const auto art = draw_line(cache_.art(), catalogue_, name);
        ASSERT_TRUE(art);
        int inked = 0;
        int darkest = 255;
        for (int y = 0; y < art->h; ++y) {
            for (int x = 0; x < art->w; ++x) {
                const engine::Color4B p = pixel(*art, x, y);
                if (p.a < 24) {
                    continue;
                }
                ++inked;
                darkest = std::min({darkest, int{p.r}, int{p.g}, int{p.b}});
            }
        }
        EXPECT_GT(inked, art->w * art->h / 5);
        EXPECT_GE(darkest, 245);
        EXPECT_EQ(pixel(*art, art->w / 2, art->h / 2).r, 255);
    }
}

TEST_F(DrawnArt, ItemsOfANumberedSetDifferPairwise) {
    // Sets: the names that differ only in their number, drawn from one template.
    std::map<std::string, std::vector<std::string>> sets;
    for (const auto& [name, entry] : drawn()) {
        sets[std::regex_replace(name, std::regex("[0-9]+"), "#")].push_back(name);
    }
    int compared = 0;
    for (const auto& [set, names] : sets) {
        if (names.size() < 4) {
            continue;
        }
        std::vector<engine::sdl::SurfacePtr> art;
        for (const std::string& name : names) {
            const engine::Texture t = texture_of(name, *catalogue_.find(name));
            art.push_back(
                pictures_.take(t, static_cast<int>(t.size.width), static_cast<int>(t.size.height)));
            ASSERT_TRUE(art.back()) << name;
        }
        for (std::size_t i = 0; i < art.size(); ++i) {
            for (std::size_t j = i + 1; j < art.size(); ++j) {
                // Walking frames differ in legs and arms only: a few hundredths of the picture.
                EXPECT_GT(difference(*art[i], *art[j]), 0.005) << names[i] << " vs " << names[j];
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(warnings_containing("not drawn"), 0);
}

struct FallbackCase {
    const char* name;
    const char* template_text;  // null: no template file
};

class ArtFallback : public SdlEngineTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(ArtFallback, GivesThePlainPlaceholderWithOneWarning) {
    if (GetParam().template_text) {
        std::filesystem::create_directories(assets_.path() / "art");
        write_file(assets_.path() / "art" / "bad.svg", GetParam().template_text);
    }
    engine::AssetCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.parse(R"("tile.png" 80x60 rect #2080c0 " " art bad.svg)", "x.txt", error))
        << error;
    engine::TextureCache cache(font_roots_, catalogue);
    engine::sdl::Pictures pictures(fonts_, cache, 1);
    const engine::Texture& t = cache.get("tile.png");
    for (int i = 0; i < 2; ++i) {
        pictures.prepare_new();
        const auto art = pictures.take(t, 80, 60);
        ASSERT_TRUE(art);
        EXPECT_EQ(pixel(*art, 40, 30), (engine::Color4B{0x20, 0x80, 0xc0, 255}));
    }
    EXPECT_EQ(warnings_containing("art of 'tile.png' not drawn"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ArtFallback,
    testing::Values(FallbackCase{"Missing", nullptr},
                    FallbackCase{"UnknownKey", "<svg width=\"{{width}}\">{{colour}}</svg>"},
                    FallbackCase{"NotSvg", "a picture of a cat"},
                    FallbackCase{"DrawsNothing",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" )"
                                 R"(height="{{height}}"></svg>)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillora_test

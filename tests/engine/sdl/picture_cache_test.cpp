// Drawings kept on disk between runs: read back only when everything that made them matches,
// and never trusted when the file is damaged.
#include "engine/sdl/picture_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/formats/catalogue.h"
#include "engine/sdl/pictures.h"
#include "engine/sdl/svg_art.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

namespace fs = std::filesystem;

const char* const kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)"
    R"(<rect width="40" height="30" fill="#30a0f0"/><circle cx="20" cy="15" r="9" fill="#f04060"/>)"
    R"(</svg>)";

std::uint32_t& at(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

bool same_pixels(SDL_Surface& a, SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) {
        return false;
    }
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            if (at(a, x, y) != at(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

engine::sdl::SurfacePtr drawn(int w = 40, int h = 30) {
    std::string error;
    auto surface = engine::sdl::rasterise_svg(kSvg, w, h, error);
    EXPECT_TRUE(surface) << error;
    return surface;
}

TEST(PictureCache, GivesBackExactlyWhatItKept) {
    TempDir dir;
    const engine::sdl::PictureCache cache(dir.path() / "pictures");
    EXPECT_FALSE(cache.load(kSvg, 40, 30));
    auto picture = drawn();
    ASSERT_TRUE(cache.store(kSvg, *picture));
    auto back = cache.load(kSvg, 40, 30);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_TRUE(same_pixels(*back, *picture));
    // Nothing is left behind but the one file.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(cache.dir())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(PictureCache, AnotherDrawingOrSizeIsNotFound) {
    TempDir dir;
    const engine::sdl::PictureCache cache(dir.path());
    ASSERT_TRUE(cache.store(kSvg, *drawn()));
    std::string changed = kSvg;
    changed.replace(changed.find("#f04060"), 7, "#f04061");
    EXPECT_FALSE(cache.load(changed, 40, 30));
    EXPECT_FALSE(cache.load(kSvg, 41, 30));
    EXPECT_FALSE(cache.load(kSvg, 40, 29));
    EXPECT_NE(cache.file_of(kSvg, 40, 30), cache.file_of(changed, 40, 30));
    EXPECT_NE(cache.file_of(kSvg, 40, 30), cache.file_of(kSvg, 30, 40));
}

TEST(PictureCache, IgnoresADamagedFile) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"header only", [](const fs::path& f) { fs::resize_file(f, 16); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "x"; }},
        {"other magic",
         [](const fs::path& f) {
             std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).write("X", 1);
         }},
        {"other size",
         [](const fs::path& f) {
             std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(8);
             file.write("\x29\0\0\0", 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const engine::sdl::PictureCache cache(dir.path());
        ASSERT_TRUE(cache.store(kSvg, *drawn()));
        c.damage(cache.file_of(kSvg, 40, 30));
        EXPECT_FALSE(cache.load(kSvg, 40, 30));
    }
}

TEST(PictureCache, ANonFolderPlaceOnlyMeansNotKept) {
    TempDir dir;
    write_file(dir.path() / "file", "not a folder");
    const engine::sdl::PictureCache cache(dir.path() / "file" / "pictures");
    EXPECT_FALSE(cache.store(kSvg, *drawn()));
    EXPECT_FALSE(cache.load(kSvg, 40, 30));
}

// Pictures read a kept drawing in place of drawing it: a planted file of the right name shows.
class KeptPictures : public SdlEngineTest {
  protected:
    KeptPictures() {
        std::filesystem::create_directories(assets_.path() / "art");
        write_file(assets_.path() / "art" / "disc.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" )"
                   R"(height="{{height}}" viewBox="0 0 10 10" preserveAspectRatio="none">)"
                   R"(<rect width="10" height="10" fill="{{fill}}"/></svg>)");
        std::string error;
        EXPECT_TRUE(
            catalogue_.parse(R"("tile.png" 60x40 rect #2080c0 " " art disc.svg)", "x.txt", error))
            << error;
    }

    engine::sdl::SurfacePtr take(unsigned workers) {
        engine::TextureCache textures(font_roots_, catalogue_);
        engine::sdl::Pictures pictures(fonts_, textures, workers, cache_dir_.path());
        pictures.prepare_new();
        return pictures.take(textures.get("tile.png"), 60, 40);
    }

    engine::AssetCatalogue catalogue_;
    TempDir cache_dir_;
};

TEST_F(KeptPictures, AreReadInsteadOfDrawnAndMatchAFreshDrawing) {
    for (unsigned workers : {0u, 2u}) {
        SCOPED_TRACE(workers);
        for (const auto& entry : fs::directory_iterator(cache_dir_.path())) {
            fs::remove(entry.path());
        }
        auto first = take(workers);
        ASSERT_TRUE(first);
        EXPECT_EQ(at(*first, 30, 20), 0xff2080c0u);
        auto again = take(workers);
        ASSERT_TRUE(again);
        EXPECT_TRUE(same_pixels(*first, *again));

        // Replace the kept pixels: the next run shows them, so it did not draw the art again.
        fs::path kept;
        for (const auto& entry : fs::directory_iterator(cache_dir_.path())) {
            kept = entry.path();
        }
        ASSERT_FALSE(kept.empty());
        std::fstream file(kept, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(16);
        const std::uint32_t green = 0xff00ff00u;
        file.write(reinterpret_cast<const char*>(&green), 4);
        file.close();
        auto planted = take(workers);
        ASSERT_TRUE(planted);
        EXPECT_EQ(at(*planted, 0, 0), green);
        EXPECT_EQ(at(*planted, 30, 20), 0xff2080c0u);
    }
}

}  // namespace
}  // namespace quillora_test

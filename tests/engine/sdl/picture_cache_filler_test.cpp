// The background filling of the picture cache: it keeps exactly the drawings a screen would
// make, skips what it cannot or need not draw, and stops on request without leaving a file
// half written.
#include "engine/sdl/picture_cache_filler.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <string>

#include "engine/sdl/pictures.h"
#include "sdl_fixture.h"

namespace quillora_test {
namespace {

namespace fs = std::filesystem;

class PictureCacheFillerTest : public SdlEngineTest {
  protected:
    PictureCacheFillerTest() {
        fs::create_directories(assets_.path() / "art");
        write_file(assets_.path() / "art" / "dot.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" )"
                   R"(height="{{height}}" viewBox="0 0 10 10" preserveAspectRatio="none">)"
                   R"(<circle cx="5" cy="5" r="{{r}}" fill="{{fill}}"/></svg>)");
        // A real file of that name is shown instead of its drawing.
        write_png(assets_.path() / "Photo.png", 8, 8, {10, 20, 30, 255});
    }

    void read(const std::string& lines) {
        std::string error;
        ASSERT_TRUE(catalogue_.parse(lines, "test.txt", error)) << error;
    }

    [[nodiscard]] std::set<fs::path> kept() const {
        std::set<fs::path> files;
        if (fs::exists(cache_dir_.path())) {
            for (const auto& entry : fs::directory_iterator(cache_dir_.path())) {
                files.insert(entry.path());
            }
        }
        return files;
    }

    engine::AssetCatalogue catalogue_;
    TempDir cache_dir_;
};

TEST_F(PictureCacheFillerTest, KeepsWhatTheScreensWouldDrawAndNothingElse) {
    read(R"("Dot-%d.png" 1..3 40x30 ellipse #4a90d9 art dot.svg r=2|3|4
"Wide.png" 90x20 rect #c04080 " " art dot.svg r=5
"Photo.png" 40x40 rect #808080 art dot.svg r=3
"Broken.png" 40x40 rect #808080 art missing.svg
"Plain.png" 40x40 rect #808080)");
    {
        engine::sdl::PictureCacheFiller filler(font_roots_, catalogue_, cache_dir_.path());
        filler.wait();
        EXPECT_EQ(filler.stored(), 4u);
    }
    const std::set<fs::path> filled = kept();
    EXPECT_EQ(filled.size(), 4u);

    // Drawing every image through the pictures finds each one kept: no file is added.
    engine::TextureCache textures(font_roots_, catalogue_);
    engine::sdl::Pictures pictures(fonts_, textures, 0, cache_dir_.path());
    for (const char* name : {"Dot-1.png", "Dot-2.png", "Dot-3.png", "Wide.png"}) {
        SCOPED_TRACE(name);
        const engine::Texture& texture = textures.get(name);
        EXPECT_TRUE(pictures.take(texture, static_cast<int>(texture.size.width),
                                  static_cast<int>(texture.size.height)));
    }
    EXPECT_EQ(kept(), filled);

    // A later start finds everything kept and writes nothing.
    engine::sdl::PictureCacheFiller again(font_roots_, catalogue_, cache_dir_.path());
    again.wait();
    EXPECT_EQ(again.stored(), 0u);
    EXPECT_EQ(kept(), filled);
}

TEST_F(PictureCacheFillerTest, StopsWhenAskedWithEveryFileWhole) {
    read(R"("Big-%d.png" 1..40 300x300 ellipse #4a90d9 art dot.svg r=%d)");
    std::size_t first = 0;
    {
        engine::sdl::PictureCacheFiller filler(font_roots_, catalogue_, cache_dir_.path());
        filler.stop();
        first = filler.stored();
    }
    // The thread is gone: nothing is written after the stop, and no temporary file is left.
    EXPECT_EQ(kept().size(), first);
    for (const fs::path& file : kept()) {
        EXPECT_EQ(file.extension(), ".qpic") << file;
        // Whole: its 24-byte header and as many bytes as the header says its stream holds.
        std::ifstream in(file, std::ios::binary);
        std::array<unsigned char, 24> header{};
        in.read(reinterpret_cast<char*>(header.data()), header.size());
        const std::uintmax_t packed =
            header[20] | header[21] << 8 | header[22] << 16 | std::uintmax_t{header[23]} << 24;
        EXPECT_EQ(fs::file_size(file), 24u + packed) << file;
    }
    // A later start makes the rest.
    engine::sdl::PictureCacheFiller rest(font_roots_, catalogue_, cache_dir_.path());
    rest.wait();
    EXPECT_EQ(first + rest.stored(), 40u);
    EXPECT_EQ(kept().size(), 40u);
}

}  // namespace
}  // namespace quillora_test

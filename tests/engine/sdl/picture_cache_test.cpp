// Drawings kept on disk between runs: read back only when everything that made them matches,
// and never trusted when the file is damaged.
#include "engine/sdl/picture_cache.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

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

// The pitch counts bytes, so the row is found with a byte pointer before the cast to whole pixels.
// The surface must have 32-bit pixels and x and y must lie inside it; neither is checked.
std::uint32_t& at(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// Compares pixel by pixel, not the memory as one block, since rows may end in padding that differs
// between two equal pictures. Both surfaces need the same 32-bit format for the values to mean the
// same colours.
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

// EXPECT is used because an ASSERT cannot stand in a function that returns a value. A failed
// drawing is reported with the rasteriser's message and comes back null.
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
    // The comparison below reads raw 32-bit values, so the order of the channels has to be settled
    // first.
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
    // One digit of the circle's colour changes and the text keeps its length, so neither length
    // nor size can tell the drawings apart.
    changed.replace(changed.find("#f04060"), 7, "#f04061");
    EXPECT_FALSE(cache.load(changed, 40, 30));
    EXPECT_FALSE(cache.load(kSvg, 41, 30));
    EXPECT_FALSE(cache.load(kSvg, 40, 29));
    EXPECT_NE(cache.file_of(kSvg, 40, 30), cache.file_of(changed, 40, 30));
    // 30x40 has as many pixels as 40x30: the name has to depend on which side is which.
    EXPECT_NE(cache.file_of(kSvg, 40, 30), cache.file_of(kSvg, 30, 40));
}

// The file's layout: a header of magic, version, width, height and the stream's length, then
// the rows deflated.
constexpr std::size_t kHeader = 24;

// Eight bytes of magic and four fields of four bytes make the 24 of kHeader: version at offset 8,
// width at 12, height at 16, the stream's length at 20. The fields are copied in the machine's own
// byte order, while the literals in the tests spell them lowest byte first, so the two agree on a
// little-endian machine.
std::string header(std::uint32_t version, std::uint32_t width, std::uint32_t height,
                   std::uint32_t packed) {
    std::string bytes = "QPICTURE";
    for (const std::uint32_t field : {version, width, height, packed}) {
        bytes.append(reinterpret_cast<const char*>(&field), sizeof field);
    }
    return bytes;
}

// A file of the current layout holding `rows` deflated.
std::string kept_file(std::uint32_t width, std::uint32_t height, const std::string& rows) {
    // compress takes the room available in `packed` and leaves the length really used there.
    // compressBound gives enough room for the worst case, and the unused tail is cut off
    // afterwards, so that the header's length matches the stream.
    uLongf packed = compressBound(rows.size());
    std::string stream(packed, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(stream.data()), &packed,
                       reinterpret_cast<const Bytef*>(rows.data()), rows.size()),
              Z_OK);
    stream.resize(packed);
    return header(2, width, height, static_cast<std::uint32_t>(packed)) + stream;
}

// Copies the pixels of each row without the padding the pitch may add, as the file holds them:
// 40x30 gives 30 rows of 160 bytes, 4800 in all.
std::string rows_of(const SDL_Surface& picture) {
    std::string rows;
    for (int y = 0; y < picture.h; ++y) {
        rows.append(static_cast<const char*>(picture.pixels) + y * picture.pitch,
                    static_cast<std::size_t>(picture.w) * 4);
    }
    return rows;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureCache, KeepsTheRowsDeflated) {
    TempDir dir;
    const engine::sdl::PictureCache cache(dir.path());
    // The drawing is scaled up ten times each way from its own 40x30. The limit below is a
    // twentieth of the rows, 24,000 bytes, which rows stored as they are could not meet.
    auto picture = drawn(400, 300);
    ASSERT_TRUE(cache.store(kSvg, *picture));
    // Two flat colours: far less than the 480,000 bytes of rows.
    EXPECT_LT(fs::file_size(cache.file_of(kSvg, 400, 300)), 400u * 300u * 4u / 20u);
    auto back = cache.load(kSvg, 400, 300);
    ASSERT_TRUE(back);
    EXPECT_TRUE(same_pixels(*back, *picture));
}

TEST(PictureCache, IgnoresADamagedOrForeignFile) {
    const std::string rows = rows_of(*drawn());
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // The returned function keeps its own copy of the bytes, since it runs long after this call's
    // argument is gone.
    const auto replace = [](std::string bytes) {
        return [bytes](const fs::path& f) { write_file(f, bytes); };
    };
    // Opening for both reading and writing keeps the existing content, so just the bytes at `at`
    // change and the file's length stays the same.
    const auto change = [](std::streamoff at, std::string bytes) {
        return [at, bytes](const fs::path& f) {
            std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(at);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
    };
    // The byte strings state their length because they contain zeros, at which a plain literal
    // would end. Width 0x29 is 41 in place of 40. "rows short" and "rows long" are valid streams
    // with a correct packed length, so it takes the count of inflated bytes, 4796 or 4804 in place
    // of 4800, to refuse them. In the last case an old width of 2 lies where the version is now
    // read, so the version alone does not give it away.
    const Case cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"header only", [](const fs::path& f) { fs::resize_file(f, kHeader); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "x"; }},
        {"other magic", change(0, "X")},
        {"other version", change(8, std::string("\x03\0\0\0", 4))},
        {"other size", change(12, std::string("\x29\0\0\0", 4))},
        {"a byte of the stream flipped", change(kHeader + 12, "\x5a")},
        {"rows short", replace(kept_file(40, 30, rows.substr(4)))},
        {"rows long", replace(kept_file(40, 30, rows + "ABCD"))},
        // What the first version wrote: the rows as they are, after the width and height.
        {"uncompressed rows of the old layout",
         replace(std::string("QPICTURE") + std::string("\x28\0\0\0\x1e\0\0\0", 8) + rows)},
        {"old layout that reads as this version",
         replace(std::string("QPICTURE") + std::string("\x02\0\0\0\x28\0\0\0", 8) + rows)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, with a file the cache itself wrote, so the miss below comes
        // from this case's damage.
        TempDir dir;
        const engine::sdl::PictureCache cache(dir.path());
        ASSERT_TRUE(cache.store(kSvg, *drawn()));
        c.damage(cache.file_of(kSvg, 40, 30));
        EXPECT_FALSE(cache.load(kSvg, 40, 30));
    }
    // The layout those cases copy is the one that reads.
    TempDir dir;
    const engine::sdl::PictureCache cache(dir.path());
    // Had kept_file built a wrong layout, the cases made with it would be refused for that reason
    // and prove nothing about their rows.
    write_file(cache.file_of(kSvg, 40, 30), kept_file(40, 30, rows));
    auto back = cache.load(kSvg, 40, 30);
    ASSERT_TRUE(back);
    EXPECT_EQ(rows_of(*back), rows);
}

TEST(PictureCache, ANonFolderPlaceOnlyMeansNotKept) {
    TempDir dir;
    write_file(dir.path() / "file", "not a folder");
    const engine::sdl::PictureCache cache(dir.path() / "file" / "pictures");
    // Failure to keep a picture is reported by the return value; a caller can go on with the
    // picture it has drawn.
    EXPECT_FALSE(cache.store(kSvg, *drawn()));
    EXPECT_FALSE(cache.load(kSvg, 40, 30));
}

// Pictures read a kept drawing in place of drawing it: a planted file of the right name shows.
class KeptPictures : public SdlEngineTest {
  protected:
    // The rectangle covers the whole view box and stretches with the picture, so every pixel of
    // the tile has the catalogue's fill colour, which the tests below rely on.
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

    // Stands for one run of the program: the textures and pictures are built anew and dropped on
    // return, so nothing but the files in cache_dir_ carries over from one call to the next. The
    // size asked for is the one in the catalogue line.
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
        // Emptied for each number of workers; otherwise the second round would start with the file
        // the first one left.
        for (const auto& entry : fs::directory_iterator(cache_dir_.path())) {
            fs::remove(entry.path());
        }
        auto first = take(workers);
        ASSERT_TRUE(first);
        // The fill #2080c0 with full alpha in front, as ARGB8888 stores it.
        EXPECT_EQ(at(*first, 30, 20), 0xff2080c0u);
        auto again = take(workers);
        ASSERT_TRUE(again);
        EXPECT_TRUE(same_pixels(*first, *again));

        // Replace the kept pixels: the next run shows them, so it did not draw the art again.
        fs::path kept;
        // The file is found by listing the folder, which was emptied above and has since served
        // the tile alone.
        for (const auto& entry : fs::directory_iterator(cache_dir_.path())) {
            kept = entry.path();
        }
        ASSERT_FALSE(kept.empty());
        const std::uint32_t green = 0xff00ff00u;
        std::string rows = rows_of(*first);
        // The first four bytes of the rows are the top left pixel. Replacing four with four keeps
        // the rows at 60 * 40 * 4 = 9600 bytes, so the file still counts as whole, and the middle
        // of the tile stays as it was.
        rows.replace(0, 4, reinterpret_cast<const char*>(&green), 4);
        write_file(kept, kept_file(60, 40, rows));
        auto planted = take(workers);
        ASSERT_TRUE(planted);
        EXPECT_EQ(at(*planted, 0, 0), green);
        EXPECT_EQ(at(*planted, 30, 20), 0xff2080c0u);

        // A file the first version wrote there is drawn afresh and written again as it should.
        write_file(kept, std::string("QPICTURE") + std::string("\x3c\0\0\0\x28\0\0\0", 8) +
                             rows_of(*planted));
        auto redrawn = take(workers);
        ASSERT_TRUE(redrawn);
        // The old file still carried the green pixel, so the fill colour here shows that its rows
        // were not used.
        EXPECT_EQ(at(*redrawn, 0, 0), 0xff2080c0u);
        EXPECT_TRUE(same_pixels(*redrawn, *first));
        EXPECT_GT(read_file(kept).size(), kHeader);
        // The four bytes after the magic now hold version 2, where the old file had its width,
        // 0x3c or 60.
        EXPECT_EQ(read_file(kept).substr(8, 4), std::string("\x02\0\0\0", 4));
    }
}

}  // namespace
}  // namespace quillora_test

/*
 * Checks how sprites, textures and asset lookup behave together when an image is a real file, a
 * catalogue entry, damaged or unknown. The fixture gives the engine an empty temporary folder and
 * a four-line catalogue; a test then writes small hand-built PNG headers into that folder and asks
 * the texture store for names. Files must be written before a name is first requested, because
 * textures are shared and keep their address afterwards. A recording canvas captures what a sprite
 * draws, and the remaining cases exercise the PNG probe, name checking, root order and label
 * measuring directly.
 */
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "support/param_name.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// The checksum PNG chunks carry, worked out bit by bit: start from all ones, shift right with the
// reflected polynomial, invert at the end. Reading bytes as unsigned char matters, since a signed
// 0x89 would widen with its upper bits set and spoil the xor.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
        }
    }
    return ~crc;
}

// Big-endian, as PNG stores its integers: each cast keeps the low eight bits of the shifted value,
// so 13 becomes 00 00 00 0d.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Signature and header chunk of a PNG of that size; `type` replaces "IHDR" for broken files.
std::string png(std::uint32_t width, std::uint32_t height, const std::string& type = "IHDR") {
    // The explicit 5 keeps the three zero bytes; without it the string would end at the first of
    // them. Width, height and these five bytes make 4 + 4 + 5 = 13 bytes of data.
    const std::string body = type + be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    // The length counts the data alone, while the checksum covers type and data. The result is 8 +
    // 4 + 17 + 4 = 33 bytes, with the checksum starting at offset 29; the cut cases further down
    // rely on these offsets.
    return kSignature + be32(13) + body + be32(crc32(body));
}

// An ofstream does not create folders, so they come first. Binary mode keeps the line ends inside
// the PNG signature as they are, and the temporary stream closes within the statement, so the file
// is complete on return.
void write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The asset folder exists before the engine that looks into it.
struct AssetFolder {
    TempDir assets;
};

AssetCatalogue test_catalogue() {
    AssetCatalogue catalogue;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(
        catalogue.parse("small.png 40x30 rect #ff0000\n"
                        "big.png 200x100 ellipse #00ff00 \"Big one\"\n"
                        "real.png 100x100 rect #000000\n"
                        "broken.png 50x60 rounded #0000ff\n",
                        "test.txt", error))
        << error;
    return catalogue;
}

// Bases are built in the order listed, so the folder's path is valid when the engine receives it,
// and the folder is removed only after the engine is gone. Swapping the two bases would break
// both.
class SpriteTest : protected AssetFolder, public EngineFixture {
  protected:
    SpriteTest() : EngineFixture(AssetRoots({assets.path()}), test_catalogue()) {}

    // Counts warning lines, not occurrences: a line holding the text twice adds one.
    [[nodiscard]] int warnings_mentioning(const std::string& text) {
        int count = 0;
        for (const std::string& line : log().warnings()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SpriteTest, TakesTheImageSizeAndACentredAnchor) {
    auto sprite = Sprite::create("big.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->content_size(), (Size{200, 100}));
    EXPECT_EQ(sprite->anchor_point(), (Vec2{0.5f, 0.5f}));
    // Nothing was written to the folder, so the size and look come from the catalogue line.
    EXPECT_EQ(sprite->image()->source, TextureSource::placeholder);
    EXPECT_EQ(sprite->image()->look.shape, Shape::ellipse);
    EXPECT_EQ(sprite->image()->look.label, "Big one");
}

TEST_F(SpriteTest, SetImageKeepsPlacementAndTakesTheNewSize) {
    Sprite* sprite = scene().add_child(Sprite::create("small.png"), 4);
    sprite->set_position(10, 20);
    sprite->set_scale(2, 3);
    sprite->set_rotation(30);
    sprite->set_image("big.png");
    EXPECT_EQ(sprite->image()->name, "big.png");
    EXPECT_EQ(sprite->content_size(), (Size{200, 100}));
    EXPECT_EQ(sprite->position(), (Vec2{10, 20}));
    EXPECT_EQ(sprite->scale_x(), 2.0f);
    EXPECT_EQ(sprite->scale_y(), 3.0f);
    EXPECT_EQ(sprite->rotation(), 30.0f);
    EXPECT_EQ(sprite->z_order(), 4);
    EXPECT_EQ(sprite->anchor_point(), (Vec2{0.5f, 0.5f}));
}

// The images a sprite draws, with where each lands in the world.
class ImageCanvas : public Canvas {
  public:
    struct Drawn {
        std::string name;
        Rect world;
        std::uint8_t opacity;
    };
    void draw_image(const Texture& texture, const Transform& world, Size size,
                    std::uint8_t opacity) override {
        // The name is copied, and the box is the image's local rectangle from (0, 0) carried
        // through the world transform.
        drawn.push_back({texture.name, world.apply(Rect({0, 0}, size)), opacity});
    }
    void draw_rect(const Transform&, Size, Color4B) override {}
    void draw_text(std::string_view, const TextStyle&, const Transform&, Size,
                   std::uint8_t) override {}
    void draw_particles(const Texture*, const ParticleQuad*, std::size_t, bool) override {}
    std::vector<Drawn> drawn;
};

TEST_F(SpriteTest, AnOverlayIsDrawnOverTheImageInItsBoxAndIsNoPartOfIt) {
    Sprite* sprite = scene().add_child(Sprite::create("big.png"));
    sprite->set_position(300, 200);  // the box runs from (200, 150)
    sprite->set_scale(2);            // to (400, 250) at scale 1, twice as far out now
    sprite->set_opacity(90);
    const Texture& look = engine().textures().get("small.png");
    sprite->set_overlay(&look, Rect(10, 20, 40, 30));
    EXPECT_EQ(sprite->image()->name, "big.png");
    EXPECT_EQ(sprite->content_size(), (Size{200, 100}));

    ImageCanvas canvas;
    sprite->visit(canvas, Transform::identity());
    ASSERT_EQ(canvas.drawn.size(), 2u);
    EXPECT_EQ(canvas.drawn[0].name, "big.png");
    EXPECT_EQ(canvas.drawn[1].name, "small.png");
    // At scale 2 the 200x100 box covers 400x200 around (300, 200), so it starts at (100, 100). The
    // overlay's offset (10, 20) doubles to (20, 40) and its 40x30 size to 80x60.
    EXPECT_EQ(canvas.drawn[1].world.origin, (Vec2{100 + 20, 100 + 40}));
    EXPECT_EQ(canvas.drawn[1].world.size, (Size{80, 60}));
    EXPECT_EQ(canvas.drawn[1].opacity, 90);

    // A null texture takes the overlay away. The canvas only ever appends, so it has to be emptied
    // before the second visit is counted.
    sprite->set_overlay(nullptr, {});
    canvas.drawn.clear();
    sprite->visit(canvas, Transform::identity());
    EXPECT_EQ(canvas.drawn.size(), 1u);
}

TEST_F(SpriteTest, EmptyNamesAreRefusedWithAWarning) {
    EXPECT_EQ(Sprite::create(""), nullptr);
    auto sprite = Sprite::create("small.png");
    sprite->set_image("");
    EXPECT_EQ(sprite->image()->name, "small.png");
    // One warning from create and one from set_image; the refused set_image leaves the earlier
    // picture in place.
    EXPECT_EQ(log().warnings().size(), 2u);
}

TEST_F(SpriteTest, RealFileBeatsTheCatalogue) {
    // The catalogue says 100x100 for this name, so a size of 33x17 can only have come from the
    // file. The second file has no catalogue line at all.
    write(assets.path() / "real.png", png(33, 17));
    write(assets.path() / "ui" / "inner.png", png(5, 7));
    const Texture& real = engine().textures().get("real.png");
    EXPECT_EQ(real.source, TextureSource::file);
    EXPECT_EQ(real.size, (Size{33, 17}));
    EXPECT_EQ(real.file, assets.path() / "real.png");
    EXPECT_EQ(engine().textures().get("ui/inner.png").size, (Size{5, 7}));
    EXPECT_TRUE(log().warnings().empty());
}

// `what` becomes part of the test's name, so it may hold only letters, digits and underscores;
// `why` is the text expected right after the quoted path in the warning.
struct BadPng {
    const char* what;
    std::string bytes;
    std::string why;
};

class SpriteBadPng : public SpriteTest, public testing::WithParamInterface<BadPng> {};

TEST_P(SpriteBadPng, FallsBackWithAWarningNamingFileAndFault) {
    const BadPng& c = GetParam();
    // The same bytes go under a name the catalogue lists and one it does not, which separates the
    // placeholder from the last-resort fallback.
    write(assets.path() / "broken.png", c.bytes);
    write(assets.path() / "lost.png", c.bytes);

    const Texture& catalogued = engine().textures().get("broken.png");
    EXPECT_EQ(catalogued.source, TextureSource::placeholder);
    EXPECT_EQ(catalogued.size, (Size{50, 60}));
    EXPECT_EQ(warnings_mentioning((assets.path() / "broken.png").string() + "' " + c.why), 1);

    const Texture& unknown = engine().textures().get("lost.png");
    EXPECT_EQ(unknown.source, TextureSource::fallback);
    EXPECT_EQ(unknown.size, kFallbackTextureSize);
}

// Each case breaks one thing. Cutting at 30 leaves a single checksum byte, and cutting at 29 drops
// all four so that zeros can stand in their place. The wrong chunk type and the bad sizes still
// carry a correct checksum, because png() computes it over the altered body.
INSTANTIATE_TEST_SUITE_P(
    Files, SpriteBadPng,
    testing::Values(BadPng{"text", "hello, not an image", "is not a PNG file"},
                    BadPng{"empty", "", "is not a PNG file"},
                    BadPng{"signature_only", kSignature, "is a truncated PNG file"},
                    BadPng{"cut_in_header", png(10, 10).substr(0, 30), "is a truncated PNG file"},
                    BadPng{"other_chunk", png(10, 10, "IDAT"), "has no PNG header chunk"},
                    BadPng{"bad_crc", png(10, 10).substr(0, 29) + std::string(4, '\0'),
                           "has a damaged PNG header chunk"},
                    BadPng{"zero_width", png(0, 5), "has an unusable size 0x5"},
                    BadPng{"too_tall", png(5, 16385), "has an unusable size 5x16385"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SpriteTest, UnknownNameGetsTheDefaultPictureAndOneWarning) {
    const Texture& first = engine().textures().get("nowhere.png");
    const Texture& again = engine().textures().get("nowhere.png");
    auto sprite = Sprite::create("nowhere.png");
    // Both requests and the sprite share one texture object, which is why three uses of the name
    // give a single warning.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(sprite->image(), &first);
    EXPECT_EQ(first.source, TextureSource::fallback);
    EXPECT_EQ(first.look.label, "nowhere.png");
    EXPECT_EQ(sprite->content_size(), kFallbackTextureSize);
    EXPECT_EQ(warnings_mentioning("nowhere.png"), 1);
    EXPECT_EQ(log().warnings().size(), 1u);
}

TEST_F(SpriteTest, UndecodableFileTurnsIntoThePlaceholderInPlace) {
    write(assets.path() / "real.png", png(33, 17));
    const Texture& texture = engine().textures().get("real.png");
    ASSERT_EQ(texture.source, TextureSource::file);
    engine().textures().mark_unreadable("real.png");
    // The texture changes where it stands, so references and sprite pointers taken earlier stay
    // valid and see the catalogue's 100x100 in place of 33x17.
    EXPECT_EQ(&engine().textures().get("real.png"), &texture);
    EXPECT_EQ(texture.source, TextureSource::placeholder);
    EXPECT_EQ(texture.size, (Size{100, 100}));
    EXPECT_FALSE(texture.file);
}

TEST(PngProbe, ReportsAMissingFile) {
    std::string error;
    EXPECT_FALSE(read_png_size("/nonexistent/quillora.png", error));
    EXPECT_EQ(error, "cannot be opened");
}

struct NameCase {
    const char* name;
    bool safe;
};

class AssetNames : public testing::TestWithParam<NameCase> {};

// Only the name is judged; no file has to exist. Two dots count only as a whole path component, so
// "..a/b.." passes, while "a/.." is refused although it climbs no higher than the root.
TEST_P(AssetNames, RefusesNamesThatLeaveTheRoots) {
    EXPECT_EQ(AssetRoots::is_safe_name(GetParam().name), GetParam().safe) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, AssetNames,
    testing::Values(NameCase{"a.png", true}, NameCase{"fonts/Marker Felt.ttf", true},
                    NameCase{"./a.png", true}, NameCase{"..a/b..", true}, NameCase{"", false},
                    NameCase{"/etc/passwd", false}, NameCase{"\\share\\x", false},
                    NameCase{"..", false}, NameCase{"../x.png", false},
                    NameCase{"a/../../x.png", false}, NameCase{"a\\..\\x.png", false},
                    NameCase{"a/..", false}, NameCase{"C:x.png", false}),
    [](const auto& info) { return param_name(info.index, info.param.name); });

TEST(AssetRootsFind, FirstRootHoldingARegularFileWins) {
    TempDir first, second;
    write(first.path() / "both.png", "1");
    write(second.path() / "both.png", "2");
    write(second.path() / "second.png", "2");
    // A folder with the wanted name must not end the search: the lookup passes over it and takes
    // the regular file in the second root.
    std::filesystem::create_directories(first.path() / "folder.png");
    write(second.path() / "folder.png", "2");
    write(first.path() / "outside.png", "1");
    const AssetRoots roots({first.path(), second.path()});

    EXPECT_EQ(roots.find("both.png"), first.path() / "both.png");
    EXPECT_EQ(roots.find("second.png"), second.path() / "second.png");
    EXPECT_EQ(roots.find("folder.png"), second.path() / "folder.png");
    EXPECT_FALSE(roots.find("absent.png"));
    // Seen from the first root this path leads back to a file that does exist, so the refusal
    // comes from the name and not from a failed lookup.
    const std::string escape = "../" + first.path().filename().string() + "/outside.png";
    EXPECT_FALSE(roots.find(escape));
    EXPECT_EQ(read_file(first.path() / "both.png"), "1");
    EXPECT_FALSE(read_file(first.path() / "folder.png"));
}

TEST_F(SpriteTest, LabelSizeFollowsTheMeasuredText) {
    // The headless measurer: 0.5 × size per character, 1.2 × size per line.
    auto label = Label::create_with_ttf("Play", "fonts/Marker Felt.ttf", 20);
    // Four characters at 0.5 × 20 make 40, and one line at 1.2 × 20 makes 24.
    EXPECT_EQ(label->content_size(), (Size{40, 24}));
    EXPECT_EQ(label->color(), (Color3B{255, 255, 255}));
    label->set_string("Hi");
    EXPECT_EQ(label->content_size(), (Size{20, 24}));

    // A width of 300 fixes the box while the height of 0 follows the text. The longer string has
    // 18 characters, 180 wide, so it still fits on one line.
    auto boxed = Label::create_with_ttf("Play", "f.ttf", 20, {300, 0});
    EXPECT_EQ(boxed->content_size(), (Size{300, 24}));
    boxed->set_string("A much longer line");
    EXPECT_EQ(boxed->content_size(), (Size{300, 24}));
}

}  // namespace
}  // namespace engine

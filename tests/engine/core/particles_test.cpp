/*
 * Follows a particle effect from its property list to the quads it draws. Text goes through
 * parse_plist into a dictionary, read_particle_definition turns that into a ParticleDefinition,
 * and a ParticleEffect built from it runs in a scene. The tests take these stages in turn, with
 * tables of bad input that fix the exact error messages. The effect tests write a file into a
 * temporary asset folder or fill in a definition by hand, step the engine and then inspect
 * particle counts, warnings or the quads caught by a canvas. Their expected numbers rest on 60
 * steps to a second.
 */
#include "engine/particles.h"
#include "engine/stock/stock_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/formats/plist.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "support/param_name.h"
#include "support/particle_canvas.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Mixes spacing, entities, CDATA, self-closed tags and nested containers in one valid document.
// The mangling test below also cuts and corrupts copies of it.
const std::string kGoodPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- written by hand -->
<plist version="1.0">
<dict>
    <key>maxParticles</key>
    <integer>120</integer>
    <key>duration</key>
    <real>-1</real>
    <key>angle</key><real> 90.5 </real>
    <key>gravityx</key><real>+2e1</real>
    <key>textureFileName</key>
    <string>star &amp; &lt;moon&gt; &quot;&apos;&#x41;&#66;</string>
    <key>emptyString</key><string/>
    <key>cdata</key><string><![CDATA[a<b]]></string>
    <key>on</key><true/>
    <key>off</key><false></false>
    <key>nested</key>
    <dict><key>inner</key><array><real>1</real><dict/></array></dict>
    <key>after</key><integer>7</integer>
</dict>
</plist>
)";

TEST(Plist, ReadsValuesEntitiesAndSkipsNestedContainers) {
    std::string error;
    const auto dict = parse_plist(kGoodPlist, error);
    ASSERT_TRUE(dict) << error;
    // Both <integer> and <real> arrive as double, so a reader of the dictionary has one number
    // type to handle.
    EXPECT_EQ(std::get<double>(dict->at("maxParticles")), 120);
    EXPECT_EQ(std::get<double>(dict->at("duration")), -1);
    // The spaces around the number in the file are ignored.
    EXPECT_EQ(std::get<double>(dict->at("angle")), 90.5);
    // A leading plus sign and an exponent are accepted: +2e1 is 20.
    EXPECT_EQ(std::get<double>(dict->at("gravityx")), 20);
    // Named entities and both forms of character reference are decoded: &#x41; is hexadecimal for
    // A and &#66; is decimal for B.
    EXPECT_EQ(std::get<std::string>(dict->at("textureFileName")), "star & <moon> \"'AB");
    EXPECT_EQ(std::get<std::string>(dict->at("emptyString")), "");
    EXPECT_EQ(std::get<std::string>(dict->at("cdata")), "a<b");
    EXPECT_TRUE(std::get<bool>(dict->at("on")));
    EXPECT_FALSE(std::get<bool>(dict->at("off")));
    // A nested container is dropped along with its key, and its inner keys do not leak into the
    // outer dictionary.
    EXPECT_FALSE(dict->contains("nested"));
    EXPECT_FALSE(dict->contains("inner"));
    // The key after the nested container is still found, so skipping ends exactly at the matching
    // closing tag.
    EXPECT_EQ(std::get<double>(dict->at("after")), 7);
}

// A document that must be refused, with the whole message expected for it.
struct BadPlist {
    std::string xml;
    std::string error;
};

class PlistError : public testing::TestWithParam<BadPlist> {};

// Compares the complete message, so a change of wording or of line counting in the reader shows up
// here.
TEST_P(PlistError, ReportsLineAndFault) {
    std::string error;
    EXPECT_FALSE(parse_plist(GetParam().xml, error));
    EXPECT_EQ(error, GetParam().error);
}

std::string in_dict(const std::string& body) {
    return "<plist version=\"1.0\">\n<dict>\n" + body + "\n</dict>\n</plist>\n";
}

// Puts the arrays inside <plist> and <dict>, so the deepest level is depth + 2. With 31 arrays
// that is 33 levels, one past the limit of 32; with 30 it just fits.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return in_dict("<key>k</key>" + open + close);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PlistError,
    testing::Values(
        BadPlist{"", "line 1: no property list"},
        BadPlist{"  \n<!-- only a comment -->\n", "line 3: no property list"},
        BadPlist{"<array></array>", "line 1: expected <plist>, got <array>"},
        BadPlist{"<plist>\n<dict>\n<key>a</key><real>1</real>\n", "line 4: unexpected end of file"},
        BadPlist{in_dict("<key>speed</key><real>fast</real>"),
                 "line 3: key 'speed': 'fast' is not a number"},
        BadPlist{in_dict("<key>speed</key><real>nan</real>"),
                 "line 3: key 'speed': 'nan' is not a number"},
        BadPlist{in_dict("<key>speed</key><real>1e999</real>"),
                 "line 3: key 'speed': '1e999' is not a number"},
        BadPlist{in_dict("<key>speed</key><real>0x10</real>"),
                 "line 3: key 'speed': '0x10' is not a number"},
        BadPlist{in_dict("<key>s</key><string>a &nbsp; b</string>"),
                 "line 3: unknown entity '&nbsp;'"},
        BadPlist{in_dict("<key>s</key><string>a & b</string>"),
                 "line 3: '&' that starts no entity"},
        BadPlist{in_dict("<key>s</key><string>x</real>"),
                 "line 3: expected </string>, got </real>"},
        BadPlist{in_dict("<key>s</key><color>red</color>"),
                 "line 3: key 's': unknown value <color>"},
        BadPlist{in_dict("<key>s</key>\n</dict>"), "line 4: key 's' has no value"},
        BadPlist{in_dict("<real>1</real>"), "line 3: expected <key>, got <real>"},
        BadPlist{in_dict("stray text"), "line 3: unexpected text"},
        BadPlist{in_dict("<key>k</key><array><real>1</dict>"),
                 "line 3: expected </real>, got </dict>"},
        BadPlist{in_dict("<key>k</key><true>yes</true>"), "line 3: key 'k': <true> holds text"},
        BadPlist{in_dict("<key>k</key><string a=\"1>"), "line 3: unterminated <string> tag"},
        BadPlist{"<plist><dict></dict></plist><plist/>",
                 "line 1: unexpected text after the property list"},
        BadPlist{"<!-- never closed", "line 1: unterminated comment"},
        BadPlist{nested(31), "line 3: elements nested deeper than 32"},
        BadPlist{std::string(kMaxPlistBytes + 1, ' '),
                 "line 1: the file is larger than 4194304 bytes"}),
    [](const auto& info) { return param_name(info.index, info.param.error); });

TEST(Plist, NestingUpToTheLimitIsSkipped) {
    std::string error;
    // plist, dict and 30 arrays: 32 levels.
    EXPECT_TRUE(parse_plist(nested(30), error)) << error;
}

// The <plist> wrapper may be missing around a dictionary, though an <array> as the root is refused
// in the table above.
TEST(Plist, BareDictionaryIsAccepted) {
    std::string error;
    const auto dict = parse_plist("<dict><key>a</key><integer>3</integer></dict>", error);
    ASSERT_TRUE(dict) << error;
    EXPECT_EQ(std::get<double>(dict->at("a")), 3);
}

// Truncations and byte flips of a good file: the reader always returns, and a failure always
// carries a line number.
TEST(Plist, SurvivesMangledInput) {
    // A fixed seed gives the same 3000 inputs on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    const std::string noise = "<>/&;![]\"'-?x \n";
    for (int round = 0; round < 3000; ++round) {
        // The length runs from 0 to the full size, both included, so an empty text and an uncut
        // file can both turn up.
        std::string xml = kGoodPlist.substr(0, rng() % (kGoodPlist.size() + 1));
        // Overwrites up to three bytes. The check for an empty text comes before the body because
        // the index is taken modulo the size, and modulo zero is undefined.
        for (int flips = static_cast<int>(rng() % 4); flips > 0 && !xml.empty(); --flips) {
            xml[rng() % xml.size()] = noise[rng() % noise.size()];
        }
        std::string error;
        // Some mangled texts are still valid, so success is accepted and only the message of a
        // failure is checked.
        if (!parse_plist(xml, error)) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a test for a prefix.
            EXPECT_EQ(error.rfind("line ", 0), 0u) << xml;
        }
    }
}

TEST(ParticleDefinition, ReadsDesignerKeys) {
    // Holds about every key the reader understands, plus somethingElse, which it must pass over
    // without an error.
    const PlistDict dict{
        {"maxParticles", 250.0},
        {"duration", 1.5},
        {"angle", 45.0},
        {"angleVariance", 10.0},
        {"speed", 100.0},
        {"gravityx", 3.0},
        {"gravityy", -9.0},
        {"sourcePositionVariancex", 7.0},
        {"particleLifespan", 2.0},
        {"startParticleSize", 32.0},
        {"finishParticleSize", -1.0},
        {"rotationEnd", 180.0},
        {"startColorRed", 1.0},
        {"startColorGreen", 0.5},
        {"startColorBlue", 0.0},
        {"startColorAlpha", 1.02},  // designers' rounding overshoots are clamped
        {"finishColorVarianceAlpha", 0.2},
        {"radialAcceleration", -50.0},
        {"tangentialAccelVariance", 12.0},
        {"textureFileName", std::string("spark.png")},
        {"blendFuncSource", 770.0},
        {"blendFuncDestination", 771.0},
        {"emissionRate", 500.0},
        {"positionType", 1.0},
        {"rotationIsDir", true},
        {"emitterType", 1.0},
        {"maxRadius", 120.0},
        {"minRadius", 10.0},
        {"rotatePerSecond", -45.0},
        {"colorPalette", std::string(" #ff6fb5\t#FFD23F \n#000000 ")},
        {"emitterOffsetx", -4.0},
        {"emitterOffsety", 330.0},
        {"somethingElse", true},
    };
    ParticleDefinition def;
    std::string error;
    ASSERT_TRUE(read_particle_definition(dict, def, error)) << error;
    EXPECT_EQ(def.max_particles, 250);
    EXPECT_EQ(def.duration, 1.5);
    EXPECT_EQ(def.angle, 45.0f);
    EXPECT_EQ(def.angle_variance, 10.0f);
    EXPECT_EQ(def.speed, 100.0f);
    EXPECT_EQ(def.gravity, (Vec2{3, -9}));
    // Only the x key is in the dictionary, so y must keep the default it had before reading.
    EXPECT_EQ(def.position_variance, (Vec2{7, ParticleDefinition{}.position_variance.y}));
    EXPECT_EQ(def.lifespan, 2.0f);
    EXPECT_EQ(def.start_size, 32.0f);
    EXPECT_EQ(def.finish_size, -1.0f);
    EXPECT_EQ(def.finish_spin, 180.0f);
    // Colour parts from 0 to 1 are scaled to 255 and rounded: 0.5 gives 127.5, hence 128. The
    // alpha of 1.02 is held at 255.
    EXPECT_EQ(def.start_color, (Color4B{255, 128, 0, 255}));
    // 0.2 of 255 is 51.
    EXPECT_EQ(def.finish_color_variance.a, 51);
    EXPECT_EQ(def.radial_accel, -50.0f);
    EXPECT_EQ(def.tangential_accel_variance, 12.0f);
    EXPECT_EQ(def.texture_file, "spark.png");
    // The destination factor decides this: 771 gives plain blending here, while the value 1 in a
    // later test gives additive.
    EXPECT_FALSE(def.additive);
    EXPECT_EQ(def.emission_rate, 500.0f);
    EXPECT_EQ(def.positions, ParticlePositions::relative);
    EXPECT_TRUE(def.spin_along_path);
    EXPECT_TRUE(def.radius_mode);
    // The largest radius is where a particle starts and the smallest is where it ends.
    EXPECT_EQ(def.start_radius, 120.0f);
    EXPECT_EQ(def.end_radius, 10.0f);
    EXPECT_EQ(def.turn_speed, -45.0f);
    // Entries may be separated by spaces, tabs or line breaks, and hex digits may be in either
    // case. #ff6fb5 becomes 255, 111, 181, with full alpha.
    EXPECT_EQ(def.palette,
              (std::vector<Color4B>{{255, 111, 181, 255}, {255, 210, 63, 255}, {0, 0, 0, 255}}));
    EXPECT_EQ(def.emitter_offset, (Vec2{-4, 330}));
}

TEST(ParticleDefinition, PositionTypesAndFlagsInEitherSpelling) {
    struct Case {
        double type;
        ParticlePositions positions;
    };
    for (const Case c : {Case{0, ParticlePositions::free}, Case{1, ParticlePositions::relative},
                         Case{2, ParticlePositions::grouped}}) {
        ParticleDefinition def;
        std::string error;
        // The same number serves for both keys. As a flag, 0 is false while 1 and 2 are both true;
        // the test above gives the flag as a real boolean.
        ASSERT_TRUE(read_particle_definition({{"positionType", c.type}, {"rotationIsDir", c.type}},
                                             def, error))
            << error;
        EXPECT_EQ(def.positions, c.positions);
        EXPECT_EQ(def.spin_along_path, c.type != 0);
    }
}

TEST(ParticleDefinition, DestinationOneIsAdditive) {
    ParticleDefinition def;
    // Starts from the opposite value, so the expectation below holds only if the key is really
    // applied.
    def.additive = false;
    std::string error;
    ASSERT_TRUE(read_particle_definition({{"blendFuncDestination", 1.0}}, def, error));
    EXPECT_TRUE(def.additive);
}

// One faulty entry and the message it must cause.
struct BadField {
    std::string key;
    PlistValue value;
    std::string error;
};

class ParticleDefinitionError : public testing::TestWithParam<BadField> {};

TEST_P(ParticleDefinitionError, NamesTheKeyAndKeepsTheDefinition) {
    ParticleDefinition def;
    std::string error;
    // A valid speed goes in beside the faulty key. The read must be all or nothing: when one key
    // fails, the caller's definition stays as it was, speed included.
    EXPECT_FALSE(
        read_particle_definition({{"speed", 1.0}, {GetParam().key, GetParam().value}}, def, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(def.speed, ParticleDefinition{}.speed);
    EXPECT_EQ(def.max_particles, ParticleDefinition{}.max_particles);
}

// Numbers are tried just past their range, such as 10001 against a maximum of 10000, then as NaN
// and as the wrong type. Palette entries fail with five digits, with eight, with letters that are
// not hexadecimal and as a bare colour name, and the message quotes the offending entry, not the
// whole palette.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParticleDefinitionError,
    testing::Values(
        BadField{"maxParticles", 10001.0, "key 'maxParticles' is 10001, outside 0..10000"},
        BadField{"maxParticles", -1.0, "key 'maxParticles' is -1, outside 0..10000"},
        BadField{"maxParticles", std::string("many"), "key 'maxParticles' should be a number"},
        BadField{"particleLifespan", -0.5, "key 'particleLifespan' is -0.5, outside 0..1e+06"},
        BadField{"angle", std::numeric_limits<double>::quiet_NaN(),
                 "key 'angle' is not a finite number"},
        BadField{"gravityy", 1e300, "key 'gravityy' is 1e+300, outside -1e+06..1e+06"},
        BadField{"startColorGreen", true, "key 'startColorGreen' should be a number"},
        BadField{"textureFileName", 3.0, "key 'textureFileName' should be a string"},
        BadField{"emissionRate", -5.0, "key 'emissionRate' is -5, outside 0..1e+06"},
        BadField{"emitterType", 2.0, "key 'emitterType' is 2, outside 0..1"},
        BadField{"positionType", 3.0, "key 'positionType' is 3, outside 0..2"},
        BadField{"rotationIsDir", std::string("yes"), "key 'rotationIsDir' should be a number"},
        BadField{"colorPalette", std::string("#ff6fb5 pink"),
                 "key 'colorPalette' has 'pink', not a #rrggbb colour"},
        BadField{"colorPalette", std::string("#ff6fb"),
                 "key 'colorPalette' has '#ff6fb', not a #rrggbb colour"},
        BadField{"colorPalette", std::string("#ff6fb5ff"),
                 "key 'colorPalette' has '#ff6fb5ff', not a #rrggbb colour"},
        BadField{"colorPalette", std::string("#ff6fzz"),
                 "key 'colorPalette' has '#ff6fzz', not a #rrggbb colour"},
        BadField{"colorPalette", 3.0, "key 'colorPalette' should be a string"},
        BadField{"emitterOffsety", std::string("up"), "key 'emitterOffsety' should be a number"}),
    [](const auto& info) { return param_name(info.index, info.param.error); });

// ---- effects -------------------------------------------------------------------------------

std::string definition_file(const std::string& keys) {
    // Wraps the keys as a complete document, so each test file lists only the settings that matter
    // to it.
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n" + keys +
           "\n</dict>\n</plist>\n";
}

// A still burst: every particle sits on the emitter, keeps its size and colour, 0.1 s apart.
const std::string kStillBurst = definition_file(R"(
    <key>maxParticles</key><integer>10</integer>
    <key>duration</key><real>0.25</real>
    <key>particleLifespan</key><real>0.2</real>
    <key>particleLifespanVariance</key><real>0</real>
    <key>angleVariance</key><real>0</real>
    <key>speed</key><real>0</real><key>speedVariance</key><real>0</real>
    <key>gravityx</key><real>0</real><key>gravityy</key><real>0</real>
    <key>sourcePositionVariancex</key><real>0</real>
    <key>sourcePositionVariancey</key><real>0</real>
    <key>startParticleSize</key><real>8</real>
    <key>startParticleSizeVariance</key><real>0</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
    <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
    <key>startColorVarianceGreen</key><real>0</real>
    <key>startColorVarianceBlue</key><real>0</real>
    <key>finishColorRed</key><real>1</real><key>finishColorAlpha</key><real>1</real>
    <key>finishColorGreen</key><real>0</real><key>finishColorBlue</key><real>0</real>
    <key>textureFileName</key><string>spark.png</string>
    <key>blendFuncDestination</key><integer>771</integer>)");

// A base class and not a member, because bases are built before members. The folder must exist by
// the time its path is handed to the engine fixture's constructor.
struct AssetFolder {
    TempDir assets;
};

AssetCatalogue spark_catalogue() {
    AssetCatalogue catalogue;
    // No image is written to the asset folder, so spark.png is known through this 16 by 16
    // placeholder entry.
    catalogue.add("spark.png", CatalogueEntry{{16, 16}, ImageLook{Shape::ellipse, {}, "spark"}});
    return catalogue;
}

// The order of the bases matters: AssetFolder comes first, so it is built before the engine that
// looks files up in it and destroyed after it.
class Effects : protected AssetFolder, public EngineFixture {
  protected:
    Effects() : EngineFixture(AssetRoots({assets.path()}), spark_catalogue()) {}
    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // write() returns. Binary mode keeps the line breaks as they are on every platform.
        std::ofstream(assets.path() / name, std::ios::binary) << text;
    }
};

TEST_F(Effects, ReadsItsDefinitionFromTheAssetRoots) {
    write("burst.plist", kStillBurst);
    auto effect = ParticleEffect::create("burst.plist");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->file(), "burst.plist");
    EXPECT_EQ(effect->definition().max_particles, 10);
    EXPECT_EQ(effect->definition().texture_file, "spark.png");
    EXPECT_TRUE(log().warnings().empty());
}

// What is wrong with the file, its contents and the one warning expected.
struct BrokenFile {
    const char* what;
    const char* contents;  // null: no file at all
    std::string warning;
};

class EffectsBroken : public Effects, public testing::WithParamInterface<BrokenFile> {};

TEST_P(EffectsBroken, GiveTheDefaultEffectAndOneWarningPerFile) {
    // With null contents nothing is written, which makes the missing file a case of its own.
    if (GetParam().contents != nullptr) {
        write("x.plist", GetParam().contents);
    }
    auto first = ParticleEffect::create("x.plist");
    // Loading the same broken file again must give another usable effect but no second warning.
    auto second = ParticleEffect::create("x.plist");
    const ParticleDefinition defaults;
    for (const auto* effect : {first.get(), second.get()}) {
        ASSERT_NE(effect, nullptr);
        // Falling back means a whole default definition, not the part that was read before the
        // fault.
        EXPECT_EQ(effect->definition().max_particles, defaults.max_particles);
        EXPECT_EQ(effect->definition().duration, defaults.duration);
    }
    ASSERT_EQ(log().warnings().size(), 1u);
    EXPECT_EQ(log().warnings()[0], GetParam().warning);
}

// The fault is reported by whichever stage meets it: the search for the file, the parser with its
// line number, or the definition reader with its key.
INSTANTIATE_TEST_SUITE_P(
    Files, EffectsBroken,
    testing::Values(
        BrokenFile{"missing", nullptr,
                   "particle file 'x.plist' not found; using the default effect"},
        BrokenFile{"malformed", "<plist>\n<dict>\n<key>a</key>\n",
                   "particle file 'x.plist': line 4: unexpected end of file; using the default "
                   "effect"},
        BrokenFile{"bad_field",
                   "<plist><dict><key>maxParticles</key><integer>20000</integer></dict></plist>",
                   "particle file 'x.plist': key 'maxParticles' is 20000, outside 0..10000; using "
                   "the default effect"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Effects, FinishedEffectStaysInTheTreeAndCostsNothing) {
    write("burst.plist", kStillBurst);
    ParticleEffect* effect = scene().add_child(ParticleEffect::create("burst.plist"));
    EXPECT_EQ(engine().active_particle_effects(), 1u);

    std::size_t most = 0;
    int frames = 0;
    // The limit of 120 frames, two seconds, ends the loop even if the effect fails to finish.
    for (; !effect->finished() && frames < 120; ++frames) {
        step();
        most = std::max(most, effect->particle_count());
    }
    // Emission for 0.25 s at 50 a second, each particle living 0.2 s.
    EXPECT_GT(most, 5u);
    // The definition allows ten particles at once, and the count must stay within that even at its
    // peak.
    EXPECT_LE(most, 10u);
    // Emission ends after 0.25 s and the last particle lives 0.2 s more: 0.45 s is 27 frames, with
    // three more allowed for rounding to whole frames.
    EXPECT_GE(frames, 27);
    EXPECT_LE(frames, 30);
    // A finished effect leaves the engine's count of active effects and gives its buffer back, but
    // stays a child of the scene.
    EXPECT_EQ(engine().active_particle_effects(), 0u);
    EXPECT_EQ(effect->particle_count(), 0u);
    EXPECT_EQ(effect->buffer_capacity(), 0u);
    EXPECT_EQ(effect->parent(), &scene());
    step(10);
    // Further frames must not bring the buffer back.
    EXPECT_EQ(effect->buffer_capacity(), 0u);
}

TEST_F(Effects, EndlessEffectKeepsItsCountWithinItsMaximum) {
    write("burst.plist", kStillBurst);
    // The effect made here is destroyed at the end of the statement. The definition is copied out
    // of it by auto, so it can be altered and used afterwards.
    auto def = ParticleEffect::create("burst.plist")->definition();
    def.duration = -1;
    ParticleEffect* effect = scene().add_child(std::make_unique<ParticleEffect>("endless", def));
    // Five seconds is 25 lifespans of 0.2 s, so places in the buffer have to be reused many times
    // over.
    step(300);
    EXPECT_FALSE(effect->finished());
    EXPECT_GT(effect->particle_count(), 0u);
    EXPECT_LE(effect->particle_count(), 10u);
    EXPECT_EQ(engine().active_particle_effects(), 1u);
}

TEST_F(Effects, LeavingTheStageUnregisters) {
    write("burst.plist", kStillBurst);
    ParticleEffect* effect = scene().add_child(ParticleEffect::create("burst.plist"));
    step(3);
    // The pointer must not be used past this line, as the scene has given up the node.
    effect->remove_from_parent();
    EXPECT_EQ(engine().active_particle_effects(), 0u);
    // Steps on after the removal, to show that the engine no longer tries to update the effect.
    step(3);
}

TEST_F(Effects, DrawsWorldQuadsWithoutTouchingTheGameRandomSource) {
    write("burst.plist", kStillBurst);
    ParticleEffect* effect = scene().add_child(ParticleEffect::create("burst.plist"));
    // Position and scale are set before the first step, so they apply from the birth of the first
    // particle.
    effect->set_position(100, 200);
    effect->set_scale(2);
    step(6);

    ParticleCanvas canvas;
    engine().draw(canvas);
    ASSERT_EQ(canvas.quads().size(), effect->particle_count());
    ASSERT_FALSE(canvas.quads().empty());
    for (const ParticleQuad& quad : canvas.quads()) {
        EXPECT_EQ(quad.position, (Vec2{100, 200}));
        // The start size of 8 times the scale of 2. The finish size of -1 in the file keeps the
        // size constant, so particles of different ages agree.
        EXPECT_EQ(quad.size, 16.0f);
        EXPECT_EQ(quad.color, (Color4B{255, 0, 0, 255}));
    }
    ASSERT_NE(canvas.batches.back().texture, nullptr);
    EXPECT_EQ(canvas.batches.back().texture->name, "spark.png");
    EXPECT_FALSE(canvas.batches.back().additive);

    // The fixture's services are seeded with 7 as well. An equal first number shows that emitting
    // and drawing took nothing from the game's source, so effects cannot alter how a seeded game
    // plays out.
    engine::SeededRandom untouched{7};
    EXPECT_EQ(engine().random().next_u32(), untouched.next_u32());
}

TEST_F(Effects, UnknownTextureDrawsAsDotsWithoutAWarning) {
    write("burst.plist", kStillBurst);
    auto def = ParticleEffect::create("burst.plist")->definition();
    // This name is neither in the folder nor in the catalogue.
    def.texture_file = "nowhere.png";
    scene().add_child(std::make_unique<ParticleEffect>("dots", def));
    step(3);
    ParticleCanvas canvas;
    engine().draw(canvas);
    ASSERT_FALSE(canvas.quads().empty());
    // A null texture reaches the canvas together with the quads, so a canvas has to be ready to
    // draw particles without an image.
    EXPECT_EQ(canvas.batches.back().texture, nullptr);
    EXPECT_TRUE(log().warnings().empty());
}

// One particle at a time, born still on the emitter and living long enough to watch.
ParticleDefinition still_particle(ParticlePositions positions) {
    // Gravity, speed and all the variances that could move a particle are cleared, so its place
    // depends only on the emitter and the position type. At 60 a second one particle is due in
    // each frame, so the single slot is filled by the first step. Tests change the fields they are
    // about.
    ParticleDefinition def;
    def.max_particles = 1;
    def.duration = -1;
    def.emission_rate = 60;
    def.lifespan = 10;
    def.lifespan_variance = 0;
    def.angle_variance = 0;
    def.speed = 0;
    def.speed_variance = 0;
    def.gravity = {};
    def.position_variance = {};
    def.positions = positions;
    return def;
}

TEST_F(Effects, AnEmissionRateBurstsAtOnce) {
    auto def = still_particle(ParticlePositions::free);
    def.max_particles = 40;
    def.duration = 0.05;
    // 2400 a second is 40 in one frame of 1/60 s, enough to fill the buffer in a single step.
    def.emission_rate = 40 * 60;
    ParticleEffect* burst = scene().add_child(std::make_unique<ParticleEffect>("burst", def));
    step();
    EXPECT_EQ(burst->particle_count(), 40u);

    // Without a rate the buffer fills over one lifespan: 4 a second here.
    def.emission_rate = 0;
    def.duration = -1;
    ParticleEffect* slow = scene().add_child(std::make_unique<ParticleEffect>("slow", def));
    step(60);
    // 40 particles over a lifespan of 10 s make 4 in the one second stepped; one either way is
    // allowed for timing.
    EXPECT_GE(slow->particle_count(), 3u);
    EXPECT_LE(slow->particle_count(), 5u);
}

// A palette gives each particle one of its colours for its whole life, the alphas still fading
// it; the offset moves where particles are born, scaled with the emitter.
TEST_F(Effects, APaletteColoursEachParticleAndTheOffsetMovesItsBirth) {
    auto def = still_particle(ParticlePositions::free);
    def.max_particles = 60;
    def.duration = 0.05;
    // 3600 a second is 60 in a frame, so all the particles are born together and have the same age
    // when drawn.
    def.emission_rate = 60 * 60;
    def.start_color = {10, 20, 30, 255};
    // A wide spread on purpose: if it were still applied, the drawn colours would miss the
    // palette's exact values.
    def.start_color_variance = {120, 120, 120, 0};
    def.finish_color = {200, 200, 200, 0};
    def.palette = {{255, 111, 181, 255}, {79, 195, 255, 255}, {255, 210, 63, 255}};
    def.emitter_offset = {5, 100};
    def.lifespan = 1;
    ParticleEffect* effect = scene().add_child(std::make_unique<ParticleEffect>("palette", def));
    effect->set_position(200, 300);
    effect->set_scale(2);
    step();
    std::vector<int> uses(def.palette.size(), 0);
    // step(0) runs no frame, so the first pass draws the particles just after birth and the second
    // draws them 30 frames later.
    for (const int frames : {0, 30}) {
        step(frames);
        ParticleCanvas canvas;
        engine().draw(canvas);
        ASSERT_EQ(canvas.quads().size(), 60u);
        for (const ParticleQuad& quad : canvas.quads()) {
            // The offset is scaled with the emitter: 200 + 5 * 2 is 210 and 300 + 100 * 2 is 500.
            EXPECT_EQ(quad.position, (Vec2{210, 500}));
            // Alpha is left out of the comparison because it fades while the colour has to stay
            // the same.
            const auto entry = std::find_if(def.palette.begin(), def.palette.end(), [&](Color4B c) {
                return c.r == quad.color.r && c.g == quad.color.g && c.b == quad.color.b;
            });
            ASSERT_NE(entry, def.palette.end());
            ++uses[static_cast<std::size_t>(entry - def.palette.begin())];
            if (frames == 30) {
                // Alpha falls from 255 to 0 in one second. About 31 frames in, it is near 123,
                // inside the margin around half.
                EXPECT_NEAR(quad.color.a, 128, 10);
            }
        }
    }
    for (const int used : uses) {
        // Both passes add up to 120 quads, around 40 for each of the three colours. More than 10
        // each shows that the choice is spread without depending on exact random numbers.
        EXPECT_GT(used, 10);
    }
}

// A position type and where it leaves a particle once its emitter and the layer above have moved.
struct Moving {
    const char* what;
    ParticlePositions positions;
    Vec2 drawn;  // where the particle born at (100, 100) is drawn after the moves
};

class EffectsMoving : public Effects, public testing::WithParamInterface<Moving> {};

// The emitter moves 50 right inside a layer that moves 30 up.
TEST_P(EffectsMoving, KeepTheirParticlesWhereThePositionTypeSays) {
    Node* layer = scene().add_child(std::make_unique<Node>());
    ParticleEffect* effect = layer->add_child(
        std::make_unique<ParticleEffect>("still", still_particle(GetParam().positions)));
    effect->set_position(100, 100);
    step();
    ASSERT_EQ(effect->particle_count(), 1u);
    // Both moves come after the birth and no step follows, so the drawing alone has to put the
    // particle in the right place.
    effect->set_position(150, 100);
    layer->set_position(0, 30);
    ParticleCanvas canvas;
    engine().draw(canvas);
    ASSERT_EQ(canvas.quads().size(), 1u);
    EXPECT_EQ(canvas.quads()[0].position, GetParam().drawn);
}

// A free particle stays at (100, 100). A relative one follows the layer's 30 up but not the
// emitter's own move, giving (100, 130). A grouped one follows both, giving (150, 130).
INSTANTIATE_TEST_SUITE_P(Types, EffectsMoving,
                         testing::Values(Moving{"free", ParticlePositions::free, {100, 100}},
                                         Moving{
                                             "relative", ParticlePositions::relative, {100, 130}},
                                         Moving{"grouped", ParticlePositions::grouped, {150, 130}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Effects, AnEndlessEffectRunsUntilStoppedAndAgainWhenStarted) {
    auto def = still_particle(ParticlePositions::free);
    def.max_particles = 20;
    def.lifespan = 0.5;
    ParticleEffect* effect = scene().add_child(std::make_unique<ParticleEffect>("tool", def));
    step(30);
    EXPECT_TRUE(effect->emitting());
    // In half a second 60 a second would make 30 particles, so the buffer of 20 is the limit here.
    EXPECT_GT(effect->particle_count(), 10u);

    effect->stop();
    EXPECT_FALSE(effect->emitting());
    // After stop() no particle is born while the living ones run out their time, so the count may
    // only fall from here.
    const std::size_t live = effect->particle_count();
    step();
    EXPECT_LE(effect->particle_count(), live);
    // A lifespan of 0.5 s is 30 frames, so by now even the youngest particle has died.
    step(40);
    EXPECT_TRUE(effect->finished());
    EXPECT_EQ(engine().active_particle_effects(), 0u);
    EXPECT_EQ(effect->buffer_capacity(), 0u);

    // Starting a finished effect has to register it with the engine again and make room for
    // particles, as both were given up when it ended.
    effect->start();
    EXPECT_FALSE(effect->finished());
    EXPECT_EQ(engine().active_particle_effects(), 1u);
    step(5);
    EXPECT_GT(effect->particle_count(), 0u);
}

TEST_F(Effects, InRadiusModeParticlesCircleTheEmitterClosingIn) {
    auto def = still_particle(ParticlePositions::grouped);
    def.lifespan = 1;
    // Angle 0 puts the particle to the right of the emitter, the place its turn is measured from.
    def.angle = 0;
    def.radius_mode = true;
    def.start_radius = 100;
    def.end_radius = 0;
    def.turn_speed = 90;
    def.gravity = {0, -500};  // unused in radius mode
    ParticleEffect* effect = scene().add_child(std::make_unique<ParticleEffect>("circle", def));
    effect->set_position(200, 300);
    step();
    ASSERT_EQ(effect->particle_count(), 1u);
    step(29);  // a particle moves in the frame it is born
    ParticleCanvas canvas;
    engine().draw(canvas);
    ASSERT_EQ(canvas.quads().size(), 1u);
    // Half its life on: half the radius, an eighth of a turn anticlockwise.
    const float r = 50 * std::numbers::sqrt2_v<float> / 2;
    // Half a second at 90 degrees a second is 45 degrees, and the radius has gone from 100 to 50.
    // Each coordinate is then about 35.4 away from the emitter, near (235.4, 335.4).
    EXPECT_NEAR(canvas.quads()[0].position.x, 200 + r, 0.5);
    EXPECT_NEAR(canvas.quads()[0].position.y, 300 + r, 0.5);
}

TEST_F(Effects, ParticlesTurnWithTheEmitterOrAlongTheirPath) {
    auto def = still_particle(ParticlePositions::grouped);
    def.start_spin = 10;
    // The same value at both ends keeps the spin constant, so the result does not depend on the
    // particle's age.
    def.finish_spin = 10;
    ParticleEffect* spun = scene().add_child(std::make_unique<ParticleEffect>("spun", def));
    spun->set_rotation(30);
    // Moving straight down: turned a quarter clockwise from the texture's right.
    def.angle = 270;
    def.speed = 100;
    def.spin_along_path = true;
    ParticleEffect* along = scene().add_child(std::make_unique<ParticleEffect>("along", def));
    step();
    ParticleCanvas canvas;
    // Each effect is visited on its own canvas, which keeps their quads apart; drawing the whole
    // scene would mix them. Both sit directly in the scene, so an identity transform serves as the
    // parent's.
    spun->visit(canvas, Transform::identity());
    ASSERT_EQ(canvas.quads().size(), 1u);
    // The emitter's rotation of 30 and the particle's own spin of 10 add up.
    EXPECT_NEAR(canvas.quads()[0].rotation, 40, 1e-3);
    ParticleCanvas along_canvas;
    along->visit(along_canvas, Transform::identity());
    ASSERT_EQ(along_canvas.quads().size(), 1u);
    // The definition still carries the spin of 10, yet the result is 90 and not 100: along its
    // path, a particle takes its angle from the direction of travel alone.
    EXPECT_NEAR(along_canvas.quads()[0].rotation, 90, 1e-3);
}

}  // namespace
}  // namespace engine

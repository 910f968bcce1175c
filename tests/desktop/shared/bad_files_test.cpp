// Broken files under the game's own names — empty, truncated and garbage PNG, MP3 and plist
// files — in an asset root ahead of the placeholders, through the journey a player takes: the
// loading screen, the main menu, the hub, each tile's burst and activity, back, and home. Every
// frame that matters is drawn on the SDL canvas (where images are decoded) and every sound goes
// through SDL_mixer on the dummy device. Each file gives its placeholder, silence or the default
// effect with exactly one warning, and the journey goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/headless/harness.h"
#include "engine/headless/headless.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/platform/file_store.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/fonts.h"
#include "engine/sdl/software_target.h"
#include "engine/sdl/sound_player.h"
#include "engine/sdl/text_measurer.h"
#include "engine/stock/stock_services.h"
#include "shell/session/game_session.h"
#include "shell/session/temp_dir.h"
#include "shell/trace/node_dump.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

enum class Damage { empty, truncated, garbage };

struct BadFile {
    const char* name;
    Damage damage;
};

// Images the journey shows, sounds it plays and particle files its bursts load.
constexpr BadFile kImages[] = {
    {"Loading_Background.png", Damage::empty}, {"main_bg.png", Damage::garbage},
    {"Play-Button.png", Damage::truncated},    {"level_Background.png", Damage::garbage},
    {"Level-1.png", Damage::truncated},        {"Level-2.png", Damage::empty},
};
constexpr BadFile kSounds[] = {
    {"celebrity_mainsound.mp3", Damage::truncated},
    {"play_btn.mp3", Damage::empty},
    {"level_viewtap.mp3", Damage::garbage},
    {"click.mp3", Damage::truncated},
};
constexpr BadFile kParticles[] = {
    {"ExplodingRing.plist", Damage::truncated},
    {"dress.plist", Damage::garbage},
    {"Complete_Star_Blue_Particle.plist", Damage::empty},
};

std::string garbage(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string bytes(4096, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng());
    }
    return bytes;
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real PNG cut in half: its header (and so its size) reads, its pixels do not.
std::string truncated_png(const fs::path& scratch) {
    std::string error;
    auto target = engine::sdl::SoftwareTarget::create(300, 260, error);
    EXPECT_TRUE(target) << error;
    const fs::path file = scratch / "whole.png";
    EXPECT_TRUE(target && target->save_png(file, error)) << error;
    const std::string whole = read_bytes(file);
    return whole.substr(0, whole.size() / 2);
}

// An ID3 tag that promises more than follows, and the first bytes of an MPEG audio frame.
std::string truncated_mp3() {
    std::string bytes("ID3\x04\x00\x00\x00\x00\x02\x00", 10);
    bytes += std::string("TIT2\x00\x00\x00\x09\x00\x00\x03Quil", 15);
    bytes += std::string("\xff\xfb\x90\x64\x00\x00\x00\x00", 8);
    return bytes;
}

constexpr const char* kWholePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>200</integer>
    <key>duration</key><real>0.3</real>
    <key>speed</key><real>260</real>
    <key>particleLifespan</key><real>0.6</real>
</dict>
</plist>
)";

std::string contents(const BadFile& file, const fs::path& scratch) {
    const std::string_view name = file.name;
    switch (file.damage) {
        case Damage::empty:
            return {};
        case Damage::garbage:
            return garbage(static_cast<std::uint32_t>(name.size()));
        case Damage::truncated:
            if (name.ends_with(".png")) {
                return truncated_png(scratch);
            }
            if (name.ends_with(".mp3")) {
                return truncated_mp3();
            }
            return std::string(kWholePlist)
                .substr(0, std::string_view(kWholePlist).find("<real>0.3"));
    }
    return {};
}

class BadFilesJourney : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto dir = TempDir::create("quillora-bad-files", error);
        ASSERT_TRUE(dir) << error;
        dir_.emplace(std::move(*dir));
        fs::create_directories(root());
        const auto lay_out = [this](const auto& files) {
            for (const BadFile& file : files) {
                std::ofstream(root() / file.name, std::ios::binary) << contents(file, dir_->path());
            }
        };
        lay_out(kImages);
        lay_out(kSounds);
        lay_out(kParticles);
        // Rated before: the dress-up tile is open, so all three bursts can be reached.
        fs::create_directories(dir_->path() / "data");
        std::ofstream(dir_->path() / "data" / engine::kStoreFileName)
            << "quillora-store 1\nchack_lock_level 2\ntemp 1\ntemp2 1\n";

        roots_ = engine::AssetRoots({root(), QUILLORA_ASSETS_DIR});
        sound_.emplace(roots_);
        ASSERT_TRUE(sound_->audible()) << "the dummy audio device did not open";
        store_.emplace(dir_->path() / "data" / engine::kStoreFileName, &log_);
        fonts_.emplace(roots_);
        text_.emplace(*fonts_);
        session_.emplace(
            engine::Services{&*sound_, &*store_, &host_, &log_, &random_, &device_, &*text_},
            AssetSetup{{root(), QUILLORA_ASSETS_DIR}, {}});
        target_ = engine::sdl::SoftwareTarget::create(error);
        ASSERT_TRUE(target_) << error;
        canvas_.emplace(target_->renderer(), *fonts_, session_->engine().textures());
        session_->launch();
    }

    void TearDown() override {
        canvas_.reset();
        session_.reset();
    }

    [[nodiscard]] fs::path root() const { return dir_->path() / "assets"; }
    [[nodiscard]] engine::Engine& engine() { return session_->engine(); }

    // Runs `seconds` of frames and draws the last one.
    void play(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine().step();
        }
        canvas_->begin_frame(engine().win_size());
        engine().draw(*canvas_);
    }

    [[nodiscard]] std::string screen() {
        const engine::Scene* scene = engine().running_scene();
        return scene && !scene->children().empty()
                   ? std::string(scene->children().front()->class_name())
                   : std::string();
    }

    void tap_image(std::string_view image) {
        const engine::Node* node = find_shown_image(*engine().running_scene(), image);
        ASSERT_NE(node, nullptr) << image << " on " << screen();
        const engine::Rect box = node->world_bounding_box();
        const engine::Vec2 view = engine().world_to_view({box.mid_x(), box.mid_y()});
        engine().queue_touch(engine::TouchPhase::began, 0, view);
        engine().step();
        engine().queue_touch(engine::TouchPhase::ended, 0, view);
        engine().step();
    }

    void back() {
        engine().queue_key_released(engine::kKeyBack);
        engine().step();
    }

    // Files of the bursts now on the stage, with whether each runs the default definition.
    void note_bursts() {
        for_each_in_drawing_order(*engine().running_scene(), [this](const engine::Node& node, int) {
            if (const auto* effect = dynamic_cast<const engine::ParticleEffect*>(&node)) {
                const engine::ParticleDefinition defaults;
                const engine::ParticleDefinition& used = effect->definition();
                bursts_.emplace_back(effect->file(), used.max_particles == defaults.max_particles &&
                                                         used.duration == defaults.duration &&
                                                         used.speed == defaults.speed);
            }
        });
    }

    // A tile on the hub: its burst, then its activity; back to the hub.
    void through_tile(std::string_view tile, std::string_view activity, double until_switch) {
        tap_image(tile);
        play(0.2);
        note_bursts();
        play(until_switch);
        EXPECT_EQ(screen(), activity);
        back();
        play(1.0);
        EXPECT_EQ(screen(), "level_screen");
    }

    [[nodiscard]] int warnings_naming(std::string_view name) const {
        int count = 0;
        for (const std::string& text : log_.warnings()) {
            count += text.find(name) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::optional<TempDir> dir_;
    engine::AssetRoots roots_;
    engine::headless::LogCapture log_;
    std::optional<engine::sdl::SdlSoundPlayer> sound_;
    std::optional<engine::FileStore> store_;
    engine::headless::ScriptedHost host_;
    engine::SeededRandom random_{1};
    engine::FixedDevice device_{"en"};
    std::optional<engine::sdl::SdlFonts> fonts_;
    std::optional<engine::sdl::SdlTextMeasurer> text_;
    std::optional<GameSession> session_;
    std::unique_ptr<engine::sdl::SoftwareTarget> target_;
    std::optional<engine::sdl::SdlCanvas> canvas_;
    std::vector<std::pair<std::string, bool>> bursts_;
};

TEST_F(BadFilesJourney, EveryBrokenFileGivesItsStandInWithOneWarningAndPlayGoesOn) {
    play(1.0);
    EXPECT_EQ(screen(), "Loading_Screen");
    play(10.0);
    ASSERT_EQ(screen(), "HelloWorld");
    tap_image("Play-Button.png");
    play(1.0);
    ASSERT_EQ(screen(), "level_screen");

    through_tile("Level-1.png", "spa_screen_playarea", 1.0);
    through_tile("Level-2.png", "Makeup_screen_playarea", 1.0);
    through_tile("Level-3.png", "Dressup_playarea", 3.0);
    tap_image("Home-Button.png");
    play(1.0);
    EXPECT_EQ(screen(), "HelloWorld");

    for (const BadFile& image : kImages) {
        EXPECT_EQ(warnings_naming(image.name), 1) << image.name;
        EXPECT_EQ(engine().textures().get(image.name).source, engine::TextureSource::placeholder)
            << image.name;
    }
    for (const BadFile& sound : kSounds) {
        EXPECT_EQ(warnings_naming(sound.name), 1) << sound.name;
    }
    std::vector<std::pair<std::string, bool>> expected;
    for (const BadFile& particles : kParticles) {
        EXPECT_EQ(warnings_naming(particles.name), 1) << particles.name;
        expected.emplace_back(particles.name, true);
    }
    EXPECT_EQ(bursts_, expected);
}

}  // namespace
}  // namespace desktop

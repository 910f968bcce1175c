// Replays through the real game: the runner behind `quillora replay`, in this process, with a
// temporary data folder and shots folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop/replay/replay_runner.h"
#include "engine/sdl/handles.h"
#include "engine/texture.h"
#include "shell/session/options.h"
#include "shell/session/temp_dir.h"

#include <SDL_image.h>

namespace desktop {
namespace fs = std::filesystem;
namespace {

// Fixture that gives each test its own temporary folder, with the script, trace, shots and game
// data all under it. GoogleTest builds a new fixture for every test, so nothing saved by one test
// reaches another, but several replays within one test share the folder.
class ReplayEndToEnd : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto dir = TempDir::create("quillora-replay-test", error);
        // A fatal failure in SetUp keeps the test body from running, so the helpers below can
        // dereference dir_ without a check.
        ASSERT_TRUE(dir) << error;
        dir_.emplace(std::move(*dir));
    }

    // Runs `script` and returns the exit status; the trace is then in trace().
    int replay(const std::string& script, std::vector<std::string> extra_options = {}) {
        const fs::path script_file = dir_->path() / "test.replay";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the replay reads it.
        std::ofstream(script_file) << script;
        // The arguments are views, not copies, so script_file and the three option strings are
        // named locals that live until the function returns.
        std::vector<std::string_view> args = {"replay", script_file.c_str()};
        const std::string trace_option = "--trace=" + trace_file().string();
        const std::string shots_option = "--shots=" + shots_dir().string();
        const std::string data_option = "--data-dir=" + (dir_->path() / "data").string();
        args.insert(args.end(), {trace_option, shots_option, data_option});
        // Taken by reference so that each view points into extra_options; a copy would be gone
        // after its round of the loop.
        for (const std::string& option : extra_options) {
            args.push_back(option);
        }
        const ParsedOptions parsed = parse_options(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        // Emptied before the run, so that errors() holds the messages of the latest replay only.
        err_.str("");
        return run_replay(parsed.options, err_);
    }

    [[nodiscard]] fs::path dir() const { return dir_->path(); }
    [[nodiscard]] fs::path trace_file() const { return dir_->path() / "trace.jsonl"; }
    [[nodiscard]] fs::path shots_dir() const { return dir_->path() / "shots"; }
    [[nodiscard]] std::string errors() const { return err_.str(); }

    // A trace file that does not exist reads as no lines, the same as an empty one.
    [[nodiscard]] std::vector<std::string> trace() const {
        std::ifstream in(trace_file());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Returns the screen names of the scene records in trace order. The marker is matched as plain
    // text, so it relies on "type" coming directly before "screen" with no spaces: from
    // "type":"scene","screen":"HelloWorld" it takes what lies between the marker and the next
    // quote, HelloWorld.
    [[nodiscard]] std::vector<std::string> scenes() const {
        std::vector<std::string> screens;
        const std::string marker = R"("type":"scene","screen":")";
        for (const std::string& line : trace()) {
            if (const auto at = line.find(marker); at != std::string::npos) {
                const auto start = at + marker.size();
                screens.push_back(line.substr(start, line.find('"', start) - start));
            }
        }
        return screens;
    }

  private:
    std::optional<TempDir> dir_;
    std::ostringstream err_;
};

TEST_F(ReplayEndToEnd, LoadingScreenGivesWayToTheMainMenuAndTheShotIsWritten) {
    ASSERT_EQ(replay("wait 11\nshot menu\nnodes\n"), 0) << errors();
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Loading_Screen", "HelloWorld"}));

    std::string error;
    const auto size = engine::read_png_size(shots_dir() / "menu.png", error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(*size, engine::Size(768, 1024));

    const std::vector<std::string> lines = trace();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // Only the outer shape of each record is checked here; the lines are not parsed as JSON.
        EXPECT_TRUE(line.starts_with(R"({"t":)") && line.ends_with("}")) << line;
    }
    // The script ends with the nodes command, so its record has to be the last line of the trace.
    EXPECT_NE(lines.back().find(R"("type":"nodes")"), std::string::npos);
    EXPECT_NE(lines.back().find(R"("name":"HelloWorld")"), std::string::npos);
    EXPECT_NE(lines.back().find(R"("image":"Play-Button.png")"), std::string::npos);
}

TEST_F(ReplayEndToEnd, FailingTapImageStopsWithStatusTwoAndKeepsTheTraceSoFar) {
    EXPECT_EQ(replay("wait 0.5\ntap-image \"No Such Image.png\"\nshot never\n"), 2);
    EXPECT_NE(errors().find("test.replay:2"), std::string::npos) << errors();
    EXPECT_NE(errors().find("No Such Image.png"), std::string::npos) << errors();
    EXPECT_EQ(scenes(), std::vector<std::string>{"Loading_Screen"});
    EXPECT_FALSE(fs::exists(shots_dir() / "never.png"));
}

TEST_F(ReplayEndToEnd, BadScriptLineIsFoundBeforeTheGameStarts) {
    EXPECT_EQ(replay("wait 11\nshot ../outside\n"), 2);
    EXPECT_NE(errors().find("test.replay:2: shot wants a plain file name"), std::string::npos)
        << errors();
    EXPECT_TRUE(trace().empty());
}

TEST_F(ReplayEndToEnd, SameSeedGivesTheSameTrace) {
    const std::string script = "wait 11\ntap-image Play-Button.png\nwait 3\nnodes\n";
    ASSERT_EQ(replay(script, {"--seed=5"}), 0) << errors();
    const std::vector<std::string> first = trace();
    // The second run must start from the same empty data folder as the first, since state saved by
    // the first could change what the game does. The trace needs no removal: the comparison below
    // also requires that a new run replaces it.
    fs::remove_all(shots_dir().parent_path() / "data");
    ASSERT_EQ(replay(script, {"--seed=5"}), 0) << errors();
    EXPECT_EQ(trace(), first);
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Loading_Screen", "HelloWorld", "level_screen"}));
}

// A tap on the makeup room's camera: the photo is a PNG of her as drawn, in the data folder's
// album, named by a "photo" line, the same on every run; the album screen shows it.
TEST_F(ReplayEndToEnd, TheCameraKeepsTheSamePhotoOfHerInTheAlbumAndTracesIt) {
    const std::string script =
        "wait 11\ntap-image Play-Button.png\nwait 2\ntap-image Level-2.png\nwait 2\n"
        "tap-image camera_button.png\nwait 2\nkey back\nwait 2\n"
        "tap-image album_button.png\nwait 1\nnodes\n";
    ASSERT_EQ(replay(script), 0) << errors();
    std::vector<std::string> photos;
    for (const std::string& line : trace()) {
        if (line.find(R"("type":"photo")") != std::string::npos) {
            photos.push_back(line);
        }
    }
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_NE(photos[0].find(R"("file":"photo-0001.png")"), std::string::npos) << photos[0];
    EXPECT_NE(trace().back().find(R"("photo":"photo-0001.png")"), std::string::npos);
    EXPECT_EQ(scenes().back(), "Album_Screen");

    const fs::path photo = dir() / "data" / "album" / "photo-0001.png";
    SDL_Surface* loaded = IMG_Load(photo.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    engine::sdl::SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 480);
    EXPECT_EQ(picture->h, 600);
    // Her skin in the middle, where the face is; not the tool bar's drawer across the bottom.
    const auto at = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch;
        const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
        return engine::Color4B{
            static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    };
    const engine::Color4B face = at(240, 270);
    EXPECT_GT(face.r, 230);
    EXPECT_GT(face.g, 190);
    EXPECT_LT(face.b, 215);
    EXPECT_EQ(face.a, 255);

    // Shared from the large view: in a replay nothing asks, and the copy goes into the data
    // folder's Pictures/Quillora, never into the player's own folders.
    ASSERT_EQ(replay(script + "tap-image photo-0001.png\nwait 0.5\ntap-image album_share.png\n"
                              "wait 0.5\nshot shared\n"),
              0)
        << errors();
    EXPECT_TRUE(fs::exists(dir() / "data" / "Pictures" / "Quillora" / "photo-0001.png"));

    std::ifstream first_file(photo, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(first_file)), {});
    fs::remove_all(dir() / "data");
    ASSERT_EQ(replay(script), 0) << errors();
    std::ifstream again_file(photo, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again_file)), {}), first);
}

// The hub's back key and a video-advert tap in one frame: the main menu comes, the tap aimed at
// the hub is dropped, and the main menu's own back key is heard.
TEST_F(ReplayEndToEnd, TogetherBlockDeliversItsEventsInOneFrame) {
    ASSERT_EQ(replay("wait 11\ntap-image Play-Button.png\nwait 1\n"
                     "together\n  key back\n  tap-image video_ads_button.png\nend\n"
                     "wait 2\nkey back\n"),
              0)
        << errors();
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Loading_Screen", "HelloWorld", "level_screen",
                                                  "HelloWorld"}));
    // One back key is pressed on the hub, inside the block, and one on the main menu two seconds
    // later.
    int backs = 0;
    for (const std::string& line : trace()) {
        EXPECT_EQ(line.find(R"("method":"displayVideoAds")"), std::string::npos) << line;
        EXPECT_EQ(line.find(R"("type":"dispatcher","enabled":false)"), std::string::npos) << line;
        backs += line.find("You pressed back button") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(backs, 2);
}

// An art folder with a broken picture and a bad catalogue line: each is reported once, and the
// game plays on with the placeholder.
TEST_F(ReplayEndToEnd, BadAssetsAreReportedAndPlayGoesOn) {
    const fs::path art = dir() / "art";
    fs::create_directories(art / "catalogue");
    std::ofstream(art / "catalogue" / "extra.txt")
        << "# extra\n\"Extra.png\" 10x10 hexagon #ffffff\n";
    // A PNG signature and header, then nothing: the size reads, the picture does not decode.
    const unsigned char truncated[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                       'I',  'H', 'D', 'R', 0,    0,    3,    0,    0, 0, 4, 0};
    // The length is given explicitly because the data holds zero bytes, at which writing it as a C
    // string would stop.
    std::ofstream(art / "main_bg.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(truncated), sizeof truncated);
    std::ofstream(art / "Play-Button.png") << "not a picture at all";

    ASSERT_EQ(replay("wait 11\nshot one\nwait 0.5\nshot two\n", {"--assets=" + art.string()}), 0)
        << errors();
    const std::string err = errors();
    EXPECT_NE(err.find("extra.txt:2"), std::string::npos) << err;
    const auto count = [&err](const std::string& text) {
        std::size_t n = 0;
        for (auto at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    // The game runs on between the two shots with the same broken files, so a report made at every
    // use would be counted more than once.
    EXPECT_EQ(count("main_bg.png"), 1u) << err;
    EXPECT_EQ(count("Play-Button.png"), 1u) << err;
    EXPECT_TRUE(fs::exists(shots_dir() / "two.png"));
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Loading_Screen", "HelloWorld"}));
}

}  // namespace
}  // namespace desktop

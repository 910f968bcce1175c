// `quillora sounds --out DIR`: one WAV file per sound the game plays, from the repository's
// recipes or an --assets folder's.
#include "desktop/sounds/sound_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/cli.h"
#include "game/state/sound_files.h"
#include "support/temp_dir.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// The views borrow from args, which lives until run_cli has returned.
int run(const std::vector<std::string>& args, std::ostringstream& out, std::ostringstream& err) {
    std::vector<std::string_view> views(args.begin(), args.end());
    return run_cli(views, out, err, std::chrono::steady_clock::now());
}

TEST(SoundExport, WritesEverySoundAsAWavFile) {
    const TempDir dir;
    // Neither folder exists yet, so the export has to create both levels.
    const fs::path out_dir = dir.path() / "new" / "sounds";
    std::ostringstream out, err;
    ASSERT_EQ(run({"sounds", "--out", out_dir.string()}, out, err), 0) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
    // One list of the game's sounds and the voices, so that both get the same checks in the loop.
    std::vector<std::string_view> files(sound_files::kAll.begin(), sound_files::kAll.end());
    files.insert(files.end(), sound_files::kVoices.begin(), sound_files::kVoices.end());
    for (std::string_view file : files) {
        // Only the extension changes; a folder in the sound's name stays, which puts the voices
        // under voice.
        const fs::path wav = out_dir / fs::path(file).replace_extension(".wav");
        SCOPED_TRACE(wav.string());
        ASSERT_TRUE(fs::is_regular_file(wav));
        std::ifstream in(wav, std::ios::binary);
        // Zeroed first, so a file shorter than four bytes compares unequal to RIFF instead of
        // showing stray memory.
        char head[4] = {};
        in.read(head, 4);
        EXPECT_EQ(std::string(head, 4), "RIFF");
        // 44 bytes is the size of a plain WAV header; the other 1000 make sure that samples follow
        // it.
        EXPECT_GT(fs::file_size(wav), 44u + 1000u);
        // The output lists files relative to the target folder; generic_string gives forward
        // slashes on every platform.
        EXPECT_NE(out.str().find(fs::relative(wav, out_dir).generic_string()), std::string::npos);
    }
    // The game's sounds, and the voices in their own folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out_dir), fs::directory_iterator{}),
              static_cast<long>(sound_files::kAll.size()) + 1);
    // Exact counts catch stray files, which the loop above would not notice. The extra one in the
    // count before this is the voice folder itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(out_dir / "voice"), fs::directory_iterator{}),
              static_cast<long>(sound_files::kVoices.size()));
}

TEST(SoundExport, ABadRecipeIsNamedAndTheOthersAreStillWritten) {
    const TempDir dir;
    fs::create_directories(dir.path() / "mine" / "sounds");
    // The fault sits on the second line, which is where the 2 in the expected message comes from.
    // The unnamed stream closes at the end of the statement, so the recipe is on disk before the
    // export runs.
    std::ofstream(dir.path() / "mine" / "sounds" / "click.sound") << "kind tap\nlayer buzz\n";
    std::ostringstream out, err;
    // Status 1 stands for an export that ran but failed in part; mistakes on the command line give
    // 2.
    EXPECT_EQ(run({"sounds", "--assets", (dir.path() / "mine").string(), "--out",
                   (dir.path() / "out").string()},
                  out, err),
              1);
    EXPECT_NE(err.str().find("click.sound:2: layer is one of"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "click.wav"));
    // The folder given with --assets has no recipe for this sound, so it must have come from
    // another place.
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "shower.wav"));
}

TEST(SoundExport, OnlyWritesTheSoundsItNames) {
    const TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(
        run({"sounds", "--out", dir.path().string(), "--only", "click", "--only=voice/giggle"}, out,
            err),
        0)
        << err.str();
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "click.wav"));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "voice" / "giggle.wav"));
    EXPECT_FALSE(fs::exists(dir.path() / "shower.wav"));
    EXPECT_FALSE(fs::exists(dir.path() / "voice" / "ooh.wav"));
    // The second run uses the same folder. shower.wav was just shown to be absent, so finding it
    // afterwards proves that the unknown name clack did not stop the sounds named after it.
    std::ostringstream out2, err2;
    EXPECT_EQ(run({"sounds", "--out", dir.path().string(), "--only", "clack", "--only", "shower"},
                  out2, err2),
              1);
    EXPECT_NE(err2.str().find("no sound named 'clack'"), std::string::npos) << err2.str();
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "shower.wav"));
}

TEST(SoundExport, CommandLineMistakesAndHelp) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    for (const Case& c :
         {Case{{"sounds"}, 2, "sounds needs --out DIR"},
          Case{{"sounds", "--out"}, 2, "--out needs a value"},
          Case{{"sounds", "--out="}, 2, "--out wants a folder"},
          Case{{"sounds", "--loud"}, 2, "unknown argument '--loud'"},
          Case{{"sounds", "--out", "x", "--only="}, 2, "--only wants a sound's name"},
          Case{{"sounds", "--help"}, 0, "--out DIR"}}) {
        SCOPED_TRACE(c.says);
        std::ostringstream out, err;
        EXPECT_EQ(run(c.args, out, err), c.status);
        // Help is looked for on out and mistakes on err, so a message on the wrong stream fails.
        EXPECT_NE((c.status == 0 ? out : err).str().find(c.says), std::string::npos)
            << out.str() << err.str();
    }
    // The general help has to mention this command too, not just its own help.
    std::ostringstream out, err;
    ASSERT_EQ(run({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("quillora sounds --out DIR"), std::string::npos);
}

}  // namespace
}  // namespace desktop

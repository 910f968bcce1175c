// Rendered music kept on disk between runs: the very WAV of the rendered samples, filed by its
// recipe, and never trusted when the file is damaged.
#include "engine/sdl/music_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <variant>

#include "engine/formats/sound_recipe.h"
#include "support/temp_dir.h"

namespace quillora_test {
namespace {

namespace fs = std::filesystem;

// The one text serves twice: it is parsed to render the samples, and it is handed to the cache as
// the key the piece is filed under.
const char* const kRecipe = "kind music\ntempo 480\nlayer triangle\nnotes C5 E5 G5 C6\n";

// std::get throws when the parse gave back something other than a recipe, so a mistake in the text
// ends the test there and no samples are compared.
engine::RenderedSound render(const std::string& recipe) {
    return engine::render_sound(
        std::get<engine::SoundRecipe>(engine::parse_sound_recipe(recipe, "tune.sound")));
}

// Opened as binary so that no platform translates line ends within the samples. A file that cannot
// be opened reads as an empty string.
std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MusicCache, KeepsTheWavOfTheRenderedSamplesUnderItsRecipe) {
    TempDir dir;
    const engine::sdl::MusicCache cache(dir.path() / "music");
    EXPECT_FALSE(cache.find(kRecipe));
    const engine::RenderedSound music = render(kRecipe);
    ASSERT_TRUE(cache.store(kRecipe, music));
    const auto kept = cache.find(kRecipe);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(bytes_of(*kept) == engine::wav_file_bytes(music.samples));
    // Another recipe, even one changed by a space, is another piece.
    EXPECT_FALSE(cache.find(std::string(kRecipe) + " "));
    // The two misses above could also come from a check of the content; different paths show that
    // storing one piece does not overwrite the other.
    EXPECT_NE(cache.file_of(kRecipe), cache.file_of(std::string(kRecipe) + " "));
    // Nothing is left behind but the piece itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "music"), fs::directory_iterator()),
              1);
}

TEST(MusicCache, ADamagedFileIsNotTrusted) {
    const engine::RenderedSound music = render(kRecipe);
    const std::string whole = engine::wav_file_bytes(music.samples);
    // Each case starts from the whole valid file, so one thing is wrong at a time. Samples take
    // two bytes: cutting two off, or adding two, still leaves whole samples, and the length no
    // longer agrees with what the header states. The "OggS" case swaps the first four bytes and
    // keeps the length.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"the header alone", whole.substr(0, 44)},
        {"cut short", whole.substr(0, whole.size() - 2)},
        {"half a sample too long", whole + '\0'},
        {"a sample too long", whole + std::string(2, '\0')},
        {"another kind of file", "OggS" + whole.substr(4)},
    };
    for (const auto& [what, bytes] : cases) {
        TempDir dir;
        const engine::sdl::MusicCache cache(dir.path());
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // find looks for them.
        std::ofstream(cache.file_of(kRecipe), std::ios::binary) << bytes;
        EXPECT_FALSE(cache.find(kRecipe)) << what;
    }
}

TEST(MusicCache, AFolderThatCannotBeMadeOnlyMeansNothingIsKept) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so making the folder fails whatever the
    // user's permissions.
    std::ofstream(dir.path() / "file") << "in the way";
    const engine::sdl::MusicCache cache(dir.path() / "file" / "music");
    EXPECT_FALSE(cache.store(kRecipe, render(kRecipe)));
    EXPECT_FALSE(cache.find(kRecipe));
}

}  // namespace
}  // namespace quillora_test

/*
 * Checks how folders and the language are worked out from environment variables, the text of a
 * user-dirs file and the folders on disk. Variables come through an Env function built from a map,
 * so the process's own environment plays no part. Tests that need real folders build them inside a
 * TempDir.
 */
#include "shell/session/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "shell/session/temp_dir.h"
#include "support/param_name.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

// The map is moved into the returned function, which therefore owns its values and may outlive the
// call. The std::less<> comparison lets find take a string_view without building a string.
Env env_of(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

// A relative XDG_DATA_HOME is treated as if it were not set, and the folder under HOME is used.
TEST(DataDir, FollowsXdgDataHomeWhenAbsolute) {
    EXPECT_EQ(default_data_dir(env_of({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/data"}})),
              fs::path("/data/quillora"));
    EXPECT_EQ(default_data_dir(env_of({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "rel/dir"}})),
              fs::path("/home/kid/.local/share/quillora"));
    EXPECT_EQ(default_data_dir(env_of({{"HOME", "/home/kid"}})),
              fs::path("/home/kid/.local/share/quillora"));
}

struct LocaleCase {
    std::map<std::string, std::string, std::less<>> env;
    std::string language;
};

class Locale : public testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, GivesTwoLowercaseLetters) {
    EXPECT_EQ(locale_language(env_of(GetParam().env)), GetParam().language);
}

// LC_ALL and LC_MESSAGES each win over LANG. The first one set decides alone: LC_ALL=C gives "en"
// even though LANG names French. Only the language part counts, in lower case, so "PT_br" gives
// "pt".
INSTANTIATE_TEST_SUITE_P(
    Table, Locale,
    testing::Values(LocaleCase{{}, "en"}, LocaleCase{{{"LANG", "fr_FR.UTF-8"}}, "fr"},
                    LocaleCase{{{"LANG", "de"}}, "de"},
                    LocaleCase{{{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "PT_br"}}, "pt"},
                    LocaleCase{{{"LANG", "fr_FR"}, {"LC_MESSAGES", "it_IT"}}, "it"},
                    LocaleCase{{{"LANG", "C.UTF-8"}}, "en"}, LocaleCase{{{"LANG", "POSIX"}}, "en"},
                    LocaleCase{{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, "en"},
                    LocaleCase{{{"LANG", "ja_JP@x"}}, "ja"}),
    [](const auto& info) {
        // The map is walked in key order, so a case gets the same test name on every run.
        std::string variables;
        for (const auto& [name, value] : info.param.env) {
            variables += name + " " + value + " ";
        }
        return param_name(info.index, variables);
    });

struct UserDirCase {
    std::string text;
    std::optional<fs::path> dir;
};

class UserDirs : public testing::TestWithParam<UserDirCase> {};

TEST_P(UserDirs, ReadThePicturesFolder) {
    EXPECT_EQ(read_user_dir(GetParam().text, "XDG_PICTURES_DIR", "/home/kid"), GetParam().dir);
}

// The variable's name must match in full, so XDG_PICTURES_DIRS is ignored. The last assignment
// wins, which gives B over A. A relative path gives nothing, and neither does "$HOME/" with no
// folder after it, which would otherwise make the whole home folder the pictures folder.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDirs,
    testing::Values(
        UserDirCase{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", fs::path("/home/kid/Bilder")},
        UserDirCase{"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                    "XDG_PICTURES_DIR=\"/srv/pics\"\n",
                    fs::path("/srv/pics")},
        UserDirCase{"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},
        UserDirCase{"XDG_PICTURES_DIR=\"relative\"\n", std::nullopt},
        UserDirCase{"XDG_PICTURES_DIRS=\"$HOME/No\"\n", std::nullopt},
        UserDirCase{"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
                    fs::path("/home/kid/B")},
        UserDirCase{"", std::nullopt}),
    [](const auto& info) { return param_name(info.index, info.param.text); });

TEST(PicturesDir, ReadsUserDirsElseFallsBackToPictures) {
    std::string error;
    auto home = TempDir::create("quillora-home", error);
    ASSERT_TRUE(home) << error;
    const Env env = env_of({{"HOME", home->path().string()}});
    // The test creates no Pictures folder, so the fallback path is given without the folder having
    // to exist.
    EXPECT_EQ(pictures_dir(env), home->path() / "Pictures");

    fs::create_directories(home->path() / ".config");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before pictures_dir reads it. The same env then gives a new answer, so the file is
    // looked up on each call.
    std::ofstream(home->path() / ".config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(pictures_dir(env), home->path() / "Fotos");
}

// Both folders that should be found hold a catalogue folder, as the real assets do. The
// executables are only paths here; no such files are created.
TEST(AssetsDir, FoundAboveTheExecutableElseCompiledIn) {
    std::string error;
    auto root = TempDir::create("quillora-tree", error);
    ASSERT_TRUE(root) << error;
    const fs::path repo = root->path() / "repo";
    const fs::path elsewhere = root->path() / "elsewhere";
    fs::create_directories(repo / "assets" / "catalogue");
    fs::create_directories(repo / "build" / "desk" / "desktop");
    fs::create_directories(elsewhere / "bin");
    fs::create_directories(root->path() / "compiled" / "catalogue");

    // The search climbs from repo/build/desk/desktop through its parents until it reaches repo,
    // which holds assets.
    EXPECT_EQ(find_assets_dir(repo / "build" / "desk" / "desktop" / "quillora", ""),
              repo / "assets");
    EXPECT_EQ(find_assets_dir(elsewhere / "bin" / "quillora", root->path() / "compiled"),
              root->path() / "compiled");
    // The compiled-in path is checked too: a folder that isn't there gives nothing rather than a
    // path that would fail later.
    EXPECT_EQ(find_assets_dir(elsewhere / "bin" / "quillora", root->path() / "missing"),
              std::nullopt);
}

}  // namespace
}  // namespace desktop

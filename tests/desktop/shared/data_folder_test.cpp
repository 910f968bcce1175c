// A data folder that cannot be made (a read-only place, a home that is not there): every mode of
// `quillora` warns once and plays on with the settings kept in memory, as it does when the
// store cannot be written. The window player runs on SDL's dummy video driver, ended by a quit
// that waits in the queue before its first frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/cli.h"
#include "support/temp_dir.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

enum class Blocked { data_dir_option, xdg_data_home, home };

std::string blocked_name(Blocked blocked) {
    switch (blocked) {
        case Blocked::data_dir_option:
            return "data_dir";
        case Blocked::xdg_data_home:
            return "xdg_data_home";
        case Blocked::home:
            return "home";
    }
    return "";
}

struct FolderCase {
    std::string mode;  // "play", "replay" or "monkey"
    Blocked blocked;
};

class UnmakeableDataFolder : public testing::TestWithParam<FolderCase> {
  protected:
    void SetUp() override {
        // A regular file where a folder would have to be: no one, root included, can make a
        // folder under it.
        std::ofstream(file()) << "not a folder";
        std::ofstream(script()) << "wait 11\ntap-image Play-Button.png\nwait 1\n";
    }

    [[nodiscard]] fs::path file() const { return dir_.path() / "file"; }
    [[nodiscard]] fs::path script() const { return dir_.path() / "menu.replay"; }
    [[nodiscard]] fs::path trace() const { return dir_.path() / "trace.jsonl"; }

    int run(std::vector<std::string> args) {
        const FolderCase& c = GetParam();
        const fs::path under_file = file() / "quillora";
        if (c.blocked == Blocked::data_dir_option) {
            args.push_back("--data-dir=" + under_file.string());
        }
        ScopedEnv xdg("XDG_DATA_HOME", c.blocked == Blocked::xdg_data_home
                                           ? std::optional<std::string>(under_file.string())
                                           : std::nullopt);
        ScopedEnv home("HOME",
                       c.blocked == Blocked::home ? under_file.string() : dir_.path().string());
        const std::vector<std::string_view> views(args.begin(), args.end());
        return run_cli(views, out_, err_, std::chrono::steady_clock::now());
    }

    // The window player until the quit waiting for it.
    int play() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return -1;
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        const int status = run({"--mute", "--window=200x300"});
        SDL_FlushEvent(SDL_QUIT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return status;
    }

    [[nodiscard]] int count_in_err(const std::string& text) const {
        const std::string all = err_.str();
        int count = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    TempDir dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_P(UnmakeableDataFolder, WarnsOnceAndPlaysWithTheSettingsInMemory) {
    const std::string& mode = GetParam().mode;
    int status = -1;
    if (mode == "play") {
        status = play();
    } else if (mode == "replay") {
        status = run({"replay", script().string(), "--trace=" + trace().string(), "--lang=en"});
    } else {
        status = run({"monkey", "--events=40", "--seed=3", "--lang=en"});
    }
    EXPECT_EQ(status, 0) << err_.str();
    EXPECT_EQ(count_in_err("cannot make the data folder"), 1) << err_.str();
    EXPECT_EQ(count_in_err("keeping settings in memory"), 1) << err_.str();
    EXPECT_FALSE(fs::exists(file() / "quillora"));
    if (mode == "replay") {
        // The game went on to the hub, storing its first-run markers on the way.
        std::ifstream in(trace());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find(R"("type":"store")"), std::string::npos);
        EXPECT_NE(text.find(R"("screen":"level_screen")"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnmakeableDataFolder,
                         testing::Values(FolderCase{"play", Blocked::data_dir_option},
                                         FolderCase{"play", Blocked::xdg_data_home},
                                         FolderCase{"play", Blocked::home},
                                         FolderCase{"replay", Blocked::data_dir_option},
                                         FolderCase{"monkey", Blocked::data_dir_option}),
                         [](const auto& info) {
                             return info.param.mode + "_" + blocked_name(info.param.blocked);
                         });

}  // namespace
}  // namespace desktop

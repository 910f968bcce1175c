/*
 * Finds the folders and the language a run uses from the environment, the user database and the
 * place of the executable. The environment comes in as an Env function, so the lookups can run on
 * made-up variables; process_env() supplies the real ones. Each lookup tries its sources in a
 * fixed order and takes the first usable one.
 */
#include "shell/session/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/assets.h"

namespace desktop {
namespace fs = std::filesystem;

namespace {

// Stripping \r as well lets read_user_dir() handle lines that end in \r\n.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The catalogue/ subfolder is the mark that tells the game's assets from some other folder named
// assets.
bool is_assets_dir(const fs::path& dir) {
    std::error_code error;
    return fs::is_directory(dir / "catalogue", error);
}

}  // namespace

// A variable set to nothing counts as unset, so callers move on to their next source. The name is
// copied because getenv() needs a terminating zero, which a string_view does not promise.
Env process_env() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr || *value == '\0') {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::optional<fs::path> home_dir(const Env& env) {
    if (auto home = env("HOME")) {
        return fs::path(*home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r() also returns 0 when the user has no entry, leaving `found` null, so both are
    // checked. pw_dir points into `buffer`; the returned path is a copy.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return fs::path(found->pw_dir);
    }
    return std::nullopt;
}

std::optional<fs::path> default_data_dir(const Env& env) {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
    if (auto data_home = env("XDG_DATA_HOME"); data_home && fs::path(*data_home).is_absolute()) {
        return fs::path(*data_home) / "quillora";
    }
    if (auto home = home_dir(env)) {
        return *home / ".local" / "share" / "quillora";
    }
    return std::nullopt;
}

std::optional<fs::path> read_user_dir(std::string_view text, std::string_view key,
                                      const fs::path& home) {
    std::optional<fs::path> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The '=' must follow the key directly, so a longer name that merely starts with the key
        // is skipped.
        if (line.empty() || line[0] == '#' || !line.starts_with(key) ||
            line.substr(key.size()).find('=') != 0) {
            continue;
        }
        std::string_view value = trim(line.substr(key.size() + 1));
        // The size check stops a single quote mark from counting as both ends, which would make
        // size() - 2 wrap round.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        fs::path dir;
        if (value == "$HOME" || value == "$HOME/") {
            result.reset();  // the home folder itself means the folder is not set
            continue;
        }
        if (value.starts_with("$HOME/")) {
            // Drops the 6 characters of "$HOME/": "$HOME/Images" becomes Images inside `home`.
            dir = home / std::string(value.substr(6));
        } else if (value.starts_with("/")) {
            dir = fs::path(value);
        } else {
            continue;
        }
        result = dir;  // the last assignment wins, as in a shell
    }
    return result;
}

// A missing user-dirs.dirs and one without a usable entry both lead to Pictures in the home
// folder. The folder is neither checked nor created here.
std::optional<fs::path> pictures_dir(const Env& env) {
    const auto home = home_dir(env);
    if (!home) {
        return std::nullopt;
    }
    fs::path config = *home / ".config";
    if (auto config_home = env("XDG_CONFIG_HOME");
        config_home && fs::path(*config_home).is_absolute()) {
        config = *config_home;
    }
    if (auto text = engine::read_file(config / "user-dirs.dirs")) {
        if (auto dir = read_user_dir(*text, "XDG_PICTURES_DIR", *home)) {
            return dir;
        }
    }
    return *home / "Pictures";
}

std::string locale_language(const Env& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = env(name);
        if (!value) {
            continue;
        }
        const std::string& locale = *value;
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        const bool two_letters = locale.size() >= 2 && letter(locale[0]) && letter(locale[1]) &&
                                 (locale.size() == 2 || !letter(locale[2]));
        // The first variable that is set decides: LC_ALL=C gives en even when LANG is fr_FR. A
        // three-letter code such as fil_PH gives en too.
        if (!two_letters) {
            return "en";  // "C", "POSIX" and the like name no language
        }
        std::string code = locale.substr(0, 2);
        for (char& c : code) {
            // Setting bit 0x20 lowers an ASCII letter, F (0x46) to f (0x66); the letter check
            // above makes this valid.
            c = static_cast<char>(c | 0x20);
        }
        return code;
    }
    return "en";
}

std::optional<fs::path> find_assets_dir(const fs::path& executable, const fs::path& compiled_in) {
    // A build folder sits a few levels below the repository (build/desk/desktop/quillora).
    constexpr int kLevelsUp = 6;
    fs::path dir = executable.parent_path();
    // Looks beside the executable and in up to six folders above it, stopping at the root, which
    // is its own parent. This comes first, so a build uses its own repository's assets before
    // installed ones.
    for (int level = 0; level <= kLevelsUp && !dir.empty(); ++level) {
        if (is_assets_dir(dir / "assets")) {
            return dir / "assets";
        }
        if (dir == dir.parent_path()) {
            break;
        }
        dir = dir.parent_path();
    }
    if (const fs::path installed =
            executable.parent_path().parent_path() / "share" / "quillora" / "assets";
        is_assets_dir(installed)) {
        return installed;
    }
    if (!compiled_in.empty() && is_assets_dir(compiled_in)) {
        return compiled_in;
    }
    return std::nullopt;
}

fs::path find_fonts_dir(const fs::path& executable, const fs::path& compiled_in) {
    const auto has_fonts = [](const fs::path& dir) {
        std::error_code error;
        // An empty path is refused first; joined with the file name it would mean the current
        // folder.
        return !dir.empty() && fs::is_regular_file(dir / "rounded.ttf", error);
    };
    if (const fs::path installed =
            executable.parent_path().parent_path() / "share" / "quillora" / "fonts";
        has_fonts(installed)) {
        return installed;
    }
    return has_fonts(compiled_in) ? compiled_in : fs::path();
}

// Reads Linux's link to the running program. On failure the path is empty, and the upward walk in
// find_assets_dir() ends at once.
fs::path executable_path() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

}  // namespace desktop

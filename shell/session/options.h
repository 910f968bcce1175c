// The command line of `quillora`.
//
//   quillora [OPTIONS]                  plays the game in a window
//   quillora replay SCRIPT [OPTIONS]    runs a replay script headless
//
// Options take their value as the next argument or after '=' (--lang=fr). Parsing only checks
// the form of values; whether folders exist is checked at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace desktop {

// Exit status for a bad command line or a bad replay script.
inline constexpr int kUsageError = 2;

enum class Mode { play, replay, help };

struct Options {
    Mode mode = Mode::play;
    std::string language;  // empty: from the locale
    std::optional<std::filesystem::path> data_dir;
    std::vector<std::filesystem::path> assets;
    std::optional<float> banner_scale;
    bool mute = false;
    bool verbose = false;
    std::optional<std::uint32_t> seed;
    std::optional<engine::Size> window;
    // replay only
    std::filesystem::path script;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> shots;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// `args` without the program name.
[[nodiscard]] ParsedOptions parse_options(const std::vector<std::string_view>& args);

// The value of args[i], an option written "--name=value" or "--name value" (then i moves past
// the value); nullopt with `error` set when the value is missing.
[[nodiscard]] std::optional<std::string_view> option_value(
    const std::vector<std::string_view>& args, std::size_t& i, std::string& error);
[[nodiscard]] std::string usage();

}  // namespace desktop

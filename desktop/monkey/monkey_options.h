// The command line of `quillora monkey`:
//
//   quillora monkey [--events N] [--seed S] [--profile random|child] [--data-dir DIR]
//                   [--pct-tap P] [--pct-drag P] [--pct-back P] [--pct-lifecycle P]
//                   [--pct-burst P] [--pct-rub P] [--script-out FILE]
//                   [--trace FILE]
//                   [--lang CODE] [--assets DIR] [--banner-scale F] [--verbose]
//
// The options it shares with play and replay are read by parse_options, so they mean the same
// and are checked the same way.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "shell/session/options.h"

namespace desktop {

// How the monkey plays: at random, or as a child (who follows the hint, rubs the tool it picked
// up over the figure and presses back when bored). A profile gives the shares of the events;
// the --pct options change them.
enum class MonkeyProfile { random, child };

struct MonkeyOptions {
    Options common;  // --seed (default 1), --data-dir, --assets, --lang, --banner-scale, --verbose
    long events = 10000;
    MonkeyProfile profile = MonkeyProfile::random;
    // Shares of the events, in percent; what the six leave is waits.
    int pct_tap = 55;
    int pct_drag = 20;
    int pct_back = 5;
    int pct_lifecycle = 2;
    int pct_burst = 8;
    int pct_rub = 0;
    std::optional<std::filesystem::path> script_out;
    std::optional<std::filesystem::path> trace;
    bool help = false;
    // Called after every frame, before the checks: the tests plant faults in the game through it
    // (a screen that stops answering, a texture never freed) for the monkey to find.
    std::function<void(engine::Engine&)> planted_fault;
};

struct ParsedMonkeyOptions {
    MonkeyOptions options;
    std::string error;  // empty when the command line is good
    [[nodiscard]] bool ok() const { return error.empty(); }
};

inline constexpr long kMaxMonkeyEvents = 100'000'000;

// `args` after the word "monkey".
[[nodiscard]] ParsedMonkeyOptions parse_monkey_options(const std::vector<std::string_view>& args);
[[nodiscard]] std::string monkey_usage();

}  // namespace desktop

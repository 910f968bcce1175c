// quillora: plays the game in a window, or runs a replay script headless.
#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include "desktop/options.h"
#include "desktop/replay_runner.h"
#include "desktop/window_player.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const desktop::ParsedOptions parsed = desktop::parse_options(args);
    if (!parsed.ok()) {
        std::cerr << "quillora: " << parsed.error << "\n(quillora --help lists the options)\n";
        return desktop::kUsageError;
    }

    switch (parsed.options.mode) {
        case desktop::Mode::help:
            std::cout << desktop::usage();
            return 0;
        case desktop::Mode::replay:
            return desktop::run_replay(parsed.options, std::cerr);
        case desktop::Mode::play:
            return desktop::run_player(parsed.options, std::cerr, started);
    }
    return 0;
}

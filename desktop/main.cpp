// quillora: plays the game in a window, or runs a replay script headless.
#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include "desktop/cli.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return desktop::run_cli(args, std::cout, std::cerr, started);
}

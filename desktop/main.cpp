// quillora: plays the game in a window, or runs a replay script headless.
#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "desktop/cli.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const int status = desktop::run_cli(args, std::cout, std::cerr, started);
    // Only a full shutdown releases what SDL's video drivers keep (the message-bus connection).
    SDL_Quit();
    return status;
}

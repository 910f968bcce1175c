// `quillora sounds --out DIR`: renders the recipe of every sound the game plays to DIR as a WAV
// file (click.mp3 -> DIR/click.wav), for listening to them and for checks.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// `args` after "sounds". Returns the exit status: 0 all written, 1 a recipe or a file failed
// (the others are still written), 2 a bad command line.
int run_sounds_cli(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

[[nodiscard]] std::string sounds_usage();

}  // namespace desktop

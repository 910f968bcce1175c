// The whole of `quillora` behind main(): parses the command line and plays, replays or runs
// the monkey.
#pragma once

#include <chrono>
#include <ostream>
#include <string_view>
#include <vector>

namespace desktop {

// `args` without the program name. Returns the exit status: a bad command line prints what is
// wrong to `err` and returns 2.
int run_cli(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
            std::chrono::steady_clock::time_point started);

}  // namespace desktop

// Replay commands written back as script lines, for scripts made by a program (the monkey).
// parse_replay_script reads each line back as the same command (its line number aside).
#pragma once

#include <string>

#include "shell/replay/replay_script.h"

namespace desktop {

// One line without its newline. A wait is written in seconds with enough digits to come back as
// the same number of frames.
[[nodiscard]] std::string format_replay_command(const ReplayCommand& command);

}  // namespace desktop

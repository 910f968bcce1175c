// `quillora` with no command: the game in a window, with sound, mouse and touch input, the
// desktop host's toasts and questions, and F12 screenshots.
#pragma once

#include <chrono>
#include <ostream>

#include "shell/session/options.h"

namespace desktop {

// Plays until the window is closed or the player confirms the exit dialog. Returns the exit
// status. `started` is when the process started (for the time-to-first-frame note).
int run_player(const Options& options, std::ostream& err,
               std::chrono::steady_clock::time_point started);

}  // namespace desktop

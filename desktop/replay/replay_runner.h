// `quillora replay SCRIPT`: the game headless under a script, repeatable by seed.
//
// The script is parsed whole before the game starts, so a bad line is found at once. The game
// runs on the recording (silent) sound player, the desktop host in replay mode, a seeded random
// source (--seed, default 1) and a store in --data-dir, else in a fresh temporary folder that
// is removed afterwards. Screenshots are drawn by the SDL backend into an offscreen picture of
// the design size, toasts and the banner strip included.
#pragma once

#include <ostream>

#include "shell/session/options.h"

namespace desktop {

// Returns the exit status: 0 done, 1 a file could not be written, 2 a bad script or option, or
// a tap-image that found nothing (the trace then holds everything up to that line).
int run_replay(const Options& options, std::ostream& err);

}  // namespace desktop

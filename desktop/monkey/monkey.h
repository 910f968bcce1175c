// `quillora monkey`: the game headless under a seeded stream of random events, watched for
// faults.
//
// The game runs on the same services as a replay (silent sound, the desktop host in replay
// mode, real font metrics, a seeded random source, a store in --data-dir or in a fresh temporary
// folder), so a run written out with --script-out plays the same with `quillora replay` and the
// same --seed. No frame is drawn.
//
// Findings, each of which stops the run and names the seed and the event:
//  - a crash: the process dies with the signal's or the sanitizer's report and a note of the
//    seed and event (see crash_note.h);
//  - a freeze: the event dispatcher off for more than 5 s of game time, or no touch that could
//    land on the running scene for 30 s of game time;
//  - not responding: one frame (Engine::step) taking more than 50 ms of the main thread's CPU;
//  - unbounded growth: the node count of the running scene, or the memory in use, at the start
//    of a visit to a screen still rising across visits (see RisingWindows). Popups parked within
//    a visit and effects that stay until the screen ends do not count: only visit starts do.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "desktop/monkey/monkey_options.h"

namespace desktop {

inline constexpr double kSlowFrameSeconds = 0.050;

// Returns the exit status: 0 nothing found, 1 a finding or a file that could not be written.
int run_monkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err);

// `args` after the word "monkey"; 2 for a bad command line.
int run_monkey_cli(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace desktop

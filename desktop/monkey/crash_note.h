// Tells, when a monkey run dies, which seed and event it was at: on a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT), after a sanitizer's report, and when one event has not ended
// after kStuckSeconds of real time (a hang inside the game). The line goes to stderr and the
// process then dies as it would have.
//
// Under the sanitizers no signal handler is installed: theirs print the report, and the note
// follows it from their death callback.
#pragma once

#include <cstdint>

namespace desktop {

class CrashNote {
  public:
    static constexpr unsigned kStuckSeconds = 60;

    // Installs the handlers for a run with `seed`; they stay until uninstall().
    static void install(std::uint32_t seed);
    static void uninstall();
    // The event now being sent (re-arms the hang alarm).
    static void at_event(long index);
};

}  // namespace desktop

/*
 * Checks that a dying monkey run names its signal, event and seed, and that uninstalling undoes
 * the setup.
 */
#include "desktop/monkey/crash_note.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace desktop {
namespace {

TEST(CrashNoteDeathTest, AbortNamesTheEventAndTheSeed) {
    // This style runs the test program afresh for the child process instead of going on from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CrashNote::install(77);
            CrashNote::at_event(12);
            std::abort();
        },
        "quillora monkey: died of signal 6 at event 12 of seed 77");
}

TEST(CrashNote, UninstallLeavesNoHandlerOrAlarm) {
    CrashNote::install(5);
    CrashNote::at_event(1);
    CrashNote::uninstall();
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGABRT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    // alarm(0) returns the seconds left on a pending alarm, so 0 means none was set.
    EXPECT_EQ(::alarm(0), 0u);
}

}  // namespace
}  // namespace desktop

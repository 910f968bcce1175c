/*
 * Keeps the seed and the current event in process-wide atomics, so that a handler running at any
 * moment can read them and print one last line. Three paths lead to that line: a fatal signal, an
 * alarm that each new event pushes forward, and the callback of a dying sanitizer runtime. The
 * order of calls is install, then one call per event, then uninstall, which puts the default
 * signal actions back.
 */
#include "desktop/monkey/crash_note.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

// Provided by the sanitizer runtimes; null when the process runs without them.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace desktop {
namespace {

// The sanitizers report these themselves; SIGABRT they leave alone.
constexpr int kSanitizerSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kStuckExitStatus = 3;

std::atomic<std::uint32_t> g_seed{0};
std::atomic<long> g_event{-1};
std::atomic<bool> g_installed{false};

// An atomic built on a lock could deadlock if the signal interrupts the thread while it holds that
// lock.
static_assert(std::atomic<long>::is_always_lock_free);

bool under_sanitizer() {
    return __sanitizer_set_death_callback != nullptr;
}

// A line built without allocating, for use in signal handlers.
class Note {
  public:
    Note& text(const char* text) {
        // Text that does not fit is cut off. size_ stays at 255 or below, which keeps this
        // subtraction from wrapping.
        const std::size_t n = std::min(std::strlen(text), sizeof line_ - 1 - size_);
        std::memcpy(line_ + size_, text, n);
        size_ += n;
        return *this;
    }
    Note& number(unsigned long value) {
        char digits[24];
        int n = 0;
        // Digits come out lowest first and are copied backwards below: 307 is stored as 7, 0, 3.
        // Zero still yields one digit.
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0 && size_ < sizeof line_ - 1) {
            line_[size_++] = digits[--n];
        }
        return *this;
    }
    // Adds " at event I of seed S" and a newline, and writes the line to stderr.
    void write() {
        const long event = g_event.load();
        text(" at event ").number(event < 0 ? 0UL : static_cast<unsigned long>(event));
        text(" of seed ").number(g_seed.load()).text("\n");
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line_, size_);
    }

  private:
    char line_[256];
    std::size_t size_ = 0;
};

void on_fatal_signal(int signal) {
    Note()
        .text("quillora monkey: died of signal ")
        .number(static_cast<unsigned long>(signal))
        .write();
    // Installed with SA_RESETHAND: the signal now does what it would have done.
    ::raise(signal);
}

void on_stuck(int) {
    Note()
        .text("quillora monkey: hangs, an event has not ended after ")
        .number(CrashNote::kStuckSeconds)
        .text(" s")
        .write();
    ::_exit(kStuckExitStatus);
}

void on_sanitizer_death() {
    if (g_installed.load()) {
        Note().text("quillora monkey: stopped by the sanitizer report above").write();
    }
}

void set_handler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void set_fatal_handlers(void (*handler)(int), int flags) {
    if (!under_sanitizer()) {
        for (const int signal : kSanitizerSignals) {
            set_handler(signal, handler, flags);
        }
    }
    set_handler(SIGABRT, handler, flags);
}

}  // namespace

void CrashNote::install(std::uint32_t seed) {
    // The values are set before the handlers, so a note cannot show those of an earlier run.
    g_seed = seed;
    g_event = -1;
    g_installed = true;
    if (under_sanitizer()) {
        __sanitizer_set_death_callback(on_sanitizer_death);
    }
    // SA_NODEFER leaves the signal unblocked inside its handler, so raise() there takes effect at
    // once.
    set_fatal_handlers(on_fatal_signal, SA_RESETHAND | SA_NODEFER);
    set_handler(SIGALRM, on_stuck, 0);
}

void CrashNote::uninstall() {
    ::alarm(0);
    // The death callback stays registered; this flag is what silences it.
    g_installed = false;
    set_fatal_handlers(SIG_DFL, 0);
    set_handler(SIGALRM, SIG_DFL, 0);
}

void CrashNote::at_event(long index) {
    g_event = index;
    ::alarm(kStuckSeconds);
}

}  // namespace desktop

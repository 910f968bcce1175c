#include "desktop/monkey/process_stats.h"

#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

// Provided by the sanitizer runtimes; null when the process runs without them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace desktop {

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::size_t resident_bytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char text[128];
    // One byte is held back for the terminator that sscanf needs.
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) {
        return 0;
    }
    text[n] = '\0';
    unsigned long size = 0;
    unsigned long resident = 0;
    // The second number counts resident pages, not bytes: 2500 pages of 4096 bytes give
    // 10,240,000.
    if (std::sscanf(text, "%lu %lu", &size, &resident) != 2) {
        return 0;
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::optional<std::size_t> sanitizer_live_bytes() {
    // A weak symbol without a definition has a null address, so this test must come before the
    // call.
    if (__sanitizer_get_current_allocated_bytes == nullptr) {
        return std::nullopt;
    }
    return __sanitizer_get_current_allocated_bytes();
}

std::size_t memory_in_use() {
    if (const auto live = sanitizer_live_bytes()) {
        return *live;
    }
#if defined(__GLIBC__)
    // The live heap, not the resident size: glibc keeps freed memory and raises its threshold for
    // mapping large blocks as they are freed, so the resident size can climb for a while with
    // nothing held (a photo's PNG encoded now and then does it).
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#else
    return resident_bytes();
#endif
}

}  // namespace desktop

// Measures of this process for the monkey: CPU time, resident memory and, under the sanitizers,
// the allocator's count of live bytes.
#pragma once

#include <cstddef>
#include <optional>

namespace desktop {

// CPU seconds used by the calling thread so far (CLOCK_THREAD_CPUTIME_ID): the game's frames, not
// the picture workers or the GL driver's threads beside them.
[[nodiscard]] double thread_cpu_seconds();

// Resident set size from /proc/self/statm; 0 when it cannot be read.
[[nodiscard]] std::size_t resident_bytes();

// Bytes in live allocations, when the process runs under the address sanitizer's allocator;
// nullopt otherwise. The sanitizer keeps freed blocks in a quarantine that counts as resident, so
// this is the measure of growth there.
[[nodiscard]] std::optional<std::size_t> sanitizer_live_bytes();

// What growth is measured by: sanitizer_live_bytes() when there is one, else the live heap
// (glibc), else resident_bytes().
[[nodiscard]] std::size_t memory_in_use();

}  // namespace desktop

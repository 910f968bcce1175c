// The POSIX steps the store is made of: a descriptor closed at the end of its scope, and reading a
// regular file without blocking on anything else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::posix {

// Closes the descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, reporting the result (close can be where a delayed write error shows).
    bool close();

  private:
    int fd_;
};

enum class ReadResult { ok, absent, too_large, failed };

// Reads the regular file `path` into `out`, at most one byte more than `max_bytes`, so that an
// oversized file costs no more than that. Anything else under the name (a folder, a FIFO, a
// device) fails at once with `why` "not a regular file" rather than being read or waited on.
ReadResult read_regular(const std::filesystem::path& path, std::size_t max_bytes, std::string& out,
                        std::string& why);

}  // namespace engine::posix

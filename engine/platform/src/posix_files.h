// The POSIX steps the store is made of: a descriptor closed at the end of its scope, reading a
// regular file without blocking on anything else, an advisory lock on a file, and the atomic
// replace of a file through a temporary one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::posix {

// The folder `file` is in ("." for a bare name).
[[nodiscard]] std::filesystem::path folder_of(const std::filesystem::path& file);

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

// An exclusive flock() on `path` (made when missing), held until destruction. Writers that
// take it one after the other see each other's files whole.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& path);

    // Whether the lock file could be opened; error() is the errno when not.
    [[nodiscard]] bool opened() const { return fd_.valid(); }
    [[nodiscard]] int error() const { return error_; }
    // Whether the lock is ours; false where the file system keeps no locks.
    [[nodiscard]] bool held() const { return held_; }

  private:
    Fd fd_;
    int error_ = 0;
    bool held_ = false;
};

// Writes `text` into a temporary file beside `file`, named for this process and call so that
// no other writer uses it, fsyncs it, renames it over `file` and fsyncs the folder: a crash at
// any moment leaves the old or the new contents. Returns 0, or the errno of the step that
// failed (the temporary file is then removed).
[[nodiscard]] int replace_file(const std::filesystem::path& file, std::string_view text);

// Removes the temporary files replace_file() left beside `file` when its writer was killed.
// Only for a writer holding the lock every writer takes, so that none of them is in use.
void remove_left_temporaries(const std::filesystem::path& file);

}  // namespace engine::posix

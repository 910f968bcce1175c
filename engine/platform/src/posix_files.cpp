/*
 * Wraps the system calls needed to read, lock and replace a file that several processes use.
 * Failures come back as results or errno values, not exceptions, and calls interrupted by a signal
 * while reading, writing or locking are repeated. replace_file() builds the new contents under a
 * temporary name; remove_left_temporaries() finds such names again by the mark both use.
 */
#include "posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::posix {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp.";

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the data: if 4096 of 10000 bytes are accepted, the loop
        // goes on with the other 5904.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// "<file>.tmp.<pid>.<n>": the process id keeps players apart, the count a process's calls.
std::filesystem::path temporary_name(const std::filesystem::path& file) {
    static std::atomic<unsigned> calls{0};
    std::filesystem::path name = file;
    name += std::string(kTemporaryMark) + std::to_string(::getpid()) + "." +
            std::to_string(calls.fetch_add(1));
    return name;
}

}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& file) {
    return file.parent_path().empty() ? "." : file.parent_path();
}

Fd::~Fd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Fd::close() {
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the same number again when it
    // may already belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
}

ReadResult read_regular(const std::filesystem::path& path, std::size_t max_bytes, std::string& out,
                        std::string& why) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        why = std::strerror(errno);
        // ENOTDIR: a folder on the way is a file, so the file cannot exist either.
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::absent : ReadResult::failed;
    }
    struct stat status {};
    // Asking the open descriptor, not the path, ties the answer to the very file that is read
    // below.
    if (::fstat(fd.get(), &status) != 0) {
        why = std::strerror(errno);
        return ReadResult::failed;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return ReadResult::failed;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = std::strerror(errno);
            return ReadResult::failed;
        }
        if (n == 0) {
            return ReadResult::ok;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        // Checked after each append, so a file of exactly max_bytes is still ok, and an oversized
        // one leaves more than max_bytes in `out`.
        if (out.size() > max_bytes) {
            return ReadResult::too_large;
        }
    }
}

FileLock::FileLock(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (!fd_.valid()) {
        error_ = errno;
        return;
    }
    int result = 0;
    // Waits until the other holder closes its descriptor. Locks belong to each separate open, so a
    // thread that makes a second FileLock on one path while holding the first waits forever.
    while ((result = ::flock(fd_.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    held_ = result == 0;
}

int replace_file(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path tmp = temporary_name(file);
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        return errno;
    }
    // The order matters: the data must be on disk before the rename, or a crash could leave the
    // real name on an incomplete file.
    if (!write_all(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close() ||
        ::rename(tmp.c_str(), file.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int error = errno;
        ::unlink(tmp.c_str());
        return error;
    }
    // The rename is only durable once the folder's entry itself reaches the disk.
    Fd dir(::open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL comes from file systems that cannot sync a folder and counts as success. Any other
    // error here comes after the rename, so the new text is already under the real name.
    if (!dir.valid() || (::fsync(dir.get()) != 0 && errno != EINVAL)) {
        return errno;
    }
    return 0;
}

void remove_left_temporaries(const std::filesystem::path& file) {
    // For "a.txt" this is "a.txt.tmp.", which matches neither "a.txt.lock" nor "a.txt.corrupt".
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_of(file), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            ::unlink(it->path().c_str());
        }
    }
}

}  // namespace engine::posix

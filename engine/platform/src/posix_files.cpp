#include "posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::posix {

Fd::~Fd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Fd::close() {
    const int fd = fd_;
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
        if (out.size() > max_bytes) {
            return ReadResult::too_large;
        }
    }
}

}  // namespace engine::posix

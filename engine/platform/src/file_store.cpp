#include "engine/platform/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/log.h"
#include "posix_files.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "quillora-store 1";

std::size_t line_bytes(std::string_view key, int value) {
    return key.size() + 1 + std::to_string(value).size() + 1;
}

std::string line_error(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileStore::FileStore(std::filesystem::path file, LogSink* log) : file_(std::move(file)), log_(log) {
    bytes_ = kHeader.size() + 1;
    load();
}

bool FileStore::valid_key(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) {
        return false;
    }
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::optional<std::map<std::string, int, std::less<>>> FileStore::parse(std::string_view text,
                                                                        std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::map<std::string, int, std::less<>> values;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size() || number == 0) {
        ++number;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (number == 1) {
            if (line != kHeader) {
                error = line_error(1, "expected the header \"" + std::string(kHeader) + "\"");
                return std::nullopt;
            }
            continue;
        }
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            error = line_error(number, "expected \"KEY VALUE\"");
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, space);
        const std::string_view value_text = line.substr(space + 1);
        if (!valid_key(key)) {
            error = line_error(number, "invalid key");
            return std::nullopt;
        }
        int value = 0;
        const char* first = value_text.data();
        const char* last = first + value_text.size();
        const auto [end_of_number, ec] = std::from_chars(first, last, value);
        if (ec == std::errc::result_out_of_range) {
            error = line_error(number, "value out of the 32-bit range");
            return std::nullopt;
        }
        if (value_text.empty() || ec != std::errc() || end_of_number != last) {
            error = line_error(number, "value is not a decimal integer");
            return std::nullopt;
        }
        if (!values.emplace(std::string(key), value).second) {
            error = line_error(number, "duplicate key \"" + std::string(key) + "\"");
            return std::nullopt;
        }
    }
    return values;
}

std::string FileStore::serialize(const std::map<std::string, int, std::less<>>& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += key;
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    }
    return text;
}

void FileStore::report(const std::string& text) const {
    if (log_ != nullptr) {
        log_->write(LogLevel::warning, "store", text);
    } else {
        warn("%s", text.c_str());
    }
}

void FileStore::load() {
    std::string text;
    std::string why;
    switch (posix::read_regular(file_, kMaxFileBytes, text, why)) {
        case posix::ReadResult::absent:
            return;
        case posix::ReadResult::failed:
            report("cannot read the store " + file_.string() + ": " + why +
                   "; keeping settings in memory");
            persistent_ = false;
            return;
        case posix::ReadResult::too_large:
        case posix::ReadResult::ok:
            break;
    }
    std::string parse_error;
    auto parsed = parse(text, parse_error);
    if (parsed) {
        values_ = std::move(*parsed);
        for (const auto& [key, value] : values_) {
            bytes_ += line_bytes(key, value);
        }
        return;
    }
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        report("the store " + file_.string() + " cannot be read (" + parse_error +
               ") and cannot be kept aside: " + ec.message() + "; starting with no settings");
    } else {
        report("the store " + file_.string() + " cannot be read (" + parse_error +
               "); kept it as " + aside.string() + " and started with no settings");
    }
}

int FileStore::get_int(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void FileStore::set_int(std::string_view key, int value) {
    if (!valid_key(key)) {
        // The key may hold anything; show only its length rather than raw bytes.
        report("store: refusing an invalid key of " + std::to_string(key.size()) + " bytes");
        return;
    }
    const auto it = values_.find(key);
    const std::size_t old_bytes = it == values_.end() ? 0 : line_bytes(key, it->second);
    const std::size_t new_bytes = bytes_ - old_bytes + line_bytes(key, value);
    if (new_bytes > kMaxFileBytes) {
        report("store: refusing key \"" + std::string(key) + "\"; the store would exceed " +
               std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    bytes_ = new_bytes;
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

void FileStore::fail_write(int error) {
    const std::filesystem::path dir = file_.parent_path().empty() ? "." : file_.parent_path();
    report("cannot write the store in " + dir.string() + ": " + std::strerror(error) +
           "; keeping settings in memory");
    persistent_ = false;
}

void FileStore::flush() {
    if (!persistent_) {
        return;
    }
    const std::filesystem::path dir = file_.parent_path().empty() ? "." : file_.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        fail_write(ec.value());
        return;
    }

    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    const std::string text = serialize(values_);
    posix::Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        fail_write(errno);
        return;
    }
    if (!write_all(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close() ||
        ::rename(tmp.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        fail_write(error);
        return;
    }

    // The rename is only durable once the directory entry itself reaches the disk.
    posix::Fd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir_fd.valid() || (::fsync(dir_fd.get()) != 0 && errno != EINVAL)) {
        fail_write(errno);
    }
}

}  // namespace engine

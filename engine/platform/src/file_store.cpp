/*
 * Holds integer settings in memory and saves them to one text file that several processes may
 * share. The constructor reads the file into values_; set_int then changes only memory and notes
 * the key in changed_. flush() takes the lock, reads the file again, lays the changed keys over
 * it, writes the result and adopts it as its own values. Once persistent_ turns false, flush()
 * does nothing, while get_int and set_int go on working.
 */
#include "engine/platform/file_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/log.h"
#include "posix_files.h"

namespace engine {

namespace {

// Counts the key, a blank, the number with its minus sign if it has one, and the line end: "coins"
// with 120 is 5 + 1 + 3 + 1 = 10. It must agree with what serialize() writes, or the size limit is
// checked against a wrong total.
std::size_t line_bytes(std::string_view key, int value) {
    return key.size() + 1 + std::to_string(value).size() + 1;
}

std::size_t text_bytes(const FileStore::Values& values) {
    std::size_t bytes = FileStore::serialize({}).size();
    for (const auto& [key, value] : values) {
        bytes += line_bytes(key, value);
    }
    return bytes;
}

bool clean(const FileStore::Reading& reading) {
    return reading.refused.empty() && reading.bad.empty();
}

}  // namespace

FileStore::FileStore(std::filesystem::path file, LogSink* log) : file_(std::move(file)), log_(log) {
    bytes_ = text_bytes({});
    load();
}

void FileStore::report(const std::string& text) const {
    if (log_ != nullptr) {
        log_->write(LogLevel::warning, "store", text);
    } else {
        warn("%s", text.c_str());
    }
}

void FileStore::report_too_large(std::string_view key) const {
    report("store: refusing key \"" + std::string(key) + "\"; the store would exceed " +
           std::to_string(kMaxFileBytes) + " bytes");
}

std::filesystem::path FileStore::lock_file() const {
    std::filesystem::path lock = file_;
    lock += ".lock";
    return lock;
}

std::filesystem::path FileStore::corrupt_copy(int number) const {
    std::filesystem::path copy = file_;
    copy += number == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(number);
    return copy;
}

std::optional<FileStore::Reading> FileStore::read_now() const {
    std::string text;
    std::string why;
    switch (posix::read_regular(file_, kMaxFileBytes, text, why)) {
        case posix::ReadResult::absent:
            return Reading{};
        case posix::ReadResult::failed:
            report("cannot read the store " + file_.string() + ": " + why +
                   "; keeping settings in memory");
            return std::nullopt;
        // An oversized text goes on to read() with more than kMaxFileBytes bytes in it, so that it
        // is refused there and can be kept aside like any other bad file.
        case posix::ReadResult::too_large:
        case posix::ReadResult::ok:
            break;
    }
    return read(text);
}

bool FileStore::keep_aside(const Reading& now) {
    std::optional<std::filesystem::path> copy;
    std::string why;
    for (int number = 1; number <= kMaxCorruptCopies && why.empty() && !copy; ++number) {
        const std::filesystem::path name = corrupt_copy(number);
        struct stat status {};
        // lstat also sees a dangling link, so a name held by one counts as taken; rename would
        // silently replace it. With ".corrupt" and ".corrupt.2" present, the third turn finds
        // ENOENT and renames to ".corrupt.3". Any other error fills `why` and ends the loop.
        if (::lstat(name.c_str(), &status) == 0) {
            continue;
        }
        if (errno != ENOENT || ::rename(file_.c_str(), name.c_str()) != 0) {
            why = std::strerror(errno);
        } else {
            copy = name;
        }
    }
    if (!copy && why.empty()) {
        why = corrupt_copy(1).string() + " to " + corrupt_copy(kMaxCorruptCopies).string() +
              " are all taken";
    }
    if (!now.refused.empty()) {
        report("the store " + file_.string() + " cannot be read (" + now.refused + ")" +
               (copy ? "; kept it as " + copy->string() + " and started with no settings"
                     : " and cannot be kept aside: " + why + "; keeping settings in memory"));
    } else {
        const std::string after = copy ? "; left out, the file is kept as " + copy->string()
                                       : "; left out, and the file cannot be kept aside (" + why +
                                             "), so settings are kept in memory";
        for (const std::string& message : now.bad.messages(file_.string(), after)) {
            report(message);
        }
    }
    return copy.has_value();
}

void FileStore::load() {
    // Reading without the lock is enough for a clean file: writers replace it by a rename, so a
    // reader sees one whole version.
    std::optional<Reading> now = read_now();
    if (now && !clean(*now)) {
        // Under the lock, so that two players starting on one bad file keep one copy of it; the
        // first of them may have mended it already.
        const posix::FileLock lock(lock_file());
        now = read_now();
        if (now && !clean(*now)) {
            // The good values are adopted below even if the file had to stay; only saving is
            // switched off.
            if (!keep_aside(*now)) {
                persistent_ = false;
            } else if (!now->values.empty()) {
                write(now->values);  // the good lines stay saved even if nothing is flushed
            }
        }
    }
    if (!now) {
        persistent_ = false;
        return;
    }
    adopt(std::move(now->values));
}

void FileStore::adopt(Values values) {
    values_ = std::move(values);
    bytes_ = text_bytes(values_);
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
    // bytes_ already contains the old line, so the subtraction cannot wrap. Changing "coins" from
    // 99 to 100 takes off 9 bytes and adds 10.
    const std::size_t new_bytes = bytes_ - old_bytes + line_bytes(key, value);
    if (new_bytes > kMaxFileBytes) {
        report_too_large(key);
        return;
    }
    bytes_ = new_bytes;
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    changed_.emplace(key);
}

// set_int puts each changed key into values_ as well, so at() finds it. Starting from the disk
// values lets through the keys that only another process changed. A key that no longer fits keeps
// its disk value or stays absent, and flush() then adopts that outcome in memory too.
FileStore::Values FileStore::merged_over(Values disk) const {
    std::size_t bytes = text_bytes(disk);
    for (const std::string& key : changed_) {
        const int value = values_.at(key);
        const auto it = disk.find(key);
        const std::size_t next =
            bytes - (it == disk.end() ? 0 : line_bytes(key, it->second)) + line_bytes(key, value);
        // Another player may have filled the file meanwhile.
        if (next > kMaxFileBytes) {
            report_too_large(key);
            continue;
        }
        bytes = next;
        disk.insert_or_assign(key, value);
    }
    return disk;
}

void FileStore::fail_write(int error) {
    report("cannot write the store in " + posix::folder_of(file_).string() + ": " +
           std::strerror(error) + "; keeping settings in memory");
    persistent_ = false;
}

bool FileStore::write(const Values& values) {
    if (const int error = posix::replace_file(file_, serialize(values)); error != 0) {
        fail_write(error);
        return false;
    }
    return true;
}

void FileStore::flush() {
    if (!persistent_) {
        return;
    }
    std::error_code ec;
    // The lock file lies in this folder, so the folder has to exist first.
    std::filesystem::create_directories(posix::folder_of(file_), ec);
    if (ec) {
        fail_write(ec.value());
        return;
    }
    // Held to the end of the function: a save made by another process between the reading and the
    // writing would otherwise be lost.
    const posix::FileLock lock(lock_file());
    if (!lock.opened()) {
        fail_write(lock.error());
        return;
    }
    std::optional<Reading> now = read_now();
    if (!now || (!clean(*now) && !keep_aside(*now))) {
        persistent_ = false;
        return;
    }
    Values merged = merged_over(std::move(now->values));
    // Where the file system gives no lock the save still goes on, but another writer's temporary
    // file could be in use, so none is removed.
    if (lock.held()) {
        posix::remove_left_temporaries(file_);
    }
    if (!write(merged)) {
        return;
    }
    adopt(std::move(merged));
    changed_.clear();
}

}  // namespace engine

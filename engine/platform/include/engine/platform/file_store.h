// The persisted integer store kept in one text file.
//
// File format (UTF-8 text): the first line "quillora-store 1", then one "KEY VALUE" line per key,
// KEY of letters, digits, '_', '-' and '.', VALUE a decimal 32-bit integer.
//
// flush() replaces the file atomically: it writes "<name>.tmp", fsyncs it, renames it over the
// file and fsyncs the directory, so a crash at any moment leaves the old or the new contents.
// A file that cannot be parsed is renamed to "<name>.corrupt" (replacing an older one) and
// reported, and the store starts with all keys absent. A directory that cannot be written is
// reported once and the store keeps working in memory. A name that exists but cannot be read,
// or is not a regular file (a folder, a FIFO), is reported and never written over, so settings
// that may still be good are not destroyed, and nothing waits on it.
//
// Files over kMaxFileBytes are refused as unparsable; set_int refuses invalid keys, and new
// keys that would make the file larger than that, with a warning.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"

namespace engine {

class FileStore : public Store {
  public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxKeyLength = 255;

    // Reports go to `log` when given, else through engine::warn (stderr without an engine).
    explicit FileStore(std::filesystem::path file, LogSink* log = nullptr);

    [[nodiscard]] int get_int(std::string_view key) const override;
    void set_int(std::string_view key, int value) override;
    void flush() override;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] const std::map<std::string, int, std::less<>>& values() const { return values_; }
    // False once a write failed; the store then works in memory only.
    [[nodiscard]] bool persistent() const { return persistent_; }

    // Parses the file format above. On failure returns nullopt and sets `error` to
    // "line N: what is wrong" (or "larger than ... bytes" for oversized text).
    [[nodiscard]] static std::optional<std::map<std::string, int, std::less<>>> parse(
        std::string_view text, std::string& error);
    [[nodiscard]] static std::string serialize(const std::map<std::string, int, std::less<>>& v);
    [[nodiscard]] static bool valid_key(std::string_view key);

  private:
    void load();
    void report(const std::string& text) const;
    void fail_write(int error);

    std::filesystem::path file_;
    LogSink* log_;
    std::map<std::string, int, std::less<>> values_;
    std::size_t bytes_ = 0;  // size of the serialized values
    bool persistent_ = true;
};

}  // namespace engine

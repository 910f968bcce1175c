// The persisted integer store kept in one text file.
//
// File format (UTF-8 text): the first line "quillora-store 1", then one "KEY VALUE" line per key,
// KEY of letters, digits, '_', '-' and '.', VALUE a decimal 32-bit integer. That is what is
// written; reading is as text_lines.h says (a byte-order mark, CRLF line ends, blank lines and
// blanks around a line or between KEY and VALUE are fine), and a bad line is left out alone.
//
// flush() saves the keys this store changed since its last flush over the file as it is now,
// so that two players on one data folder keep each other's saves: under an flock() on
// "<name>.lock" beside the file it reads the file, sets the changed keys, writes a temporary
// file of its own name, fsyncs it, renames it over the file and fsyncs the directory, so a crash
// at any moment leaves the old or the new contents. The store then holds what it wrote.
//
// A file with bad lines, or one that is no store at all, is renamed to "<name>.corrupt" (then
// "<name>.corrupt.2" and on up to kMaxCorruptCopies, never over an older copy) and reported, one
// warning a bad line; its good lines are written back at once. When no copy name is free, or
// the rename fails, the file is left as it is and the store works in memory. A directory that
// cannot be written is reported once and the store keeps working in memory. A name that exists
// but cannot be read, or is not a regular file (a folder, a FIFO), is reported and never
// written over, so settings that may still be good are not destroyed, and nothing waits on it.
//
// Files over kMaxFileBytes are refused as unparsable; set_int refuses invalid keys, and new
// keys that would make the file larger than that, with a warning.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/formats/text_lines.h"
#include "engine/services.h"

namespace engine {

// The store's file in a player's data folder.
inline constexpr const char* kStoreFileName = "quillora-store.txt";

class FileStore : public Store {
  public:
    using Values = std::map<std::string, int, std::less<>>;

    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxKeyLength = 255;
    static constexpr int kMaxCorruptCopies = 5;

    // Reports go to `log` when given, else through engine::warn (stderr without an engine).
    explicit FileStore(std::filesystem::path file, LogSink* log = nullptr);

    [[nodiscard]] int get_int(std::string_view key) const override;
    void set_int(std::string_view key, int value) override;
    void flush() override;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] const Values& values() const { return values_; }
    // False once a write failed; the store then works in memory only.
    [[nodiscard]] bool persistent() const { return persistent_; }

    // What the tolerant reading makes of a file's text.
    struct Reading {
        Values values;        // of the good lines
        BadLines bad;         // the lines left out, "what is wrong" by line number
        std::string refused;  // when set, why the text as a whole is no store: nothing is read
    };
    [[nodiscard]] static Reading read(std::string_view text);
    // The strict reading: the values when read() found nothing wrong, else nullopt with `error`
    // "line N: what is wrong" (the first bad line) or why the text was refused ("line 1:
    // expected the header ...", "larger than ... bytes").
    [[nodiscard]] static std::optional<Values> parse(std::string_view text, std::string& error);
    [[nodiscard]] static std::string serialize(const Values& v);
    [[nodiscard]] static bool valid_key(std::string_view key);

  private:
    void load();
    // The file as it is now; an absent file reads empty. nullopt (reported) when it cannot be
    // read, so it must not be written over.
    [[nodiscard]] std::optional<Reading> read_now() const;
    // Renames a file read with bad lines to a free corrupt copy and reports it; false when it
    // had to stay (no free name, or the rename failed), so it must not be written over.
    [[nodiscard]] bool keep_aside(const Reading& now);
    // `disk` with the keys changed since the last flush set to their values here.
    [[nodiscard]] Values merged_over(Values disk) const;
    bool write(const Values& values);
    void adopt(Values values);
    [[nodiscard]] std::filesystem::path lock_file() const;
    [[nodiscard]] std::filesystem::path corrupt_copy(int number) const;
    void report(const std::string& text) const;
    void report_too_large(std::string_view key) const;
    void fail_write(int error);

    std::filesystem::path file_;
    LogSink* log_;
    Values values_;
    std::set<std::string, std::less<>> changed_;  // keys set since the last flush
    std::size_t bytes_ = 0;                       // size of the serialized values
    bool persistent_ = true;
};

}  // namespace engine

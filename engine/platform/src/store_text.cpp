// The store's text: its tolerant reading, its strict reading and the one way it is written.
#include <charconv>
#include <system_error>

#include "engine/platform/file_store.h"

namespace engine {

namespace {

// Turns a store's text into a map of integers and back. read() keeps the good lines and notes the
// bad ones, parse() runs read() and gives nothing if it noted any, and serialize() writes the
// header that read() demands. Both sides share this constant, so changing it makes texts written
// earlier refused.
constexpr std::string_view kHeader = "quillora-store 1";

std::string line_error(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// The value of one "KEY VALUE" line of `values`, or what is wrong with the line.
std::optional<std::string> read_line(std::string_view line, FileStore::Values& values) {
    // The first blank ends the key, so a line that starts with one yields an empty key, which
    // valid_key refuses.
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) {
        return "expected \"KEY VALUE\"";
    }
    const std::string_view key = line.substr(0, blank);
    const std::string_view value_text = trim_blanks(line.substr(blank));
    if (!FileStore::valid_key(key)) {
        return "invalid key";
    }
    int value = 0;
    const char* first = value_text.data();
    const char* last = first + value_text.size();
    const auto [end_of_number, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        return "value out of the 32-bit range";
    }
    // from_chars stops at the first character it cannot use: "12x" parses as 12 without an error,
    // and only the end check refuses it.
    if (ec != std::errc() || end_of_number != last) {
        return "value is not a decimal integer";
    }
    // emplace leaves an existing entry alone, so after "a 1" and "a 2" the value stays 1 and the
    // second line is reported.
    if (!values.emplace(std::string(key), value).second) {
        return "duplicate key \"" + std::string(key) + "\"";
    }
    return std::nullopt;
}

}  // namespace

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

FileStore::Reading FileStore::read(std::string_view text) {
    Reading reading;
    if (text.size() > kMaxFileBytes) {
        reading.refused = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return reading;
    }
    bool header = false;
    for_each_line(text, [&](std::size_t number, std::string_view line) {
        // Returning ends only this line's call, so once the header is refused the later lines are
        // passed over here.
        if (line.empty() || !reading.refused.empty()) {
            return;
        }
        if (!header) {
            // Without its header the text may be anything, so none of it is taken for a key.
            header = true;
            if (line != kHeader) {
                reading.refused =
                    line_error(number, "expected the header \"" + std::string(kHeader) + "\"");
            }
            return;
        }
        if (auto what = read_line(line, reading.values)) {
            reading.bad.add(number, std::move(*what));
        }
    });
    // Still false only when no non-empty line was met; a wrong header sets it too, so its own
    // message is not overwritten.
    if (!header) {
        reading.refused = line_error(1, "expected the header \"" + std::string(kHeader) + "\"");
    }
    return reading;
}

std::optional<FileStore::Values> FileStore::parse(std::string_view text, std::string& error) {
    Reading reading = read(text);
    // Checked first because a refused reading has no bad lines and would otherwise pass for an
    // empty store.
    if (!reading.refused.empty()) {
        error = std::move(reading.refused);
        return std::nullopt;
    }
    if (!reading.bad.empty()) {
        const BadLines::Line& first = reading.bad.named().front();
        error = line_error(first.number, first.what);
        return std::nullopt;
    }
    return std::move(reading.values);
}

// Keys are written unchecked, so they must satisfy valid_key to be read back.
std::string FileStore::serialize(const Values& values) {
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

}  // namespace engine

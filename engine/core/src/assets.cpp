/*
 * Finds asset files by relative name under a list of root folders and reads whole files into
 * memory. A name is checked as text first, then tried under the roots in their stored order; the
 * first regular file wins, so an earlier root hides a file of the same name in a later one.
 * Reading works on a resolved path: no value means failure, an empty string means an empty file.
 */
#include "engine/assets.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace engine {

bool AssetRoots::is_safe_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return false;
    }
    // A drive ("C:") or a NUL would let the name mean something else to the file system.
    if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // For "a/" start ends up equal to size(), which substr still accepts as an empty last part.
    // Both slashes split on every platform, so "a\..\b" is refused, while "a..b" is one ordinary
    // part.
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string_view part = name.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AssetRoots::find(std::string_view name) const {
    if (!is_safe_name(name)) {
        return std::nullopt;
    }
    for (const auto& root : roots_) {
        std::filesystem::path candidate = root / std::filesystem::path(name);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

OpenFile open_file(const std::filesystem::path& path, const char* mode) {
    return OpenFile(std::fopen(path.c_str(), mode), &std::fclose);
}

std::optional<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // A folder opens as a stream on some systems and then reads as empty.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const OpenFile in = open_file(path, "rb");
    if (!in) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        // At most one byte past the limit is read, so a caller recognises a file that is too large
        // by size() > max_bytes: with a limit of 10, by 11 bytes.
        const std::size_t want = std::min(sizeof buffer, max_bytes + 1 - contents.size());
        if (want == 0) {
            break;
        }
        const std::size_t got = std::fread(buffer, 1, want, in.get());
        contents.append(buffer, got);
        if (got < want) {
            break;
        }
    }
    // A short read ends the loop both at the end of the file and on an error; only ferror() tells
    // them apart.
    if (std::ferror(in.get())) {
        return std::nullopt;
    }
    return contents;
}

}  // namespace engine

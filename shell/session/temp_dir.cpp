/*
 * Makes a uniquely named folder and ties its life to one object. A non-empty path_ is what marks
 * ownership: moving clears the source's path_, so only the new owner deletes the folder.
 */
#include "shell/session/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace desktop {
namespace fs = std::filesystem;

std::optional<TempDir> TempDir::create(std::string_view prefix, std::string& error) {
    std::error_code code;
    const fs::path base = fs::temp_directory_path(code);
    if (code) {
        error = "no temporary folder: " + code.message();
        return std::nullopt;
    }
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy; the
    // finished name is read back from it.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        error = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return TempDir(fs::path(buffer.data()));
}

TempDir::~TempDir() {
    remove();
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TempDir::remove() {
    if (!path_.empty()) {
        // Takes the non-throwing overload, since this runs from the destructor and a noexcept
        // move.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        path_.clear();
    }
}

}  // namespace desktop

/*
 * Picks the cache folder from the environment, names files by hash, and writes them under a
 * temporary name that is renamed into place once complete. Callers join folder and name, then pass
 * a callback that writes the bytes. No state is kept between calls.
 */
#include "kept_files.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/assets.h"

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

std::optional<fs::path> kept_files_folder(std::string_view kind) {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && fs::path(cache).is_absolute()) {
        return fs::path(cache) / "quillora" / kind;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".cache" / "quillora" / kind;
    }
    return std::nullopt;
}

std::string kept_file_name(std::string_view stamp, std::string_view content) {
    const std::uint64_t a = fnv1a(content, fnv1a(stamp));
    // The second seed is the usual FNV offset basis with its 32-bit halves swapped, so the same
    // bytes give a different second half of the name.
    const std::uint64_t b = fnv1a(content, fnv1a(stamp, 0x84222325cbf29ce4ull));
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return name;
}

bool write_kept_file(const fs::path& path, const std::function<bool(std::FILE*)>& write) {
    std::error_code code;
    // An error here goes unchecked, since opening the file below then fails.
    fs::create_directories(path.parent_path(), code);
    const fs::path temporary =
        path.string() + ".tmp" + std::to_string(getpid()) + "-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool written = false;
    {
        const OpenFile file = open_file(temporary, "wb");
        if (!file) {
            return false;
        }
        // Flushing brings out write errors still hidden by the buffer, such as a full disk, before
        // the rename can replace a good file.
        written = write(file.get()) && std::fflush(file.get()) == 0;
    }
    if (written) {
        fs::rename(temporary, path, code);
        written = !code;
    }
    if (!written) {
        fs::remove(temporary, code);
    }
    return written;
}

}  // namespace engine::sdl

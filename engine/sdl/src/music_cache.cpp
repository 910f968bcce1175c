#include "engine/sdl/music_cache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "synth_stamp.h"

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWavHeaderBytes = 44;

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

fs::path MusicCache::file_of(std::string_view recipe) const {
    // Two hashes seeded apart: 128 bits, so that two pieces never share a name.
    const std::uint64_t a = fnv1a(recipe, fnv1a(kSynthStamp));
    const std::uint64_t b = fnv1a(recipe, fnv1a(kSynthStamp, 0x84222325cbf29ce4ull));
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return dir_ / (std::string(name) + ".wav");
}

std::optional<fs::path> MusicCache::find(std::string_view recipe) const {
    fs::path path = file_of(recipe);
    std::error_code code;
    const std::uintmax_t bytes = fs::file_size(path, code);
    if (code || bytes < kWavHeaderBytes || (bytes - kWavHeaderBytes) % 2 != 0) {
        return std::nullopt;
    }
    std::string header(kWavHeaderBytes, '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size())) ||
        header != wav_header((bytes - kWavHeaderBytes) / 2)) {
        return std::nullopt;
    }
    return path;
}

bool MusicCache::store(std::string_view recipe, const RenderedSound& music) const {
    std::error_code code;
    fs::create_directories(dir_, code);
    const fs::path path = file_of(recipe);
    // One writer's temporary name per thread and process: two starts may write the same file.
    const fs::path temporary =
        path.string() + ".tmp" + std::to_string(getpid()) + "-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary);
        const std::string bytes = wav_file_bytes(music.samples);
        written =
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush().good();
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

std::optional<fs::path> MusicCache::default_dir() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && fs::path(cache).is_absolute()) {
        return fs::path(cache) / "quillora" / "music";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".cache" / "quillora" / "music";
    }
    return std::nullopt;
}

}  // namespace engine::sdl

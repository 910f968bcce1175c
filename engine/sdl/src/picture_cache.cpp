#include "engine/sdl/picture_cache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

// Raised whenever the layout of the file or the way pictures are made changes.
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::array<char, 8> kMagic{'Q', 'P', 'I', 'C', 'T', 'U', 'R', 'E'};

struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

fs::path PictureCache::file_of(std::string_view svg, int width, int height) const {
    const SDL_version* image = IMG_Linked_Version();
    const std::string stamp = std::to_string(kFormatVersion) + ' ' + std::to_string(SDL_BYTEORDER) +
                              ' ' + std::to_string(image->major) + '.' +
                              std::to_string(image->minor) + '.' + std::to_string(image->patch) +
                              ' ' + std::to_string(width) + 'x' + std::to_string(height) + '\n';
    // Two hashes seeded apart: 128 bits, so that two drawings never share a name.
    const std::uint64_t a = fnv1a(svg, fnv1a(stamp));
    const std::uint64_t b = fnv1a(svg, fnv1a(stamp, 0x84222325cbf29ce4ull));
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return dir_ / (std::string(name) + ".argb");
}

SurfacePtr PictureCache::load(std::string_view svg, int width, int height) const {
    FilePtr file(std::fopen(file_of(svg, width, height).c_str(), "rb"));
    if (!file) {
        return nullptr;
    }
    Header header;
    if (std::fread(&header, sizeof header, 1, file.get()) != 1 || header.magic != kMagic ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height)) {
        return nullptr;
    }
    SurfacePtr picture(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture) {
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        auto* at = static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch;
        if (std::fread(at, 1, row, file.get()) != row) {
            return nullptr;
        }
    }
    // Anything after the rows means the file is not one this code wrote.
    if (std::fgetc(file.get()) != EOF) {
        return nullptr;
    }
    return picture;
}

bool PictureCache::store(std::string_view svg, const SDL_Surface& picture) const {
    if (picture.format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    std::error_code code;
    fs::create_directories(dir_, code);
    const fs::path path = file_of(svg, picture.w, picture.h);
    // One writer's temporary name per thread and process: two starts may write the same file.
    const fs::path temporary =
        path.string() + ".tmp" + std::to_string(getpid()) + "-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool written = false;
    {
        FilePtr file(std::fopen(temporary.c_str(), "wb"));
        if (!file) {
            return false;
        }
        Header header;
        header.width = static_cast<std::uint32_t>(picture.w);
        header.height = static_cast<std::uint32_t>(picture.h);
        written = std::fwrite(&header, sizeof header, 1, file.get()) == 1;
        const std::size_t row = static_cast<std::size_t>(picture.w) * 4;
        for (int y = 0; written && y < picture.h; ++y) {
            const auto* at = static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch;
            written = std::fwrite(at, 1, row, file.get()) == row;
        }
        written = std::fflush(file.get()) == 0 && written;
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

std::optional<fs::path> PictureCache::default_dir() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && fs::path(cache).is_absolute()) {
        return fs::path(cache) / "quillora" / "pictures";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".cache" / "quillora" / "pictures";
    }
    return std::nullopt;
}

}  // namespace engine::sdl

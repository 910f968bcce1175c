/*
 * Keeps rendered music as WAV files named by a hash of the synth stamp and the recipe. store() and
 * find() both build the path with file_of(). A file whose size or header does not match counts as
 * absent.
 */
#include "engine/sdl/music_cache.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/assets.h"
#include "kept_files.h"
#include "synth_stamp.h"

namespace engine::sdl {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWavHeaderBytes = 44;

}  // namespace

fs::path MusicCache::file_of(std::string_view recipe) const {
    return dir_ / (kept_file_name(kSynthStamp, recipe) + ".wav");
}

std::optional<fs::path> MusicCache::find(std::string_view recipe) const {
    fs::path path = file_of(recipe);
    std::error_code code;
    const std::uintmax_t bytes = fs::file_size(path, code);
    // Samples take two bytes each, so an odd remainder is rejected: 48 bytes pass as 2 samples, 47
    // do not.
    if (code || bytes < kWavHeaderBytes || (bytes - kWavHeaderBytes) % 2 != 0) {
        return std::nullopt;
    }
    std::string header(kWavHeaderBytes, '\0');
    const OpenFile in = open_file(path, "rb");
    if (!in || std::fread(header.data(), 1, header.size(), in.get()) != header.size() ||
        header != wav_header((bytes - kWavHeaderBytes) / 2)) {
        return std::nullopt;
    }
    return path;
}

bool MusicCache::store(std::string_view recipe, const RenderedSound& music) const {
    const std::string bytes = wav_file_bytes(music.samples);
    // Holding `bytes` by reference is enough because write_kept_file() runs the lambda before it
    // returns.
    return write_kept_file(file_of(recipe), [&bytes](std::FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

std::optional<fs::path> MusicCache::default_dir() {
    return kept_files_folder("music");
}

}  // namespace engine::sdl

// Rendered music kept on disk between runs, so that a start plays its music at once instead of
// rendering it first (the menus' tune takes the synthesiser some 70 ms of a core).
//
// A piece is filed under a hash of its recipe's text and a stamp of the synthesiser's sources
// and compiler, taken when the build is configured: a changed recipe or synthesiser gives a new
// name, so a stale piece is never played. The file is the WAV of the rendered samples
// (wav_file_bytes), which SDL_mixer streams like any recording; one whose length disagrees with
// its header is ignored. Files are written under a temporary name and renamed, so a reader never
// sees half of one. Every failure only means rendering the music. Safe to use from several
// threads at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/synth.h"

namespace engine::sdl {

class MusicCache {
  public:
    explicit MusicCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The WAV file of the music rendered earlier from `recipe` (its text), or none.
    [[nodiscard]] std::optional<std::filesystem::path> find(std::string_view recipe) const;
    // Keeps the music rendered from `recipe`; false when it could not be written.
    bool store(std::string_view recipe, const RenderedSound& music) const;

    [[nodiscard]] std::filesystem::path file_of(std::string_view recipe) const;

    // $XDG_CACHE_HOME/quillora/music (when absolute), else ~/.cache/quillora/music.
    [[nodiscard]] static std::optional<std::filesystem::path> default_dir();

  private:
    std::filesystem::path dir_;
};

}  // namespace engine::sdl

// What the kept drawings (picture_cache.h) and the kept music (music_cache.h) share: the cache
// folder they live in, a file's name from a hash of everything that decides its bytes, and a
// write that a reader never sees half done.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

// $XDG_CACHE_HOME/quillora/`kind` (when absolute), else ~/.cache/quillora/`kind`.
[[nodiscard]] std::optional<std::filesystem::path> kept_files_folder(std::string_view kind);

// 32 hex digits: two 64-bit hashes of `stamp` and then `content`, seeded apart, so that two
// files never share a name.
[[nodiscard]] std::string kept_file_name(std::string_view stamp, std::string_view content);

// Makes `path`'s folder and writes `path` through `write` under a temporary name of this process
// and thread (two starts may write the same file), then renames it over `path`. False, and
// nothing left behind, when `write` or the file fails.
bool write_kept_file(const std::filesystem::path& path,
                     const std::function<bool(std::FILE*)>& write);

}  // namespace engine::sdl

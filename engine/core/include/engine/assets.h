// Asset roots: the folders where images, sounds, particle definitions and fonts are looked up
// by file name. Names are relative ("fonts/Marker Felt.ttf"); absolute names and names with a
// ".." component are refused, so a name read from a data file cannot reach outside the roots.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class AssetRoots {
  public:
    AssetRoots() = default;
    explicit AssetRoots(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

    void add(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    [[nodiscard]] const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // The first root (in order) that holds a regular file of that name.
    [[nodiscard]] std::optional<std::filesystem::path> find(std::string_view name) const;
    [[nodiscard]] static bool is_safe_name(std::string_view name);

  private:
    std::vector<std::filesystem::path> roots_;
};

inline constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max() / 2;

// Reads a whole file, or only its first max_bytes + 1 bytes when it is longer: enough for a
// parser with a limit of max_bytes to see that the file is too large without holding all of it.
// nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> read_file(const std::filesystem::path& path,
                                                   std::size_t max_bytes = kWholeFile);

// A file opened with C stdio (`mode` as fopen takes it), closed at the end of its scope; null
// when it cannot be opened. The engine reads and writes files this way, not through file
// streams, which would bring the whole of the C++ locale into the browser's program.
using OpenFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
[[nodiscard]] OpenFile open_file(const std::filesystem::path& path, const char* mode);

}  // namespace engine

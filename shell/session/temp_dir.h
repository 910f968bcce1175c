// A fresh folder under the system's temporary folder, removed with everything in it when the
// owner goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

class TempDir {
  public:
    // Null with `error` set when no folder can be made.
    [[nodiscard]] static std::optional<TempDir> create(std::string_view prefix, std::string& error);
    ~TempDir();
    TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    explicit TempDir(std::filesystem::path path) : path_(std::move(path)) {}
    void remove();
    std::filesystem::path path_;
};

}  // namespace desktop

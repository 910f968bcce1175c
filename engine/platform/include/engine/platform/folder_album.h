// The photo album kept in a folder: one PNG a photo ("photo-0001.png", ...) and "album.txt",
// which lists them newest first:
//
//     quillora-album 1
//     next 8
//     photo-0007.png
//     photo-0005.png
//
// A photo is drawn into "<name>.part" and renamed into place; the list is written to
// "album.txt.tmp" and renamed over the old one, and only then are the photos past the cap
// deleted. So a failure at any step (a full disk) leaves the album as it was. Names read from
// the list that are not of the album's own form are dropped, so that the list cannot reach
// outside the folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/album.h"

namespace engine {

// Draws the subject cut to the frame into a PNG file of PhotoAlbum::kPhotoWidth ×
// kPhotoHeight pixels; false with `error` set when it cannot.
using PhotoDrawer = std::function<bool(std::span<const Node* const> subject, Rect frame,
                                       const std::filesystem::path& file, std::string& error)>;

// Offers the photo `name` kept at `file` outside the game (see PhotoAlbum::share).
using PhotoSharer = std::function<void(const std::string& name, const std::filesystem::path& file)>;

class FolderAlbum : public PhotoAlbum {
  public:
    static constexpr const char* kListFile = "album.txt";

    // The folder is made when the first photo is taken. Without a sharer, share() does nothing.
    FolderAlbum(std::filesystem::path folder, PhotoDrawer drawer, PhotoSharer sharer = {});

    std::optional<std::string> take(std::span<const Node* const> subject, Rect frame) override;
    [[nodiscard]] std::vector<std::string> photos() override;
    [[nodiscard]] std::optional<std::filesystem::path> file(const std::string& name) override;
    // A name the album does not hold is not offered.
    void share(const std::string& name) override;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    // Reads the list again, for a folder whose files arrive after the start (the browser's).
    void reload();

  private:
    void read_list();
    [[nodiscard]] bool write_list(const std::vector<std::string>& names, int next) const;

    std::filesystem::path folder_;
    PhotoDrawer drawer_;
    PhotoSharer sharer_;
    std::vector<std::string> names_;
    int next_ = 1;
};

}  // namespace engine

// The page's photo album: the album's folder in the browser's file system, kept in IndexedDB.
// The folder is loaded from IndexedDB just after the start (the album reads its list again
// then) and written back after every photo and every mended list, so the album survives a
// reload of the page.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/album.h"
#include "engine/platform/folder_album.h"

namespace web {

class IndexedAlbum : public engine::PhotoAlbum {
  public:
    // One at a time: the page has one player.
    IndexedAlbum(engine::PhotoDrawer drawer, engine::PhotoSharer sharer);
    ~IndexedAlbum() override;
    IndexedAlbum(const IndexedAlbum&) = delete;
    IndexedAlbum& operator=(const IndexedAlbum&) = delete;

    std::optional<std::string> take(std::span<const engine::Node* const> subject,
                                    engine::Rect frame) override;
    [[nodiscard]] std::vector<std::string> photos() override;
    [[nodiscard]] std::optional<std::filesystem::path> file(const std::string& name) override {
        return folder_.file(name);
    }

    void share(const std::string& name) override { folder_.share(name); }

    // The photo offered through the browser's share sheet where it has one for files, else
    // downloaded.
    static void offer(const std::string& name, const std::filesystem::path& file);

    // IndexedDB has handed the folder over.
    void loaded() { folder_.reload(); }

  private:
    engine::FolderAlbum folder_;
};

}  // namespace web

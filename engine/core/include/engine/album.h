// The photo album: pictures of the princess the player takes and keeps. The game hands the
// album the nodes of her figure and the frame round them; the backend draws those nodes alone as
// they stand, cut to the frame, into a PNG it keeps. The album holds at most a fixed number of
// photos, newest first; the oldest goes when a new one comes. A photo that cannot be kept (a
// full disk) leaves the album as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

class PhotoAlbum {
  public:
    static constexpr std::size_t kMostPhotos = 24;
    // Every photo is at least this many pixels: 4 by 5, portrait.
    static constexpr int kPhotoWidth = 480;
    static constexpr int kPhotoHeight = 600;

    virtual ~PhotoAlbum() = default;
    // Draws `subject` (each node with its children, in that order) cut to `frame` (world design
    // points) and keeps it as the newest photo. Its file name, or nullopt when it was not kept.
    virtual std::optional<std::string> take(std::span<const Node* const> subject, Rect frame) = 0;
    // File names, newest first. A photo whose file is missing or broken is dropped from the
    // album here, with one warning.
    [[nodiscard]] virtual std::vector<std::string> photos() = 0;
    // Where the photo's PNG is; nullopt for a name the album does not hold.
    [[nodiscard]] virtual std::optional<std::filesystem::path> file(const std::string& name) = 0;
    // Offers the photo outside the game, behind the grown-ups' question the backend asks first:
    // the desktop saves a copy in the pictures folder, the browser shares or downloads it.
    virtual void share(const std::string& name) = 0;
};

}  // namespace engine

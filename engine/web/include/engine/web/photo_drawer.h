// The browser's photo drawer: the album's subject drawn alone on the off-page photo canvas, its
// frame filling the photo, written as a PNG into the browser's file system where the album
// keeps it. The pictures are those the page's canvas has had decoded, so a photo of what the
// page shows has them all.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/geometry.h"
#include "engine/web/canvas.h"

namespace engine {
class Node;
}

namespace engine::web {

class PhotoDrawer {
  public:
    // `shown` (the page's or the replay's canvas) and `textures` must outlive the drawer.
    PhotoDrawer(WebCanvas& shown, TextureCache& textures)
        : canvas_(shown.images(), textures, CanvasTarget::photo) {}

    bool draw(std::span<const Node* const> subject, Rect frame, const std::filesystem::path& file,
              std::string& error);

  private:
    WebCanvas canvas_;
};

}  // namespace engine::web

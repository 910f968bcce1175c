#include "engine/web/photo_drawer.h"

#include "engine/node.h"

namespace engine::web {
namespace {

// Behind her figure where no room is drawn: the game's light pink, as on the desktop.
constexpr Color4B kBackdrop{255, 232, 242, 255};

}  // namespace

bool PhotoDrawer::draw(std::span<const Node* const> subject, Rect frame,
                       const std::filesystem::path& file, std::string& error) {
    if (frame.size.width <= 0 || frame.size.height <= 0) {
        error = "the frame is empty";
        return false;
    }
    canvas_.begin_frame(frame.size, kBackdrop);
    const Transform to_frame = Transform::translation(-frame.origin.x, -frame.origin.y);
    for (const Node* node : subject) {
        const Transform parent =
            node->parent() ? node->parent()->node_to_world_transform() : Transform::identity();
        node->visit(canvas_, to_frame * parent);
    }
    if (!canvas_.save_photo(file.string())) {
        error = "the browser could not write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine::web

/*
 * Walks a node tree depth first in the order it is drawn, and finds an image by running that same
 * walk and keeping its last match.
 */
#include "shell/session/shown_nodes.h"

#include "engine/texture.h"

namespace desktop {
namespace {

void visit_subtree(const engine::Node& node, int depth,
                   const std::function<void(const engine::Node&, int)>& visit) {
    // The scan stops at the first child whose z is not negative, so children must be sorted by z:
    // -2, 0, 3 gives -2, the node, 0, 3.
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z_order() < 0; ++i) {
        visit_subtree(*children[i], depth + 1, visit);
    }
    visit(node, depth);
    for (; i < children.size(); ++i) {
        visit_subtree(*children[i], depth + 1, visit);
    }
}

}  // namespace

void for_each_in_drawing_order(const engine::Node& root,
                               const std::function<void(const engine::Node&, int)>& visit) {
    visit_subtree(root, 0, visit);
}

const engine::Node* find_shown_image(const engine::Node& root, std::string_view image) {
    const engine::Node* found = nullptr;
    for_each_in_drawing_order(root, [&](const engine::Node& node, int) {
        const engine::Texture* texture = node.image();
        if (texture && texture->name == image && node.shown()) {
            // Later matches replace earlier ones, so the top-most wins.
            found = &node;
        }
    });
    return found;
}

}  // namespace desktop

// The running scene's nodes in drawing order, and the image lookup behind a replay's `tap-image`
// and the page's touches of a named button.
#pragma once

#include <functional>
#include <string_view>

#include "engine/node.h"

namespace desktop {

// Calls `visit` for every node of the tree under `root` (root included) in drawing order, with
// its depth below `root`.
void for_each_in_drawing_order(const engine::Node& root,
                               const std::function<void(const engine::Node&, int depth)>& visit);

// The top-most (last drawn) node that is shown and whose current image is `image`; null when
// there is none.
[[nodiscard]] const engine::Node* find_shown_image(const engine::Node& root,
                                                   std::string_view image);

}  // namespace desktop

// The running scene described for traces, node by node.
#pragma once

#include <string>

#include "engine/node.h"
#include "shell/session/shown_nodes.h"

namespace desktop {

// A JSON array of one object per node, in drawing order.
[[nodiscard]] std::string describe_nodes(const engine::Node& root);

}  // namespace desktop

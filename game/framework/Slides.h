// Slides of nodes between fixed places, one at a time on each node. The engine's moves add up:
// a second move-to started on a node before the first ends lands it at neither destination,
// which a child's quick second tap reaches at once. A slide started here stops the one the node
// is running and starts from where the node is, and a placement stops it too, so every node
// ends where the latest slide or placement says. Other actions on the node (a bounce) go on.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/node.h"

namespace framework {

class Slides {
  public:
    // A move-to of `duration` to `to`, in place of the node's running slide.
    void slide(engine::Node& node, double duration, engine::Vec2 to);
    // Puts the node at `to` at once, ending its running slide.
    void place(engine::Node& node, engine::Vec2 to);
    // Whether a slide started here may still be moving, by the engine's clock.
    [[nodiscard]] bool running() const;

  private:
    void stop(const engine::Node& node);

    // Per node, the stop flag of its latest slide; the slide holds the other share.
    std::unordered_map<const engine::Node*, std::shared_ptr<bool>> latest_;
    double busy_until_ = 0;  // engine time
};

}  // namespace framework

// The small tests and sounds that the rules of the spa's steps share.
#pragma once

#include "engine/engine.h"
#include "engine/node.h"

namespace spa {

// How long a drop takes to appear under the shower or the steam.
inline constexpr double kWetting = 0.2;

inline engine::SoundPlayer& sound() {
    return engine::Engine::get().sound();
}

inline void stop_effects() {
    sound().stop_all_effects();
}

inline bool overlaps(const engine::Node* a, const engine::Node* b) {
    return a->bounding_box().intersects_rect(b->bounding_box());
}

inline bool has_scale(const engine::Node* node, float scale) {
    return node->scale_x() == scale && node->scale_y() == scale;
}

// A target already on its way to the tool's goal finishes in its own time: a later move does not
// restart it from where it stands, or a tool held still on its last target would never end.
inline bool idle(const engine::Node* target) {
    return target->running_action_count() == 0;
}

}  // namespace spa

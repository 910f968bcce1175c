// The random cheer shared by the makeup and dress-up screens (finel_particle): a touch lock,
// a random pick of three sounds and particle effects, the effect added to the screen.
#pragma once

#include "engine/geometry.h"

namespace framework {

class Screen;

struct CheerVariant {
    int z_order;
    float touch_lock;  // seconds
};

inline constexpr CheerVariant kMakeupCheer{5, 0.7f};
inline constexpr engine::Vec2 kMakeupCheerPosition{358, 560};
inline constexpr CheerVariant kDressupCheer{25, 1.0f};

// `design_position` is multiplied by the screen's factors; the effect is scaled by them too.
void finel_particle(Screen& screen, const CheerVariant& variant, engine::Vec2 design_position);

}  // namespace framework

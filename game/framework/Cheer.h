// The random cheer shared by the makeup and dress-up screens (finel_particle): a touch lock,
// a random pick of three sounds and particle effects, the effect added to the screen.
#pragma once

#include "engine/geometry.h"

namespace engine {
class ParticleEffect;
}

namespace framework {

class Screen;

struct CheerVariant {
    int z_order;
    float touch_lock;  // seconds
    // true: the position is in design points and goes through the screen's factors; false: it
    // is already in screen points (the dress-up passes where the changed item is worn).
    bool design_position;
};

inline constexpr CheerVariant kMakeupCheer{
    .z_order = 5, .touch_lock = 0.7f, .design_position = true};
inline constexpr engine::Vec2 kMakeupCheerPosition{358, 560};
inline constexpr CheerVariant kDressupCheer{
    .z_order = 25, .touch_lock = 1.0f, .design_position = false};

// The effect is scaled by the screen's factors and stays in the screen until the screen ends;
// the screen may keep the returned pointer (its cheer_particle).
engine::ParticleEffect* finel_particle(Screen& screen, const CheerVariant& variant,
                                       engine::Vec2 position);

}  // namespace framework

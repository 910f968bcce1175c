// The repeat-forever motions that screens give their buttons, tiles and titles.
#pragma once

#include "engine/action.h"

namespace framework {

// Scales to `a`, then to `b`, `each_way` seconds each, for ever.
[[nodiscard]] engine::ActionPtr pulse(float a, float b, double each_way);

// Rotates to `a` degrees, then to `b`, `each_way` seconds each, for ever.
[[nodiscard]] engine::ActionPtr rock(float a, float b, double each_way);

}  // namespace framework

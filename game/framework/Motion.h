// The repeat-forever motions that screens give their buttons, tiles and titles.
#pragma once

#include "engine/action.h"

namespace framework {

// Scales to `a`, then to `b`, `each_way` seconds each, for ever.
[[nodiscard]] engine::ActionPtr pulse(float a, float b, double each_way);

// The two scales of a pulse and the seconds of each way.
struct PulseShape {
    float a;
    float b;
    double each_way;
};
// The slow pulse of the Home and video-advert buttons.
inline constexpr PulseShape kButtonPulse{0.9f, 1.0f, 0.8};
// The quicker pulse of what to touch next: the spa's next slot, the Next and Previous arrows.
inline constexpr PulseShape kHintPulse{0.9f, 1.0f, 0.5};
// The Description button's swell, on the main menu and the description screen.
inline constexpr PulseShape kDescriptionPulse{1.0f, 1.1f, 0.7};

[[nodiscard]] engine::ActionPtr pulse(const PulseShape& shape);

// Rotates to `a` degrees, then to `b`, `each_way` seconds each, for ever.
[[nodiscard]] engine::ActionPtr rock(float a, float b, double each_way);

}  // namespace framework

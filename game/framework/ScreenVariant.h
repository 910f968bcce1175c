// How a screen class uses the common screen pattern: one row per class, read by Screen. The rows
// of the game's screens are in game/framework/ScreenVariants.h.
#pragma once

#include <string_view>

namespace framework {

// What the back key does on a screen; null: the screen does not handle it.
using BackKey = void (*)();

struct ScreenVariant {
    std::string_view name;  // the class name (traces and tests)
    bool top_centre_anchor;
    bool touch_listener;
    BackKey back_key;
    bool key_events_at_build;  // false: the screen enables key events later itself
    bool view_scale_chain;
    float first_poll_delay;   // seconds until delay_5_second
    float scale_to_duration;  // seconds of the view-scale scale-to
};

}  // namespace framework

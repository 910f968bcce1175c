// The creams (steps 1 and 4): rubbed over the face, the cream's mask shows a little more at each
// overlapping move, and snaps to full near the end.
#include <cstdint>

#include "engine/log.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr int kOpacityStep = 2;
constexpr int kCreamSnap = 239;  // above this the mask snaps to full

}  // namespace

void spa_screen_playarea::move_cream(const spa::ToolStep& step) {
    engine::Sprite* mask = this->*step.mask;
    if (!spa::overlaps(this->*step.area, mask)) {
        return;
    }
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, false);
    }
    if (mask->opacity() != kOpaque) {
        engine::log("intersects....");
        mask->set_opacity(static_cast<std::uint8_t>(mask->opacity() + kOpacityStep));
        if (mask->opacity() > kCreamSnap) {
            engine::log("opacity increase....");
            mask->set_opacity(kOpaque);
            spa::stop_effects();
        }
    }
}

bool spa_screen_playarea::cream_done(const spa::ToolStep& step) const {
    return (this->*step.mask)->opacity() == kOpaque;
}

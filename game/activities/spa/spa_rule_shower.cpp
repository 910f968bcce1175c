// The showers (steps 2, 5 and 9): the spray wets the drops it reaches and washes the cream's
// mask off, a little at each move, at once near the end. Her eyes shut under the water.
#include <cstdint>

#include "engine/action.h"
#include "engine/log.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr int kOpacityStep = 2;
constexpr int kShowerSnap = 49;  // at or below this the mask is washed off at once

}  // namespace

void spa_screen_playarea::move_shower(const spa::ToolStep& step) {
    if (loop_sound_state == spa::kLoopReady) {
        start_loop(step.loop_sound, true);
    }
    const engine::Sprite* area = this->*step.area;
    const float target = mean_factor();
    for (engine::Sprite* drop : water_drops) {
        if (spa::overlaps(area, drop) && spa::idle(drop) && !spa::has_scale(drop, target)) {
            drop->run_action(engine::scale_to(spa::kWetting, target));
        }
    }
    engine::Sprite* mask = step.mask ? this->*step.mask : nullptr;
    if (mask && spa::overlaps(area, mask) && mask->opacity() != 0) {
        engine::log("intersects....");
        mask->set_opacity(static_cast<std::uint8_t>(mask->opacity() - kOpacityStep));
        if (mask->opacity() <= kShowerSnap) {
            engine::log("opacity decres....");
            mask->set_opacity(0);
            for (engine::Sprite* drop : water_drops) {
                drop->set_scale(1);
            }
            dirt_layer->set_visible(false);
            spa::stop_effects();
        }
    }
}

void spa_screen_playarea::react_to_shower(const spa::ToolStep& step) {
    // The water runs from the shower head onto its spray point.
    const engine::Rect face = face_mask->bounding_box();
    if ((this->*step.area)->bounding_box().intersects_rect(face) ||
        (this->*step.marker)->bounding_box().intersects_rect(face)) {
        heroine.react(framework::Happening::spray);
    }
}

bool spa_screen_playarea::shower_goal(const spa::ToolStep& step) const {
    return all_drops(1) && (!step.mask || (this->*step.mask)->opacity() == 0);
}

void spa_screen_playarea::complete_shower(const spa::ToolStep& step) {
    engine::log("water... drop....");
    complete_tool(step);
}

bool spa_screen_playarea::shower_done(const spa::ToolStep& step) const {
    return step.mask ? (this->*step.mask)->opacity() == 0 : all_drops(1);
}

// The pimple and dot removers (steps 11 and 12): the first target under the tool's point
// shrinks away.
#include "engine/action.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr double kRemoverShrinking = 1.0;

}  // namespace

void spa_screen_playarea::move_remover(const spa::ToolStep& step) {
    const engine::Sprite* area = this->*step.area;
    // Only the first overlapped one, gone or not.
    for (engine::Sprite* target : this->*step.targets) {
        if (spa::overlaps(area, target)) {
            spa::stop_effects();
            if (spa::idle(target)) {
                target->run_action(engine::scale_to(kRemoverShrinking, 0));
            }
            break;
        }
    }
}

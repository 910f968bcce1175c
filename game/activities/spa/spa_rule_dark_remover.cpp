// The eye dark-part remover (step 14): the dark part under the tool's point, the left one
// first, fades away.
#include "engine/action.h"
#include "game/activities/spa/spa_rule_parts.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

constexpr double kDarkFading = 0.8;

}  // namespace

void spa_screen_playarea::move_dark_remover(const spa::ToolStep& step) {
    const engine::Sprite* area = this->*step.area;
    const auto fade_away = [] {
        return engine::sequence(engine::fade_out(kDarkFading), engine::scale_to(0, 0));
    };
    if (spa::overlaps(area, left_eye_dark)) {
        if (spa::idle(left_eye_dark)) {
            left_eye_dark->run_action(fade_away());
        }
    } else if (spa::overlaps(area, right_eye_dark)) {
        if (spa::idle(right_eye_dark)) {
            right_eye_dark->run_action(fade_away());
        }
    }
}

bool spa_screen_playarea::dark_done(const spa::ToolStep&) const {
    return spa::has_scale(left_eye_dark, 0) && spa::has_scale(right_eye_dark, 0);
}

void spa_screen_playarea::complete_dark_remover(const spa::ToolStep& step) {
    // The marker stays where it is until the touch end parks it, and the sounds play on.
    (this->*step.held)->set_position(at(step.park));
    hand_back(step);
    spa::sound().play_effect(step.done_sound);
    complition_particle();
    lock();
}

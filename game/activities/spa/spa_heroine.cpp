// The heroine's reactions to the spa's tools: a wince and an "eek" as a hair, a pimple or a dot
// is taken away, an "aah" when both cucumber slices are on, what the rules make her feel (eyes
// shut under the spray and the steam, a giggle under the towel: spa_rule_*.cpp), and delight at
// every cheer (spa_completion.cpp).
#include "engine/engine.h"
#include "engine/particles.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_rule.h"
#include "game/activities/spa/spa_tool_steps.h"

namespace {

// How far her ears and hair reach past the back of her head's box (spa_head_reach.svg).
constexpr float kReachSide = 30;
constexpr float kReachAbove = 10;
constexpr float kReachBelow = 50;

bool present(const engine::Sprite* target) {
    return (target->scale_x() != 0 || target->scale_y() != 0) &&
           target->running_action_count() == 0;
}

}  // namespace

void spa_screen_playarea::attach_heroine() {
    // Her ears and the ends of her hair reach past the boxes of her pictures: the back of her
    // head carries them in a box larger than its own (its points, from its bottom left).
    const engine::Size head = eye_white_layer->content_size();
    eye_white_layer->set_overlay(&engine::Engine::get().textures().get("spa_head_reach.png"),
                                 {-kReachSide, -kReachBelow, head.width + 2 * kReachSide,
                                  head.height + kReachAbove + kReachBelow});
    // Her eyes are holes in her drawing, so their looks lie over it; the mouth's over the lips.
    heroine.attach({.face = character_body,
                    .eyes = character_body,
                    .eyes_frame = character_body,
                    .mouth = lips_layer,
                    .mouth_frame = lips_layer},
                   "spa");
}

spa_screen_playarea::FaceWatch spa_screen_playarea::watch_face(const spa::ToolStep& step) const {
    FaceWatch watch;
    if (step.targets) {
        for (const engine::Sprite* target : this->*step.targets) {
            watch.targets_left += present(target) ? 1 : 0;
        }
    }
    watch.placed = step.placed && (this->*step.placed)->visible();
    return watch;
}

void spa_screen_playarea::react_to_move(const spa::ToolStep& step, FaceWatch before) {
    const FaceWatch after = watch_face(step);
    if (after.targets_left < before.targets_left) {
        heroine.react(framework::Happening::pluck);
    }
    if (step.on_placed && after.placed && !before.placed) {
        heroine.react(*step.on_placed);
    }
    if (const spa::ToolRule::Act react = rule_of(step.rule).react) {
        (this->*react)(step);
    }
}

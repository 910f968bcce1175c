// What a rule of the spa's steps does at each moment of a step: its pick-up, its move under the
// finger, what she feels of that move, the goal that completes the step and that completion,
// and the touch end. Each rule's functions sit in its own file (spa_rule_*.cpp); which rule has
// which is the one table of spa_rule_table.cpp (spa_screen_playarea::rule_of).
#pragma once

#include "game/activities/spa/spa_tool_steps.h"

namespace spa {

struct ToolRule {
    using Act = void (spa_screen_playarea::*)(const ToolStep& step);
    using Test = bool (spa_screen_playarea::*)(const ToolStep& step) const;

    // Null where the rule does nothing at that moment.
    Act pick_up = nullptr;  // after the tool has come out of its slot
    Act move = nullptr;     // at each move, after the tool has followed the finger
    Act react = nullptr;    // after a move: what she feels of it, besides targets taken away
    // The step completes once `goal` holds, by a move or by itself later; a touch end advances
    // a completed step while `done` holds. All three are null for a step that ends by its
    // row's timer instead (a slice placed, the lotion).
    Test goal = nullptr;
    Act complete = nullptr;
    Test done = nullptr;
    Act end = nullptr;  // the touch end, always set
};

}  // namespace spa

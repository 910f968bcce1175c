// The one table of the rules: which functions each rule of the spa's steps has. A new rule is
// an entry here and a file of its own (spa_rule_*.cpp); a step names its rule in its row.
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/activities/spa/spa_tool_rule.h"

// Turns a row's rule into a set of member functions. The entries are static, so the returned
// reference stays valid and callers may keep it. A function left out of an entry is null, so a
// caller must test it before the call, as react_to_move() does with react.
const spa::ToolRule& spa_screen_playarea::rule_of(spa::Rule rule) {
    using S = spa_screen_playarea;
    using spa::Rule;
    using spa::ToolRule;
    // One test serves as goal and done: the mask at opacity 255. Each overlapping move adds 2, so
    // from 0 the 120th reaches 240, which is above 239 and snaps to 255.
    static constexpr ToolRule kCream{.move = &S::move_cream,
                                     .goal = &S::cream_done,
                                     .complete = &S::complete_tool,
                                     .done = &S::cream_done,
                                     .end = &S::end_tool};
    // Goal and done differ here: the goal wants every drop wet as well as the mask gone, while
    // done asks only for the mask when the row has one. From 255, 103 overlapping moves of 2 bring
    // the mask to 49, where it drops to 0.
    static constexpr ToolRule kShower{.move = &S::move_shower,
                                      .react = &S::react_to_shower,
                                      .goal = &S::shower_goal,
                                      .complete = &S::complete_shower,
                                      .done = &S::shower_done,
                                      .end = &S::end_tool};
    // A reached drop takes 0.5 s to shrink, so the goal cannot be met on the very move that
    // touches the last wet drop.
    static constexpr ToolRule kTowel{.move = &S::move_towel,
                                     .react = &S::react_to_towel,
                                     .goal = &S::towel_done,
                                     .complete = &S::complete_towel,
                                     .done = &S::towel_done,
                                     .end = &S::end_tool};
    // A placed slice ends its step by the row's timer.
    static constexpr ToolRule kCucumber{.move = &S::move_cucumber, .end = &S::end_cucumber};
    // Shares targets_gone() with the tweezers, but its targets shrink for 1.0 s while a plucked
    // hair goes to scale 0 at once.
    static constexpr ToolRule kRemover{.move = &S::move_remover,
                                       .goal = &S::targets_gone,
                                       .complete = &S::complete_tool,
                                       .done = &S::targets_gone,
                                       .end = &S::end_tool};
    // Has its own completion because it also stops the held tool's actions and sets the unlock
    // itself.
    static constexpr ToolRule kTweezers{.move = &S::move_tweezers,
                                        .goal = &S::targets_gone,
                                        .complete = &S::complete_tweezers,
                                        .done = &S::targets_gone,
                                        .end = &S::end_tool};
    // dark_done() reads scales, not opacity: each part drops to scale 0 only after its 0.8 s fade,
    // so the step cannot end in the middle of a fade.
    static constexpr ToolRule kDarkRemover{.move = &S::move_dark_remover,
                                           .goal = &S::dark_done,
                                           .complete = &S::complete_dark_remover,
                                           .done = &S::dark_done,
                                           .end = &S::end_tool};
    // The lotion only follows the finger; its step ends by the row's timer.
    static constexpr ToolRule kLotion{.pick_up = &S::pick_up_lotion, .end = &S::end_lotion};
    // The last drop waits 3.4 s and grows for 0.2 s, so a face that starts dry needs 3.6 s from
    // the first move.
    static constexpr ToolRule kSteamer{.move = &S::move_steamer,
                                       .react = &S::react_to_steam,
                                       .goal = &S::steamer_done,
                                       .complete = &S::complete_steamer,
                                       .done = &S::steamer_done,
                                       .end = &S::end_tool};
    // There is no default case, so a compiler that checks enum switches can point out a rule that
    // has no entry here.
    switch (rule) {
        case Rule::cream:
            return kCream;
        case Rule::shower:
            return kShower;
        case Rule::towel:
            return kTowel;
        case Rule::cucumber:
            return kCucumber;
        case Rule::remover:
            return kRemover;
        case Rule::tweezers:
            return kTweezers;
        case Rule::dark_remover:
            return kDarkRemover;
        case Rule::lotion:
            return kLotion;
        case Rule::steamer:
            return kSteamer;
    }
    // Reached only by a value outside the cases above; a reference must still be returned.
    return kCream;
}

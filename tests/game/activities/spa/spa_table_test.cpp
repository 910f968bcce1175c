// What the rules' table can get wrong that playing the spa would not show at once: a rule
// without its touch end, a step that neither completes nor has a timer to end it.
#include <gtest/gtest.h>

#include <string>

#include "game/activities/spa/spa_tool_rule.h"
#include "game/activities/spa/spa_tool_steps.h"
#include "spa_fixture.h"

namespace {

using namespace spa_test;

TEST(SpaRuleTable, EveryStepsRuleEndsItsTouchAndCompletesOrEndsByTheRowsTimer) {
    for (const spa::ToolStep& step : spa::tool_steps()) {
        SCOPED_TRACE("step " + std::to_string(step.step));
        const spa::ToolRule& rule = Spa::rule_of(step.rule);
        EXPECT_NE(rule.end, nullptr);
        const bool completes = rule.goal != nullptr;
        EXPECT_EQ(rule.complete != nullptr, completes);
        EXPECT_EQ(rule.done != nullptr, completes);
        if (!completes) {
            // Nothing else moves such a step on.
            EXPECT_NE(step.timer, nullptr);
            EXPECT_GT(step.timer_after, 0);
        }
    }
}

}  // namespace

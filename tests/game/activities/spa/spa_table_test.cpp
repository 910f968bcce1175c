// What the steps table and the rules' table can get wrong that playing the spa would not show
// at once: a picture the catalogue does not have, a rule without its touch end, a step that
// neither completes nor has a timer to end it, a step the build leaves out or makes twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/engine.h"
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

TEST(SpaRuleTable, TheBuildMakesEveryStepOnce) {
    std::array<int, Spa::kSteps> order{};
    std::ranges::copy(spa::build_order(), order.begin());
    std::ranges::sort(order);
    for (int n = 1; n <= Spa::kSteps; ++n) {
        EXPECT_EQ(order[static_cast<std::size_t>(n - 1)], n);
        EXPECT_EQ(spa::tool_step(n).step, n);
    }
}

TEST_F(SpaSteps, EveryRowsPicturesAreInTheCatalogue) {
    const engine::AssetCatalogue& catalogue = engine::Engine::get().catalogue();
    for (const spa::ToolStep& step : spa::tool_steps()) {
        SCOPED_TRACE("step " + std::to_string(step.step));
        for (const char* image : {step.slot_image, step.held_image, step.mask_image}) {
            if (image) {
                EXPECT_NE(catalogue.find(image), nullptr) << image;
            }
        }
    }
}

}  // namespace

// What the steps table and the rules' table can get wrong that playing the spa would not show
// at once: a picture the catalogue does not have, a rule without its touch end, a step that
// neither completes nor has a timer to end it, a step the build leaves out or makes twice, a
// next-arrow cue for another page than the one its slots are on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// The strip's page a node of it lies on.
int page_of(const engine::Node* slot) {
    return static_cast<int>(std::floor(slot->position().x / engine::kDesignSize.width));
}

// A cue hints at the tools to come: it is for the page after its step's slot, and the slots it
// pulses are on that page.
TEST_F(SpaSteps, EachArrowCueIsForThePageAfterItsStepAndPulsesSlotsOnIt) {
    int cues = 0;
    for (const spa::ToolStep& step : spa::tool_steps()) {
        const spa::ArrowCue& cue = step.arrow_cue;
        if (cue.page == 0) {
            continue;
        }
        SCOPED_TRACE("step " + std::to_string(step.step));
        ++cues;
        EXPECT_EQ(cue.page, page_of(spa->*step.slot) + 1);
        ASSERT_NE(cue.pulses[0], nullptr);
        for (const spa::SpriteField slot : cue.pulses) {
            if (slot) {
                EXPECT_EQ(page_of(spa->*slot), cue.page);
            }
        }
    }
    EXPECT_GT(cues, 0);
}

// Pressed during a cued step, the next arrow turning the strip to the cue's page pulses the
// cue's slots and shows its advert; turning it to another page does neither.
TEST_F(SpaSteps, TheNextArrowGivesTheCurrentStepsCueOnItsPageOnly) {
    spa->tool_next_button->set_position(spa->at({735.42f, 380.33f}));
    for (const spa::ToolStep& step : spa::tool_steps()) {
        const spa::ArrowCue& cue = step.arrow_cue;
        if (cue.page == 0) {
            continue;
        }
        for (const int page : {cue.page, cue.page + 1}) {
            SCOPED_TRACE("step " + std::to_string(step.step) + ", page " + std::to_string(page));
            // Set after the wait: a towel step on a dry face would complete at the next frame.
            player->wait_for_input();
            spa->tool_needto_use = step.step;
            spa->panel_page = page - 1;
            game.log().clear();
            game.tap(centre(spa->tool_next_button));
            const bool cued = page == cue.page;
            for (const spa::SpriteField slot : cue.pulses) {
                if (slot) {
                    EXPECT_EQ((spa->*slot)->running_action_count() > 0, cued);
                    (spa->*slot)->stop_all_actions();
                }
            }
            EXPECT_EQ(game.log().contains("CHARTBOOST FULLAD CALLED"), cued && cue.advert);
        }
    }
}

}  // namespace

// The heroine's reactions in the spa played by touches: each step shows its expression on her
// face's node and says its voice lines, apart from the spa's sounds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/framework/HeroineVoice.h"

#include "game/activities/spa/spa_tool_steps.h"
#include "spa_fixture.h"

namespace spa_test {
namespace {

using Kind = engine::headless::RecordingSoundPlayer::Kind;

class SpaHeroine : public SpaSteps {
  protected:
    // Every frame from now: the expression on her face's node.
    void watch() {
        spa->schedule_timer(
            engine::TimerKey::named("test watch"),
            [this](float) {
                for (const auto& [name, value] : spa->character_body->marks()) {
                    if (name == "expression") {
                        seen[spa->tool_needto_use].insert(value);
                    }
                }
            },
            0, true);
    }

    // Expressions seen while each step was current.
    std::map<int, std::set<std::string>> seen;
};

TEST_F(SpaHeroine, EachStepShowsItsExpressionAndSaysItsVoice) {
    watch();
    std::map<int, std::multiset<std::string>> said;
    for (int step = 1; step <= Spa::kSteps; ++step) {
        game.sound().clear();
        player->play_step();
        for (const auto& call : game.sound().calls()) {
            if (call.kind == Kind::voice) {
                said[step].insert(call.file);
            }
            EXPECT_NE(call.file.rfind("voice/", 0), 0u) << "a voice went out as a sound";
        }
    }
    const struct {
        int step;
        const char* expression;  // seen while the step was current
        const char* voice;       // said during it
    } table[] = {
        {1, "delight", nullptr},      // the cream's cheer
        {2, "eyes_closed", nullptr},  // under the shower
        {3, "giggle", "giggle"},      // under the towel
        {5, "eyes_closed", nullptr}, {6, "giggle", "giggle"},
        {8, "smile", "aah"},                                // both slices on
        {9, "eyes_closed", nullptr}, {11, "wince", "eek"},  // a pimple squeezed
        {12, "wince", nullptr},                             // a dot taken
        {13, "wince", "eek"},                               // a brow hair plucked
        {17, "giggle", "giggle"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.step);
        EXPECT_TRUE(seen[row.step].contains(row.expression));
        if (row.voice) {
            EXPECT_TRUE(said[row.step].contains(row.voice));
        }
    }
    // Every cheer says one of her three cheer lines.
    int cheer_lines = 0;
    for (const auto& [step, lines] : said) {
        for (const char* cheer : {"yay", "wow", "ooh"}) {
            cheer_lines += static_cast<int>(lines.count(cheer));
        }
    }
    EXPECT_GE(cheer_lines, 8);
    // At rest she smiles or blinks, and nothing else.
    for (const auto& [step, looks] : seen) {
        for (const std::string& look : looks) {
            EXPECT_TRUE(std::set<std::string>(
                            {"smile", "blink", "eyes_closed", "giggle", "wince", "delight"})
                            .contains(look))
                << look;
        }
    }
}

TEST_F(SpaHeroine, TheSteamUnderHerFaceShutsHerEyes) {
    reach(spa::kSteamerStep);
    player->press(player->slot(spa::kSteamerStep));
    // Held aside the steam misses her; just below her chin it rises onto her face.
    for (int i = 0; i < 20; ++i) {
        player->move({SpaPlayer::kAside.x + static_cast<float>(i % 2), SpaPlayer::kAside.y});
    }
    EXPECT_NE(spa->heroine.expression(), framework::Expression::eyes_closed);
    for (int i = 0; i < 20; ++i) {
        player->move({384 + static_cast<float>(i % 2), 380});
        EXPECT_EQ(spa->heroine.expression(), framework::Expression::eyes_closed) << i;
    }
}

TEST_F(SpaHeroine, VoiceLinesNeverOverlapAndStayOutOfTheSounds) {
    std::vector<double> at;
    game.sound().observer = [&](const engine::headless::RecordingSoundPlayer::Call& call) {
        if (call.kind == Kind::voice) {
            at.push_back(game.engine().time());
        }
    };
    player->play_until(Spa::kFinished);
    ASSERT_GT(at.size(), 10u);
    for (std::size_t k = 1; k < at.size(); ++k) {
        EXPECT_GE(at[k] - at[k - 1], framework::kVoiceGap - 1e-9) << "line " << k;
    }
    for (const std::string& effect : game.sound().effects()) {
        EXPECT_EQ(effect.find("voice"), std::string::npos);
    }
}

}  // namespace
}  // namespace spa_test

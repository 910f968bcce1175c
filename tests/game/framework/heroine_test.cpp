// The heroine's expressions and voice: what each happening shows and for how long, the blinks'
// beat under a seed, and the spacing of her voice lines.
#include "game/framework/Heroine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/framework/Expression.h"
#include "game/framework/HeroineVoice.h"
#include "shell_engine.h"

namespace {

using framework::Expression;
using framework::Happening;
using Kind = engine::headless::RecordingSoundPlayer::Kind;

constexpr float kFrame = 1.0f / 60;

// A face on the shell engine's stage with a heroine attached to it.
class HeroineTest : public testing::Test {
  protected:
    HeroineTest() {
        auto scene = engine::Scene::create();
        face = scene->add_child(engine::Sprite::create("face.png"));
        shell.engine->run_with_scene(std::move(scene));
        shell.step();
        heroine.attach({.face = face}, "test");
    }

    [[nodiscard]] std::string mark() const {
        for (const auto& [name, value] : face->marks()) {
            if (name == "expression") {
                return value;
            }
        }
        return "(none)";
    }

    // Frames in a row from now that show `name`, stepping until it goes (at most `limit`).
    int frames_showing(const std::string& name, int limit = 600) {
        int frames = 0;
        while (mark() == name && frames < limit) {
            shell.step();
            ++frames;
        }
        return frames;
    }

    [[nodiscard]] std::vector<std::string> voices() const {
        std::vector<std::string> names;
        for (const auto& call : shell.sound.calls()) {
            if (call.kind == Kind::voice) {
                names.push_back(call.file);
            }
        }
        return names;
    }

    ShellEngine shell;
    engine::Sprite* face = nullptr;
    framework::Heroine heroine;
};

TEST_F(HeroineTest, EachHappeningShowsItsExpressionForItsTimeAndSaysItsLine) {
    const struct {
        Happening happening;
        const char* expression;  // shown at once
        float seconds;           // for this long
        const char* voice;       // and said, if anything
    } table[] = {
        {Happening::spray, "eyes_closed", 0.25f, nullptr},
        {Happening::steam, "eyes_closed", 0.25f, nullptr},
        {Happening::towel, "giggle", 0.25f, "giggle"},
        {Happening::pluck, "wince", 0.5f, "eek"},
        {Happening::cheer, "delight", 1.2f, nullptr},  // one of three: below
        {Happening::item, "delight", 1.2f, nullptr},   // now and then: below
        {Happening::cucumbers, "smile", 0, "aah"},
    };
    EXPECT_EQ(mark(), "smile");
    for (const auto& row : table) {
        SCOPED_TRACE(row.expression);
        // Well clear of the last voice line and of a blink.
        shell.step(150);
        while (mark() != "smile") {
            shell.step();
        }
        shell.sound.clear();
        heroine.react(row.happening);
        EXPECT_EQ(mark(), row.expression);
        if (row.seconds > 0) {
            EXPECT_NEAR(frames_showing(row.expression) * kFrame, row.seconds, kFrame);
        }
        if (row.voice) {
            EXPECT_EQ(voices(), std::vector<std::string>{row.voice});
        }
    }
}

TEST_F(HeroineTest, ALookThatLastsWhileItsHappeningGoesOnEndsSoonAfterItAndRanksHold) {
    // The towel rubbing for two seconds keeps her giggling; a pluck meanwhile outranks it.
    for (int i = 0; i < 120; ++i) {
        heroine.react(Happening::towel);
        if (i == 30) {
            heroine.react(Happening::pluck);
        }
        EXPECT_EQ(mark(), i >= 30 && i < 60 ? "wince" : "giggle") << "frame " << i;
        shell.step();
    }
    EXPECT_NEAR(frames_showing("giggle") * kFrame, framework::kWhileSeconds, kFrame);
    // The spray's shut eyes outrank the delight that lingers after a cheer; a blink ranks
    // under both.
    framework::ExpressionClock clock(7);
    clock.show(Expression::delight, 1);
    clock.show(Expression::blink, 1);
    EXPECT_EQ(clock.current(), Expression::delight);
    clock.show(Expression::eyes_closed, 0.5f);
    EXPECT_EQ(clock.current(), Expression::eyes_closed);
    clock.step(0.6f);
    EXPECT_EQ(clock.current(), Expression::delight);
}

// The blinks of ten minutes under a seed: when each starts and how many frames it lasts.
struct Blink {
    double start;
    int frames;
    bool operator==(const Blink&) const = default;
};
std::vector<Blink> blinks(std::uint32_t seed) {
    framework::ExpressionClock clock(seed);
    std::vector<Blink> out;
    bool shut = false;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        clock.step(kFrame);
        const bool now = clock.current() == Expression::blink;
        if (now && !shut) {
            out.push_back({frame * static_cast<double>(kFrame), 0});
        }
        if (now) {
            ++out.back().frames;
        }
        shut = now;
    }
    return out;
}

TEST(HeroineBlinks, KeepTheirBeatUnderASeedAndNeverLastOverAThirdOfASecond) {
    const std::vector<Blink> one = blinks(1);
    EXPECT_EQ(one, blinks(1));
    EXPECT_NE(one, blinks(2));
    ASSERT_GT(one.size(), 600u / 6);
    for (std::size_t k = 0; k < one.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LE(one[k].frames * kFrame, framework::kBlinkShutMax + 1e-4);
        EXPECT_GE(one[k].frames * kFrame, framework::kBlinkShutMin - 1e-4);
        if (k > 0) {
            const double wait = one[k].start - one[k - 1].start;
            EXPECT_GE(wait, framework::kBlinkWaitMin - kFrame);
            EXPECT_LE(wait, framework::kBlinkWaitMax + kFrame);
        }
    }
}

TEST_F(HeroineTest, SheNeverDrawsFromTheGamesRandomSource) {
    // The random source answers its queue in turn: a draw by her would take the 7.
    shell.random.queue(7);
    shell.random.queue(9);
    framework::Heroine other;
    other.attach({.face = face}, "test");
    for (int i = 0; i < 60 * 20; ++i) {
        heroine.react(i % 200 == 0 ? Happening::cheer : Happening::item);
        shell.step();
    }
    EXPECT_EQ(shell.random.next_u32(), 7u);
}

TEST(HeroineVoice, OneLineNeverStartsOverAnotherAndAGiggleWaitsLonger) {
    ShellEngine shell;
    framework::HeroineVoice voice(1);
    using framework::Voice;
    const struct {
        double at;
        Voice voice;
        bool said;
    } table[] = {
        {0.0, Voice::giggle, true},  {0.5, Voice::eek, false},    {0.99, Voice::ooh, false},
        {1.0, Voice::eek, true},     {1.2, Voice::giggle, false}, {2.0, Voice::giggle, true},
        {2.6, Voice::giggle, false}, {3.1, Voice::giggle, false}, {3.5, Voice::giggle, true},
    };
    std::vector<std::string> expected;
    for (const auto& row : table) {
        SCOPED_TRACE(row.at);
        EXPECT_EQ(voice.say(row.voice, row.at), row.said);
        if (row.said) {
            expected.emplace_back(framework::voice_name(row.voice));
        }
    }
    std::vector<std::string> heard;
    for (const auto& call : shell.sound.calls()) {
        ASSERT_EQ(call.kind, Kind::voice) << "a voice line went out as a sound";
        heard.push_back(call.file);
    }
    EXPECT_EQ(heard, expected);
}

TEST(HeroineVoice, CheersNeverRepeatAtOnceAndItemsSayOohNowAndThen) {
    ShellEngine shell;
    framework::HeroineVoice voice(3);
    for (int k = 0; k < 60; ++k) {
        EXPECT_TRUE(voice.cheer(k * 2.0));
    }
    std::set<std::string> names;
    for (std::size_t k = 0; k < shell.sound.calls().size(); ++k) {
        const std::string& name = shell.sound.calls()[k].file;
        names.insert(name);
        if (k > 0) {
            EXPECT_NE(name, shell.sound.calls()[k - 1].file) << "cheer " << k;
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"ooh", "wow", "yay"}));

    shell.sound.clear();
    int oohs = 0;
    for (int k = 0; k < 90; ++k) {
        oohs += voice.now_and_then(200 + k * 2.0) ? 1 : 0;
    }
    EXPECT_GT(oohs, 90 / 6);
    EXPECT_LT(oohs, 90 / 2);
    EXPECT_EQ(static_cast<int>(shell.sound.calls().size()), oohs);
}

}  // namespace

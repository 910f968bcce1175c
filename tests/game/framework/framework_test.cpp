/*
 * Runs small probe screens on a shell engine and checks how a base screen handles touches, keys,
 * input locks, shrinking and cheers. ScreenTest puts a probe on stage with run(); the view-scale
 * and cheer fixtures build on it. A test acts by tap, key or direct call, steps frames, then reads
 * the screen's state and what the log, host and sound player recorded. A frame is 1/60 s, so a 0.7
 * s lock is 42 steps. globals::scale_view is shared state that has to be set before run() when a
 * test wants the shrink known from the start.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layer.h"
#include "engine/particles.h"
#include "game/framework/Cheer.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"
#include "game/state/globals.h"
#include "probe_screen.h"
#include "shell_engine.h"

namespace {

class ScreenTest : public ::testing::Test {
  protected:
    // Runs a probe screen and steps the frame that swaps it in.
    ProbeScreen& run(const framework::ScreenVariant& variant = probe::kShrinking) {
        // createScene fills this pointer while it builds the scene. The scene holds the screen
        // through a smart pointer, so treat a reference from an earlier run() as stale once a
        // later run() has replaced its scene.
        ProbeScreen* screen = nullptr;
        if (shell_.engine->running_scene() == nullptr) {
            shell_.engine->run_with_scene(ProbeScreen::createScene(&screen, variant));
        } else {
            shell_.engine->replace_scene(ProbeScreen::createScene(&screen, variant));
        }
        shell_.step();
        return *screen;
    }

    // The switch belongs to the engine's dispatcher, not to a screen, so a lock set by one screen
    // holds for whichever screen is running.
    [[nodiscard]] bool input_enabled() const { return shell_.engine->dispatcher().enabled(); }

    // GoogleTest makes a new fixture for each test, so expected counts such as 1 refer to this
    // engine's own log and host.
    ShellEngine shell_;
};

TEST_F(ScreenTest, BuildTakesWindowFactorsAndVariantAnchor) {
    ProbeScreen& top = run(probe::kShrinking);
    EXPECT_EQ(top.win_size, engine::Size(768, 1024));
    EXPECT_EQ(top.factor_x, 1.0f);
    EXPECT_EQ(top.factor_y, 1.0f);
    EXPECT_EQ(top.anchor_point(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(top.class_name(), "Probe");

    ProbeScreen& plain = run(probe::kPlain);
    // The plain variant is compared with a bare layer instead of fixed numbers, so the test holds
    // whatever the engine's default anchor is.
    EXPECT_EQ(plain.anchor_point(), engine::Layer::create()->anchor_point());
}

// A tap height in window coordinates and the height the screen should report after undoing the
// shrink.
struct TouchPointCase {
    float y;
    float expected_y;
};

// The screen shrinks toward its top edge (y = 1024), so a touch is taken back through that
// scale: it lands on what is drawn under the finger, in the lower half and the upper alike.
TEST_F(ScreenTest, TouchPointIsTakenBackThroughTheBannerShrink) {
    globals::scale_view = 0.9f;
    ProbeScreen& screen = run();
    // The screen has been built but has not begun to shrink, so the same tap must come through
    // unchanged here. This separates the effect of the current scale from that of the global
    // value.
    ASSERT_EQ(screen.scale_y(), 1.0f);
    shell_.tap({300, 500});
    ASSERT_EQ(screen.began.size(), 1u);
    EXPECT_FLOAT_EQ(screen.began[0].y, 500) << "not shrunk yet";

    shell_.step(40);
    ASSERT_EQ(screen.scale_y(), 0.9f);
    // The rule is 1024 - (1024 - y) / 0.9. For y = 929.5 the distance from the top is 94.5, which
    // becomes 105 and gives 919. The top edge maps to itself, and y = 20 gives about -91.6, so a
    // touch below the shrunken screen yields a negative height.
    const TouchPointCase cases[] = {
        {1024, 1024},
        {929.5f, 919},
        {512, 1024 - 512 / 0.9f},
        {500, 1024 - 524 / 0.9f},
        {20, 1024 - 1004 / 0.9f},
    };
    for (const TouchPointCase& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y));
        // Drops the previous row's touch, so that began[0] is the one from this tap.
        screen.began.clear();
        shell_.tap({300, c.y});
        ASSERT_EQ(screen.began.size(), 1u);
        EXPECT_FLOAT_EQ(screen.began[0].x, 300);
        EXPECT_NEAR(screen.began[0].y, c.expected_y, 1e-3);
    }
}

TEST_F(ScreenTest, ScreenThatDoesNotShrinkUsesThePointUnchanged) {
    globals::scale_view = 0.9f;
    ProbeScreen& screen = run(probe::kPlain);
    shell_.step(40);
    shell_.tap({300, 500});
    ASSERT_EQ(screen.began.size(), 1u);
    EXPECT_FLOAT_EQ(screen.began[0].y, 500);
}

TEST_F(ScreenTest, TouchEndedWritesTheWorldLocation) {
    run();
    shell_.tap({100, 200});
    EXPECT_TRUE(shell_.log.contains("x= 100.000000  y = 200.000000"));
}

TEST_F(ScreenTest, BackKeyWritesItsLineAndDoesTheVariantAction) {
    run();
    // Some other key comes first: it must neither log the line nor reach the host.
    shell_.engine->queue_key_released(engine::kKeyBack + 1);
    shell_.step();
    EXPECT_FALSE(shell_.log.contains("You pressed back button"));
    EXPECT_EQ(shell_.host.count("extiDialog"), 0);

    shell_.key_back();
    EXPECT_EQ(shell_.log.count("You pressed back button"), 1);
    EXPECT_EQ(shell_.host.count("extiDialog"), 1);
}

TEST_F(ScreenTest, KeyEventsAreRegisteredOnce) {
    ProbeScreen& screen = run();
    // run() has already left the screen listening for keys, as the back key test shows. If this
    // second call added another listener, one press would open two dialogs.
    screen.enable_key_events();
    shell_.key_back();
    EXPECT_EQ(shell_.host.count("extiDialog"), 1);
}

TEST_F(ScreenTest, LockDropsTouchesAndBackKeyUntilItsTimerFires) {
    ProbeScreen& screen = run();
    screen.lock_touch(1.0f);
    EXPECT_FALSE(input_enabled());

    shell_.key_back();
    shell_.tap({300, 700});
    EXPECT_FALSE(shell_.log.contains("You pressed back button"));
    EXPECT_TRUE(screen.began.empty());

    // A lock of 1 s is 60 frames; the 3 taken off are those that key_back() and tap() run
    // themselves.
    shell_.step(60 - 3);
    EXPECT_TRUE(input_enabled());
    shell_.key_back();
    // A count of 1, not 2, shows that the press made during the lock was dropped rather than held
    // until input came back.
    EXPECT_EQ(shell_.log.count("You pressed back button"), 1);
}

TEST_F(ScreenTest, LockTimeIsExact) {
    ProbeScreen& screen = run();
    screen.lock_touch(0.7f);
    // 0.7 s is 42 frames. Checking on both sides of the last one catches a timer that fires a
    // frame early or late through rounding.
    shell_.step(41);
    EXPECT_FALSE(input_enabled());
    shell_.step();
    EXPECT_TRUE(input_enabled());
}

// A lock whose timer dies with its scene must not leave the next screen without input.
TEST_F(ScreenTest, ReplacingTheSceneDuringALockLeavesInputOn) {
    ProbeScreen& first = run();
    first.lock_touch(1.0f);
    ProbeScreen* second = nullptr;
    shell_.engine->replace_scene(ProbeScreen::createScene(&second));
    shell_.step();
    // Makes sure the swap has really happened, so that the input state read next is the one the
    // second screen finds.
    ASSERT_EQ(shell_.engine->running_scene()->children().front().get(), second);
    EXPECT_TRUE(input_enabled());
    shell_.tap({300, 700});
    EXPECT_EQ(second->began.size(), 1u);
}

TEST_F(ScreenTest, VideoAdvertButtonPlaysClickCallsTheHostAndLocks) {
    ProbeScreen& screen = run();
    screen.VideoADS_clicked();
    EXPECT_EQ(shell_.sound.effects(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(shell_.host.count("displayVideoAds"), 1);
    EXPECT_TRUE(shell_.log.contains("showVideo"));
    EXPECT_FALSE(input_enabled());
    // The lock lasts 0.8 s, which is 48 frames: still on after 47, off after one more.
    shell_.step(47);
    EXPECT_FALSE(input_enabled());
    shell_.step();
    EXPECT_TRUE(input_enabled());
}

class ViewScaleTest : public ScreenTest {
  protected:
    // The host answers 1.0 for its first `ones` calls, then `answer`.
    void answer_after(int ones, float answer) {
        // The count goes up before the comparison, so with ones = 5 calls 1 to 5 answer 1.0 and
        // call 6 is the first to give the new value. The count is not reset, so use this once per
        // test.
        shell_.host.set_answer("getScaleLevel",
                               [this, ones, answer] { return ++polls_ > ones ? answer : 1.0f; });
    }

    // Steps until `line` appears; the frames it took, or -1 after `limit` frames.
    int step_until(const std::string& line, int limit = 200) {
        // Each round steps before it looks, so a success is at least 1. The search covers the
        // whole log: a line written earlier also counts as found, after one step.
        for (int frames = 1; frames <= limit; ++frames) {
            shell_.step();
            if (shell_.log.contains(line)) {
                return frames;
            }
        }
        return -1;
    }

    int polls_ = 0;
};

TEST_F(ViewScaleTest, HostAnsweringOneIsPolledEveryFrame) {
    ProbeScreen& screen = run();
    shell_.step(10);
    // The count so far is read, not assumed, because polling starts a little after the build. From
    // here it must grow by exactly one a frame: an answer of 1 means keep asking.
    const int polled = shell_.host.count("getScaleLevel");
    EXPECT_GE(polled, 8);
    EXPECT_EQ(shell_.log.count("continues call= 1.000000"), polled);
    shell_.step(30);
    EXPECT_EQ(shell_.host.count("getScaleLevel"), polled + 30);
    EXPECT_EQ(shell_.log.count("continues call= 1.000000"), polled + 30);
    EXPECT_EQ(screen.scale_y(), 1.0f);
    EXPECT_FALSE(shell_.log.contains("karvel_VIEW_SCALE= 1.000000"));
}

TEST_F(ViewScaleTest, AnswerShrinksTheScreenOnceAndStopsPolling) {
    answer_after(5, 0.9f);
    ProbeScreen& screen = run();
    ASSERT_GT(step_until("not zero call= 0.900000"), 0);
    // Five answers of 1.0 and the one that ended the polling.
    EXPECT_EQ(shell_.host.count("getScaleLevel"), 6);
    EXPECT_EQ(shell_.log.count("continues call= 1.000000"), 5);
    EXPECT_EQ(shell_.log.count("Get Scale Height 0.900000"), 1);

    // The shrink starts in the very next frame after the answer, hence the limit of 1.
    ASSERT_EQ(step_until("karvel_VIEW_SCALE= 0.900000", 1), 1);
    // The scale-to of 0.5 s runs from here.
    shell_.step(15);
    EXPECT_LT(screen.scale_y(), 1.0f);
    EXPECT_GT(screen.scale_y(), 0.9f);
    // With the 15 before, this makes 31 frames, just past the 30 of the scale-to. The end value is
    // compared exactly, so the action must land on 0.9 and not merely near it.
    shell_.step(16);
    EXPECT_EQ(screen.scale_y(), 0.9f);
    EXPECT_EQ(screen.scale_x(), 1.0f);

    shell_.step(60);
    EXPECT_EQ(shell_.host.count("getScaleLevel"), 6);
    EXPECT_EQ(shell_.log.count("not zero call= 0.900000"), 1);
    EXPECT_EQ(shell_.log.count("karvel_VIEW_SCALE= 0.900000"), 1);
    EXPECT_FALSE(screen.is_scheduled(&framework::Screen::view_scale));
}

TEST_F(ViewScaleTest, ScreenBuiltAfterTheAnswerTakesItWithoutAsking) {
    globals::scale_view = 0.9f;
    run();
    EXPECT_GT(step_until("karvel_VIEW_SCALE= 0.900000", 5), 0);
    // A global value other than 1 already stands for the host's answer, so no call goes out.
    EXPECT_EQ(shell_.host.count("getScaleLevel"), 0);
}

// A screen shown inside another, as a popup is, however deep, shrinks with that one only: both
// hear the answer, but only the outer one scales itself.
TEST_F(ViewScaleTest, ScreenInsideAnotherKeepsItsScaleAndShrinksWithIt) {
    globals::scale_view = 0.9f;
    ProbeScreen& outer = run();
    // The plain layer puts a step between the two screens, so a check of the direct parent alone
    // would miss the outer one. Were both to scale, the inner would be drawn at 0.9 * 0.9 = 0.81.
    engine::Layer* holder = outer.add_child(engine::Layer::create());
    ProbeScreen* inner = holder->add_child(ProbeScreen::create());
    shell_.step(40);
    EXPECT_EQ(outer.scale_y(), 0.9f);
    EXPECT_EQ(inner->scale_y(), 1.0f);
    EXPECT_EQ(inner->scale_x(), 1.0f);
    EXPECT_FALSE(inner->is_scheduled(&framework::Screen::view_scale));
    EXPECT_EQ(shell_.log.count("karvel_VIEW_SCALE= 0.900000"), 2);
}

TEST_F(ViewScaleTest, ScreenNotAtRestWaitsUntilItsScaleIsOne) {
    globals::scale_view = 0.9f;
    ProbeScreen& screen = run();
    // The answer is already known, but a screen whose own scale is not 1 must keep view_scale
    // scheduled and its scale untouched. Setting it back to 1 lets the shrink start in the next
    // frame.
    screen.set_scale(1.0f, 0.5f);
    shell_.step(30);
    EXPECT_TRUE(shell_.log.contains("not zero call= 0.900000"));
    EXPECT_FALSE(shell_.log.contains("karvel_VIEW_SCALE= 0.900000"));
    EXPECT_TRUE(screen.is_scheduled(&framework::Screen::view_scale));
    EXPECT_EQ(screen.scale_y(), 0.5f);

    screen.set_scale(1.0f, 1.0f);
    EXPECT_EQ(step_until("karvel_VIEW_SCALE= 0.900000", 1), 1);
}

TEST_F(ViewScaleTest, LoadingScreenVariantFirstPollsAfterFiveSeconds) {
    ProbeScreen* screen = nullptr;
    // Started without run(), which would already step one frame and upset the count to 5 s.
    shell_.engine->run_with_scene(ProbeScreen::createScene(&screen, variants::Loading_Screen));
    shell_.step(5 * 60 - 1);
    EXPECT_EQ(shell_.host.count("getScaleLevel"), 0);
    shell_.step(3);
    EXPECT_GE(shell_.host.count("getScaleLevel"), 1);
}

struct CheerCase {
    std::uint32_t random;
    const char* line;
    const char* sound;
    const char* particles;
};

class CheerTest : public ScreenTest {};

TEST_F(CheerTest, RandomValuePicksSoundEffectAndLine) {
    // The value modulo 3 picks the cheer: 5 leaves 2 and gives case3. The two largest values check
    // unsigned arithmetic: 4294967295 leaves 0, whereas read as a signed -1 it would leave -1 and
    // match no case.
    const CheerCase cases[] = {
        {0, "case1", "pretty.mp3", "like.plist"},
        {1, "case2", "ohwow.mp3", "ToolCompleteParticle.plist"},
        {2, "case3", "Perfect.mp3", "dress.plist"},
        {5, "case3", "Perfect.mp3", "dress.plist"},
        {4294967295u, "case1", "pretty.mp3", "like.plist"},
        {4294967294u, "case3", "Perfect.mp3", "dress.plist"},
    };
    ProbeScreen& screen = run();
    for (const CheerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.random));
        // Neighbouring rows can expect the same cheer, so without clearing, a line left by the row
        // before could pass for this one's.
        shell_.log.clear();
        shell_.sound.clear();
        shell_.random.queue(c.random);
        framework::finel_particle(screen, framework::kMakeupCheer, framework::kMakeupCheerPosition);
        EXPECT_TRUE(shell_.log.contains(c.line));
        EXPECT_EQ(shell_.sound.effects(), std::vector<std::string>{c.sound});
        const auto* effect =
            dynamic_cast<const engine::ParticleEffect*>(screen.children().back().get());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->file(), c.particles);
    }
}

TEST_F(CheerTest, EffectIsPlacedScaledAndLocksInput) {
    // Factors other than 1 show which positions go through them: the makeup's design point
    // does, the dress-up's screen point (where the item is worn) does not.
    const struct {
        framework::CheerVariant variant;
        engine::Vec2 position;
        engine::Vec2 placed;
        int lock_frames;
    } cases[] = {
        {framework::kMakeupCheer, framework::kMakeupCheerPosition, {716, 280}, 42},
        {framework::kDressupCheer, {120, 640}, {120, 640}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant.z_order);
        ProbeScreen& screen = run();
        // Set after the build, so they act on the cheer only. The makeup position comes out as 716
        // = 358 * 2 and 280 = 560 * 0.5; the effect's scale takes both factors in either variant.
        screen.factor_x = 2.0f;
        screen.factor_y = 0.5f;
        // No random value is queued, since place, scale and lock must be the same whichever cheer
        // is drawn.
        const engine::ParticleEffect* effect =
            framework::finel_particle(screen, c.variant, c.position);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect, screen.children().back().get());
        EXPECT_EQ(effect->z_order(), c.variant.z_order);
        EXPECT_EQ(effect->position(), c.placed);
        EXPECT_EQ(effect->scale_x(), 2.0f);
        EXPECT_EQ(effect->scale_y(), 0.5f);
        EXPECT_FALSE(input_enabled());
        // 42 frames are 0.7 s and 60 are 1 s: each variant brings its own lock time.
        shell_.step(c.lock_frames - 1);
        EXPECT_FALSE(input_enabled());
        shell_.step();
        EXPECT_TRUE(input_enabled());
    }
}

}  // namespace

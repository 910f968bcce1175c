/*
 * Steps the engine frame by frame and checks on which frames node timers run, in what order and
 * with what dt. A Clock node in the scene notes each call in the fixture's journal, and frames()
 * picks out the frame numbers of one callback. The tests cover one-shots, repeating timers,
 * restarts, changes made from inside a callback, and what joining or leaving the stage does to a
 * timer.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine_fixture.h"

namespace engine {
namespace {

struct Call {
    std::string name;
    std::uint64_t frame;
    float dt;
};

// A node whose timers write the frame they ran on into a shared journal.
class Clock : public Node {
  public:
    explicit Clock(std::vector<Call>& journal) : journal_(journal) {}

    void first(float dt) { note("first", dt); }
    void second(float dt) { note("second", dt); }
    void third(float dt) { note("third", dt); }
    // Stops itself on its third call.
    void countdown(float dt) {
        note("countdown", dt);
        if (++countdown_calls_ == 3) {
            unschedule(&Clock::countdown);
        }
    }
    // Re-arms itself as a one-shot of zero and starts `second` once: both first run on the
    // next frame.
    void chain(float dt) {
        note("chain", dt);
        // This key is scheduled again while its own callback runs. The new one-shot has to wait
        // for the next frame even with a delay of zero, or one frame would never end.
        schedule_once(&Clock::chain, 0);
        // Scheduling a pending key restarts it and moves it last, so without this check each call
        // of chain would disturb `second`.
        if (!is_scheduled(&Clock::second)) {
            schedule(&Clock::second);
        }
    }

  private:
    void note(const char* name, float dt) { journal_.push_back({name, Engine::get().frame(), dt}); }

    std::vector<Call>& journal_;
    int countdown_calls_ = 0;
};

class SchedulerTest : public EngineFixture {
  protected:
    Clock& clock() { return *clock_; }
    [[nodiscard]] std::vector<std::uint64_t> frames(const std::string& name) const {
        std::vector<std::uint64_t> out;
        for (const Call& c : journal) {
            if (c.name == name) {
                out.push_back(c.frame);
            }
        }
        return out;
    }

    // Declared before clock_, whose initializer hands the node a reference to it.
    std::vector<Call> journal;

  private:
    Clock* clock_ = scene().add_child(std::make_unique<Clock>(journal));
};

using Frames = std::vector<std::uint64_t>;

struct OnceCase {
    double delay;
    std::uint64_t frame;
};

TEST_F(SchedulerTest, OneShotFiresOnceOnTheFrameItsDelayIsReached) {
    // A delay fires on the first frame that reaches it: 1.01 s is 60.6 frames, so 61. As a float
    // 0.8 lies slightly above 0.8, yet it must still fire on 48 and not slip to 49.
    const OnceCase cases[] = {{0, 1},     {1.0 / 60, 1}, {0.5, 30},  {0.7f, 42},
                              {0.8f, 48}, {1.0, 60},     {1.01, 61}, {10.0, 600}};
    for (const OnceCase& c : cases) {
        SCOPED_TRACE(c.delay);
        journal.clear();
        // The engine is not restarted between cases, so the expected frame is counted from here.
        const std::uint64_t start = engine().frame();
        clock().schedule_once(&Clock::first, static_cast<float>(c.delay));
        // The 30 frames beyond the due one would reveal a second firing.
        step(static_cast<int>(c.frame) + 30);
        ASSERT_EQ(frames("first"), Frames{start + c.frame});
        // A one-shot gets the whole time since it was scheduled, not the length of the last frame:
        // 61/60 s for a delay of 1.01.
        EXPECT_NEAR(journal[0].dt, static_cast<double>(c.frame) / 60, 1e-5);
        EXPECT_FALSE(clock().is_scheduled(&Clock::first));
    }
}

TEST_F(SchedulerTest, RepeatingTimersRunEveryFrameOrEveryInterval) {
    clock().schedule(&Clock::first);
    clock().schedule(&Clock::second, 0.5f);
    step(90);
    EXPECT_EQ(frames("first").size(), 90u);
    EXPECT_FLOAT_EQ(journal.front().dt, 1.0f / 60);
    EXPECT_EQ(frames("second"), (Frames{30, 60, 90}));
    EXPECT_TRUE(clock().is_scheduled(&Clock::second));
}

TEST_F(SchedulerTest, SchedulingAPendingKeyRestartsItAndMovesItLast) {
    clock().schedule_once(&Clock::first, 1.0f);
    clock().schedule_once(&Clock::second, 1.0f);
    step(30);
    // Restarted on frame 30, `first` is due 60 frames later on frame 90; its original due frame
    // was 60.
    clock().schedule_once(&Clock::first, 1.0f);
    step(90);
    EXPECT_EQ(frames("second"), Frames{60});
    EXPECT_EQ(frames("first"), Frames{90});

    journal.clear();
    clock().schedule(&Clock::first);
    clock().schedule(&Clock::second);
    clock().schedule(&Clock::third);
    clock().schedule(&Clock::first);
    step();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].name, "second");
    EXPECT_EQ(journal[1].name, "third");
    EXPECT_EQ(journal[2].name, "first");
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndScheduleOthers) {
    clock().schedule(&Clock::countdown);
    clock().schedule_once(&Clock::chain, 0);
    step(4);
    EXPECT_EQ(frames("countdown"), (Frames{1, 2, 3}));
    // chain re-arms itself each frame; second, started on frame 1, runs from frame 2.
    EXPECT_EQ(frames("chain"), (Frames{1, 2, 3, 4}));
    EXPECT_EQ(frames("second"), (Frames{2, 3, 4}));
    // What remains is `second` and the one-shot that chain has just re-armed; countdown has
    // removed itself.
    EXPECT_EQ(engine().scheduler().count(), 2u);
}

TEST_F(SchedulerTest, TimeCountsOnlyOnTheStage) {
    auto waiting = std::make_unique<Clock>(journal);
    waiting->schedule_once(&Clock::first, 0.5f);
    // These 100 frames pass while the node has no parent and count for nothing. The 30 frames of
    // its delay begin once it is added, which gives frame 130.
    step(100);
    EXPECT_TRUE(journal.empty());
    scene().add_child(std::move(waiting));
    step(29);
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_EQ(frames("first"), Frames{130});
}

TEST_F(SchedulerTest, LeavingTheStageCancelsEveryTimer) {
    clock().schedule(&Clock::first);
    clock().schedule_once(&Clock::second, 0.1f);
    step();
    clock().remove_from_parent();
    // Read before another step, so the timers must be gone as soon as the node leaves.
    EXPECT_EQ(engine().scheduler().count(), 0u);
    step(20);
    EXPECT_EQ(frames("first"), Frames{1});
    EXPECT_TRUE(frames("second").empty());
}

TEST_F(SchedulerTest, NamedTimersAreKeyedApartFromMemberTimers) {
    int named = 0;
    clock().schedule_timer(
        TimerKey::named("tick"), [&](float) { ++named; }, 0, true);
    clock().schedule_timer(
        TimerKey::named("tock"), [&](float) { named += 100; }, 0, false);
    clock().schedule(&Clock::first);
    EXPECT_TRUE(clock().timer_scheduled(TimerKey::named("tick")));
    EXPECT_FALSE(clock().timer_scheduled(TimerKey::named("other")));
    step(2);
    clock().unschedule_timer(TimerKey::named("tick"));
    step();
    // tick adds 1 on each of two frames and tock adds 100 once. The third frame adds nothing,
    // while `first` runs on all three.
    EXPECT_EQ(named, 102);
    EXPECT_EQ(frames("first").size(), 3u);
}

}  // namespace
}  // namespace engine

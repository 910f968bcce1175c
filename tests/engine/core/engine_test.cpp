/*
 * Drives an Engine one frame at a time and checks what a scene's screens, timers, actions and
 * listeners get, and when. Screens append to a shared journal, and the scene tests compare it with
 * the exact expected order. Their usual path is to set up, queue input or ask for a new scene,
 * clear the journal, step a frame and compare. Other tests cover touch and key delivery, view
 * coordinates, logging and an engine without a view.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/log.h"
#include "engine_fixture.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// A screen that writes its stage hooks, timers and destruction into a journal.
class Screen : public Layer {
  public:
    // Keeps a reference to the journal, so the journal must outlive the Screen, including the line
    // its destructor writes.
    Screen(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    ~Screen() override { note("freed"); }

    void late(float) { note("late"); }
    void tick(float) { note("tick"); }
    // Asks for the next screen, then goes on using itself.
    void switch_now(float);
    // Writes every touch phase and key release it gets into the journal.
    void listen();

    [[nodiscard]] const std::string& name() const { return name_; }

  protected:
    void on_enter() override { note("enter"); }
    void on_exit() override { note("exit"); }

  private:
    // Entries read `name:what`, for example old:exit, so one journal can tell two screens apart.
    void note(const char* what) { journal_.push_back(name_ + ":" + what); }

    Journal& journal_;
    std::string name_;
};

// A scene holding one Screen, whose `late` runs on its first frame on the stage.
std::unique_ptr<Scene> make_scene(Journal& journal, const std::string& name,
                                  Screen** screen = nullptr) {
    auto scene = Scene::create();
    // The scene owns the Screen. `added`, and the pointer handed out through `screen`, are
    // borrowed and dangle once the scene is freed.
    Screen* added = scene->add_child(std::make_unique<Screen>(journal, name));
    added->schedule_once(&Screen::late, 0);
    if (screen != nullptr) {
        *screen = added;
    }
    return scene;
}

// Must be the first request of its frame. A second replacement is freed at once, which would leave
// `next` dangling when `listen` is called on it. The last line reads `name_` and `running()` after
// the request, which holds only because the swap waits for the next frame instead of freeing this
// screen inside its own callback.
void Screen::switch_now(float) {
    Screen* next = nullptr;
    Engine::get().replace_scene(make_scene(journal_, "next", &next));
    next->listen();
    journal_.push_back(name_ + (running() ? ":still running" : ":gone"));
}

void Screen::listen() {
    TouchListener touch;
    touch.on_began = [this](const Touch& t) {
        note(("began " + std::to_string(t.id)).c_str());
        // Returning true claims the touch, so its end comes to this listener as well.
        return true;
    };
    touch.on_ended = [this](const Touch& t) { note(("ended " + std::to_string(t.id)).c_str()); };
    add_touch_listener(std::move(touch));
    add_key_listener({[this](int) { note("key"); }});
}

// First base: the journal outlives the engine, whose teardown still writes into it.
struct JournalHolder {
    Journal journal;
};

// Bases are destroyed in reverse order, so the engine and its screens go while `journal` still
// exists. Swapping the two bases would make the Screen destructors write into a dead vector.
class EngineTest : public JournalHolder, public EngineFixture {
  protected:
    // Replaces the running scene with a Screen and steps the frame that swaps it in.
    Screen* show(const std::string& name) {
        Screen* screen = nullptr;
        engine().replace_scene(make_scene(journal, name, &screen));
        step();
        // By now the journal holds the enter and late lines of the new screen, so tests clear it
        // before they measure. The pointer is good until the next swap.
        return screen;
    }
    [[nodiscard]] std::string running_name() const {
        // `engine()` has no const version, hence the cast; nothing is changed through it.
        Scene* scene = const_cast<EngineTest*>(this)->engine().running_scene();
        // Expects a scene from `make_scene`, whose first child is a Screen. The empty scene the
        // fixture starts with has no child to look at.
        return static_cast<Screen*>(scene->children().front().get())->name();
    }
};

struct SwapCase {
    const char* what;
    bool from_touch;
    Journal asking_frame;
};

// Adds the parameter through WithParamInterface because EngineTest already derives from
// testing::Test; TestWithParam would bring in a second one.
class SceneSwap : public EngineTest, public testing::WithParamInterface<SwapCase> {};

TEST_P(SceneSwap, OldScreenRunsOnUntilTheNextFrameThenGoesWithItsTimers) {
    Screen* old = show("old");
    old->schedule(&Screen::tick);
    // Due in half a second but the screen is gone long before, so a late line from `old` would
    // mean that a timer outlived its owner.
    old->schedule_once(&Screen::late, 0.5f);
    if (GetParam().from_touch) {
        TouchListener listener;
        listener.on_began = [old](const Touch&) {
            old->switch_now(0);
            return true;
        };
        old->add_touch_listener(std::move(listener));
        engine().queue_touch(TouchPhase::began, 0, {100, 100});
    } else {
        old->schedule_once(&Screen::switch_now, 0);
    }
    journal.clear();

    // The frame that asks: the request is recorded, and the old scene is still the running one at
    // its end.
    step();
    EXPECT_EQ(journal, GetParam().asking_frame);
    EXPECT_EQ(running_name(), "old");

    journal.clear();
    // The swap opens the next frame. The old screen leaves and is freed before the new one enters,
    // and the new screen's timer still runs in that same frame.
    step();
    EXPECT_EQ(journal, (Journal{"old:exit", "old:freed", "next:enter", "next:late"}));
    EXPECT_EQ(running_name(), "next");
    journal.clear();
    // Sixty frames are one second, well past the half-second timer. The silence also shows that
    // `late` of the new screen ran just once.
    step(60);
    EXPECT_TRUE(journal.empty());
}

// In the timer case `tick` was scheduled first and so runs before the request. In the touch case
// the request comes with the input, ahead of the timers, so `tick` is missing from that frame.
INSTANTIATE_TEST_SUITE_P(
    Triggers, SceneSwap,
    testing::Values(SwapCase{"timer", false, {"old:tick", "old:still running"}},
                    SwapCase{"touch", true, {"old:still running"}}),
    [](const auto& info) { return std::string(info.param.what); });

enum class Trigger { touch, key, timer, action };

struct RequestCase {
    const char* what;
    Trigger trigger;
    Journal asking_frame;
};

class SceneRequest : public EngineTest, public testing::WithParamInterface<RequestCase> {};

// The old screen asks for the next one and locks input in the same callback, the way a screen
// leaving with a touch lock does. Each kind of callback has later work queued behind it in that
// frame: input, a second listener, a timer, an action.
TEST_P(SceneRequest, OldSceneGetsNothingMoreThatFrameAndTheInputBehindTheRequestIsDropped) {
    // The setup lays out one frame in which each stage has something to do: input first, then
    // timers, then actions. The place of the trigger decides how much of it is still seen.
    Screen* old = show("old");
    const Trigger trigger = GetParam().trigger;
    // Asks first and locks second, so the dispatcher is off for the rest of the frame. The lock
    // must not carry over: further down the dispatcher is expected to be on again after the swap.
    const auto ask = [this, old] {
        old->switch_now(0);
        engine().dispatcher().set_enabled(false);
    };
    TouchListener touch;
    // Captures `ask` by reference, so the listener may run only while this test body is active,
    // which the steps below keep to.
    touch.on_began = [&, trigger](const Touch& t) {
        journal.push_back("old:began " + std::to_string(t.id));
        if (trigger == Trigger::touch) {
            ask();
        }
        return true;
    };
    touch.on_ended = [&](const Touch&) { journal.push_back("old:ended"); };
    old->add_touch_listener(std::move(touch));
    old->add_key_listener({[&, trigger](int) {
        journal.push_back("old:key");
        if (trigger == Trigger::key) {
            ask();
        }
    }});
    // Under the screen and registered after it: would get the same touch and key.
    TouchListener scene_touch;
    scene_touch.on_began = [&](const Touch&) {
        journal.push_back("scene:began");
        return true;
    };
    scene().add_touch_listener(std::move(scene_touch));
    scene().add_key_listener({[&](int) { journal.push_back("scene:key"); }});
    // Registered before `tick`, so the request comes first among the timers and `tick` must be
    // left out of that frame.
    if (trigger == Trigger::timer) {
        old->schedule_timer(
            TimerKey::named("ask"), [&](float) { ask(); }, 0, false);
    }
    old->schedule(&Screen::tick);
    if (trigger == Trigger::action) {
        old->run_action(call(ask));
    }
    // Started after the asking action on the same node; `old:acted` is in none of the expected
    // journals because the request comes before it in each case.
    old->run_action(call([&] { journal.push_back("old:acted"); }));
    // Puts a key in front of the touch for this case, so that touch input is waiting behind the
    // request too.
    if (trigger == Trigger::key) {
        engine().queue_key_released(kKeyBack);
    }
    if (trigger != Trigger::action) {
        engine().queue_touch(TouchPhase::began, 0, {100, 100});
        engine().queue_touch(TouchPhase::ended, 0, {100, 100});
    }
    // A last key behind the other input. It reaches both listeners in the timer and action cases,
    // where the request comes after input, and neither in the touch and key cases.
    engine().queue_key_released(kKeyBack);
    journal.clear();

    step();
    EXPECT_EQ(journal, GetParam().asking_frame);
    EXPECT_TRUE(engine().scene_change_pending());

    journal.clear();
    step();
    EXPECT_EQ(journal, (Journal{"old:exit", "old:freed", "next:enter", "next:late"}));
    EXPECT_TRUE(engine().dispatcher().enabled());

    // The touch the old screen held is forgotten: a finger of another id is not a second one.
    journal.clear();
    // This end leaves no line in the journal, since the new screen never got the matching start.
    engine().queue_touch(TouchPhase::ended, 0, {100, 100});
    engine().queue_touch(TouchPhase::began, 1, {100, 100});
    engine().queue_key_released(kKeyBack);
    step();
    EXPECT_EQ(journal, (Journal{"next:began 1", "next:key"}));
}

// For a touch or key request the journal stops right at the request: the scene's own listener, the
// end of the touch and the last key are missing. For a timer the input has already been delivered
// and `tick` is missing. For an action input and `tick` have both run, and just the second action
// is missing.
INSTANTIATE_TEST_SUITE_P(
    Triggers, SceneRequest,
    testing::Values(RequestCase{"touch", Trigger::touch, {"old:began 0", "old:still running"}},
                    RequestCase{"key", Trigger::key, {"old:key", "old:still running"}},
                    RequestCase{"timer",
                                Trigger::timer,
                                {"old:began 0", "scene:began", "old:ended", "old:key", "scene:key",
                                 "old:still running"}},
                    RequestCase{"action",
                                Trigger::action,
                                {"old:key", "scene:key", "old:tick", "old:still running"}}),
    [](const auto& info) { return std::string(info.param.what); });

// The loser is freed inside the call, before a frame passes, and costs one warning. The thirty
// steps then show that the winner enters once and the dropped scene does not turn up later.
TEST_F(EngineTest, FirstReplacementOfAFrameWinsAndTheLaterOneIsDropped) {
    show("old");
    EXPECT_FALSE(engine().scene_change_pending());
    journal.clear();
    engine().replace_scene(make_scene(journal, "first"));
    EXPECT_TRUE(engine().scene_change_pending());
    engine().replace_scene(make_scene(journal, "second"));
    EXPECT_EQ(journal, Journal{"second:freed"});
    EXPECT_EQ(log().warnings().size(), 1u);
    step(30);
    EXPECT_EQ(journal,
              (Journal{"second:freed", "old:exit", "old:freed", "first:enter", "first:late"}));
    EXPECT_EQ(running_name(), "first");
    EXPECT_FALSE(engine().scene_change_pending());
}

// The fixture has already started its own scene, so this call to `run_with_scene` is a later one
// and behaves like a replacement: the old screen stays on the stage until the step.
TEST_F(EngineTest, FirstSceneRunsAtOnceAndLaterOnesWaitForTheFrame) {
    Screen* old = show("old");
    engine().run_with_scene(make_scene(journal, "again"));
    EXPECT_EQ(running_name(), "old");
    EXPECT_TRUE(old->running());
    step();
    EXPECT_EQ(running_name(), "again");
}

// While stopped, a step changes nothing: the frame counter stands still, timers rest and the
// requested scene keeps waiting. The first step after the restart counts as one frame, not eleven,
// and since time is frames divided by 60 the pause does not show in it either.
TEST_F(EngineTest, StoppedAnimationRunsNothing) {
    Screen* screen = show("screen");
    screen->schedule(&Screen::tick);
    engine().replace_scene(make_scene(journal, "next"));
    journal.clear();
    const auto frame = engine().frame();
    engine().stop_animation();
    step(10);
    EXPECT_EQ(engine().frame(), frame);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(running_name(), "screen");

    engine().start_animation();
    step();
    EXPECT_EQ(engine().frame(), frame + 1);
    EXPECT_EQ(running_name(), "next");
    EXPECT_DOUBLE_EQ(engine().time(), static_cast<double>(frame + 1) / 60);
}

class EngineInput : public EngineTest {
  protected:
    // Runs after the fixture's constructor, so the scene to listen on already exists.
    void SetUp() override {
        TouchListener listener;
        listener.on_began = [this](const Touch& t) {
            touches.push_back(t);
            // Turns input off from inside the callback, so a test can see what becomes of events
            // queued behind it.
            if (lock_on_touch) {
                engine().dispatcher().set_enabled(false);
            }
            return true;
        };
        listener.on_moved = [this](const Touch& t) { touches.push_back(t); };
        listener.on_ended = [this](const Touch& t) { touches.push_back(t); };
        scene().add_touch_listener(std::move(listener));
        KeyListener keys;
        // `this->` is needed because the local listener is also called `keys` and hides the
        // member.
        keys.on_released = [this](int code) { this->keys.push_back(code); };
        scene().add_key_listener(std::move(keys));
    }

    std::vector<Touch> touches;
    std::vector<int> keys;
    bool lock_on_touch = false;
};

// World y runs upwards in a space 1024 high, so view y 24 becomes 1024 - 24 = 1000, then 14 gives
// 1010 and 4 gives 1020. The previous location is that of the event before, even across a frame,
// while the start location stays where the finger went down.
TEST_F(EngineInput, TouchesCarryWorldStartAndPreviousLocations) {
    engine().queue_touch(TouchPhase::began, 0, {10, 24});
    engine().queue_touch(TouchPhase::moved, 0, {20, 14});
    step();
    engine().queue_touch(TouchPhase::ended, 0, {30, 4});
    step();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].location, Vec2(10, 1000));
    EXPECT_EQ(touches[0].view_location, Vec2(10, 24));
    EXPECT_EQ(touches[1].location, Vec2(20, 1010));
    EXPECT_EQ(touches[1].previous_location, Vec2(10, 1000));
    EXPECT_EQ(touches[2].location, Vec2(30, 1020));
    EXPECT_EQ(touches[2].previous_location, Vec2(20, 1010));
    EXPECT_EQ(touches[2].start_location, Vec2(10, 1000));
}

// Events are judged when the step handles them: those handled while input is off are gone and do
// not appear once it is back on. In the second half the lock falls during the first touch, so its
// end and the key behind it are lost although they were queued while input was on.
TEST_F(EngineInput, EventsWhileTheDispatcherIsOffAreDroppedNotKept) {
    engine().queue_touch(TouchPhase::began, 0, {10, 10});
    engine().queue_key_released(kKeyBack);
    engine().dispatcher().set_enabled(false);
    step();
    engine().dispatcher().set_enabled(true);
    step();
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(keys.empty());

    lock_on_touch = true;
    engine().queue_touch(TouchPhase::began, 0, {10, 10});
    engine().queue_touch(TouchPhase::ended, 0, {10, 10});
    engine().queue_key_released(kKeyBack);
    step();
    EXPECT_EQ(touches.size(), 1u);
    EXPECT_TRUE(keys.empty());
}

// `finger_down` follows the queued events themselves, not what listeners receive. It stays true
// through the lock and after input is back on, and the end clears it although no listener is told:
// `touches` still holds the first event alone.
TEST_F(EngineInput, AFingerForgottenByALockIsDownUntilItsEndComesIn) {
    lock_on_touch = true;
    engine().queue_touch(TouchPhase::began, 0, {10, 10});
    step();
    EXPECT_TRUE(engine().finger_down());
    engine().queue_touch(TouchPhase::moved, 0, {12, 10});
    step();
    engine().dispatcher().set_enabled(true);
    EXPECT_TRUE(engine().finger_down());
    engine().queue_touch(TouchPhase::ended, 0, {12, 10});
    step();
    EXPECT_FALSE(engine().finger_down());
    EXPECT_EQ(touches.size(), 1u);
}

// `view` and `world` are the same point in both systems, so one row checks both directions.
struct ViewCase {
    Size frame;
    Vec2 view;
    Vec2 world;
};

TEST_F(EngineTest, ViewStretchesEachAxisOntoTheDesign) {
    // Each axis has its own scale and y is flipped. For a 384x512 frame, x 192 * 768 / 384 is 384,
    // and y is 1024 - 128 * 1024 / 512 = 768. A 1080x1920 frame has other proportions than the
    // design, yet its middle (540, 960) still lands on (384, 512).
    const ViewCase cases[] = {
        {{768, 1024}, {0, 0}, {0, 1024}},       {{768, 1024}, {100, 1024}, {100, 0}},
        {{384, 512}, {192, 128}, {384, 768}},   {{1080, 1920}, {540, 960}, {384, 512}},
        {{1080, 1920}, {1080, 0}, {768, 1024}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        engine().set_frame_size(c.frame);
        EXPECT_EQ(engine().view_to_world(c.view), c.world);
        EXPECT_EQ(engine().world_to_view(c.world), c.view);
        EXPECT_EQ(engine().win_size(), Size(768, 1024));
    }
    // A frame without width would give a scale of zero, so it is refused with a warning and the
    // size from the last row stays.
    engine().set_frame_size({0, 100});
    EXPECT_EQ(engine().view()->frame_size, Size(1080, 1920));
    EXPECT_EQ(log().warnings().size(), 1u);
}

TEST_F(EngineTest, LogLinesKeepTheirWholeTextAndWarningsOnceGoOnce) {
    // Long enough to overrun a small fixed buffer, so a cut line would show in the comparison.
    const std::string long_text(5000, 'x');
    // Qualified because the fixture's own `log()` would hide the free function here.
    engine::log("%s|%d", long_text.c_str(), 42);
    warn_once("key", "first %s", "time");
    // Same key as the line before but another text: the key alone decides, so this one is dropped
    // and three lines remain.
    warn_once("key", "second %s", "time");
    warn_once("other", "other key");
    ASSERT_EQ(log().lines().size(), 3u);
    EXPECT_EQ(log().lines()[0].text, long_text + "|42");
    EXPECT_EQ(log().lines()[0].tag, kGameLogTag);
    EXPECT_EQ(log().lines()[0].level, LogLevel::debug);
    EXPECT_EQ(log().warnings(), (std::vector<std::string>{"first time", "other key"}));
    EXPECT_EQ(log().lines()[1].tag, "engine");
}

// Built without the fixture, which would create a view itself. Until a view exists, conversions
// use the default frame size: x 1536 is the right edge and gives 768, and y 0 is the top and gives
// 1024. The view made later takes over that same size.
TEST(EngineWithoutView, WindowIsTheDesignAndTheViewComesWithTheBackendSize) {
    headless::LogCapture log;
    EngineConfig config;
    config.services.log = &log;
    config.default_frame_size = {1536, 2048};
    Engine engine(std::move(config));
    EXPECT_FALSE(engine.has_view());
    EXPECT_EQ(engine.win_size(), Size(768, 1024));
    EXPECT_EQ(engine.view_to_world({1536, 0}), Vec2(768, 1024));
    engine.create_view("window");
    ASSERT_TRUE(engine.has_view());
    EXPECT_EQ(engine.view()->frame_size, Size(1536, 2048));
    EXPECT_EQ(engine.view()->design_size, Size(768, 1024));
    EXPECT_EQ(&Engine::get(), &engine);
}

// Needs a moment with no engine alive, which the first check makes sure of. The death itself
// happens in a child process, and its error output must contain the word `engine`.
TEST(EngineDeathTest, ReachingAMissingEngineStops) {
    ASSERT_EQ(Engine::current(), nullptr);
    EXPECT_DEATH(static_cast<void>(Engine::get()), "engine");
}

}  // namespace
}  // namespace engine

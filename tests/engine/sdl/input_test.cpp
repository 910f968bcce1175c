// SDL events turned into engine touches, keys, lifecycle calls and frame sizes.
#include "engine/sdl/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdl_fixture.h"

namespace quillora_test {
namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::sdl::EventResult;

// Builds SDL events by hand, passes them to the input mapper and checks what reaches a listening
// node in the scene. Touches and keys are delivered by an engine step, so most tests step after
// each event, and the listeners append what they receive to shared lists. Lifecycle callbacks run
// inside the mapper's own call and are counted. The tests of a window going away leave out the
// step on purpose, to prove that a held touch ends without one.
constexpr engine::Size kWindow{768, 1024};

// The default device 0 stands for a real mouse; tests pass SDL_TOUCH_MOUSEID to imitate the mouse
// events SDL derives from touches.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixels, so
// the mapper needs the window size to place them.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// For a size change data1 and data2 carry the new width and height; the other window events used
// here leave them at 0.
SDL_Event window_event(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

class InputTest : public SdlEngineTest {
  protected:
    struct Seen {
        TouchPhase phase;
        int id;
        Vec2 view;
    };

    InputTest()
        : mapper_(*engine_, {[this] {
                                 ++backgrounds_;
                                 // Records how many phases had arrived when the callback ran,
                                 // which is the only way to tell afterwards whether the touch
                                 // ended before or after it.
                                 seen_at_background_ = seen_.size();
                             },
                             [this] { ++foregrounds_; }}) {
        auto* node = scene_->add_child(engine::Node::create());
        engine::TouchListener touch;
        touch.on_began = [this](const engine::Touch& t) {
            seen_.push_back({TouchPhase::began, t.id, t.view_location});
            return true;
        };
        touch.on_moved = [this](const engine::Touch& t) {
            seen_.push_back({TouchPhase::moved, t.id, t.view_location});
        };
        touch.on_ended = [this](const engine::Touch& t) {
            seen_.push_back({TouchPhase::ended, t.id, t.view_location});
        };
        node->add_touch_listener(std::move(touch));
        node->add_key_listener({[this](int code) { keys_.push_back(code); }});
    }

    // Stepping after every event delivers its touch or key before the next one is handled, so the
    // phases arrive one by one and in order.
    void send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            mapper_.handle(e, kWindow);
            engine_->step();
        }
    }

    void expect_seen(const std::vector<Seen>& expected) {
        // A wrong count stops here, before the loop could index past the end of seen_. It leaves
        // only this helper, and the calling test goes on.
        ASSERT_EQ(seen_.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen_[i].phase, expected[i].phase);
            EXPECT_EQ(seen_[i].id, expected[i].id);
            EXPECT_EQ(seen_[i].view, expected[i].view);
        }
    }

    // Declared first and so constructed before the lists and counters its callbacks write to. The
    // callbacks may therefore run only once the fixture is complete.
    engine::sdl::InputMapper mapper_;
    std::vector<Seen> seen_;
    std::vector<int> keys_;
    int backgrounds_ = 0;
    int foregrounds_ = 0;
    std::size_t seen_at_background_ = 0;  // touch phases the game had when it went away
};

// Five events give three phases: motion before the press and after the release has no touch to
// belong to. The mouse's touch has id 0.
TEST_F(InputTest, LeftMouseDragIsOneTouch) {
    send({mouse_motion(1, 1), mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20), mouse_motion(30, 40),
          mouse_button(SDL_MOUSEBUTTONUP, 50, 60), mouse_motion(70, 80)});
    expect_seen({{TouchPhase::began, 0, {10, 20}},
                 {TouchPhase::moved, 0, {30, 40}},
                 {TouchPhase::ended, 0, {50, 60}}});
}

// Without the check of the device, a finger would arrive twice on a touch screen, once as itself
// and once as a mouse.
TEST_F(InputTest, OtherButtonsAndMouseEventsMadeFromFingersAreIgnored) {
    send({mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
          mouse_button(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_RIGHT),
          mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouse_motion(30, 40, SDL_TOUCH_MOUSEID),
          mouse_button(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(seen_.empty());
    EXPECT_FALSE(mapper_.touch_held());
}

// Finger 7 holds the touch, so finger 8 and the mouse press are dropped until it lifts. Its touch
// has id 1, not SDL's 7. The position (0.5, 0.25) in a 768 × 1024 window becomes (384, 256), and
// (1, 1) becomes the far corner.
TEST_F(InputTest, FingersAreScaledToTheWindowAndTakenOneAtATime) {
    send({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
          finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
          mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5), finger(SDL_FINGERUP, 8, 0.2f, 0.2f),
          finger(SDL_FINGERUP, 7, 1.0f, 1.0f)});
    expect_seen({{TouchPhase::began, 1, {384, 256}},
                 {TouchPhase::moved, 1, {192, 512}},
                 {TouchPhase::ended, 1, {768, 1024}}});
}

// Losing focus brings no position, so the touch ends at the last one seen, (30, 40). The release
// at (50, 60) then finds no held touch and adds nothing.
TEST_F(InputTest, LosingFocusEndsAHeldTouchWhereItWas) {
    send({mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20), mouse_motion(30, 40),
          window_event(SDL_WINDOWEVENT_FOCUS_LOST), mouse_button(SDL_MOUSEBUTTONUP, 50, 60)});
    expect_seen({{TouchPhase::began, 0, {10, 20}},
                 {TouchPhase::moved, 0, {30, 40}},
                 {TouchPhase::ended, 0, {30, 40}}});
}

struct AwayCase {
    const char* name;
    std::vector<SDL_Event> events;  // in one poll, with no frame after them
    bool background;
};

class WindowAway : public InputTest, public testing::WithParamInterface<AwayCase> {};

// No frame runs while the window is away, so a touch's end left in the queue would reach the
// game only on the way back, and the loop the touch started (the spa's cream) plays on.
TEST_P(WindowAway, EndsAHeldTouchAtOnceBeforeTheGameGoesAway) {
    send({mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20), mouse_motion(30, 40)});
    // Handled without a step, unlike send(): the end has to reach the listener from within
    // handle() itself.
    for (const SDL_Event& e : GetParam().events) {
        mapper_.handle(e, kWindow);
    }
    expect_seen({{TouchPhase::began, 0, {10, 20}},
                 {TouchPhase::moved, 0, {30, 40}},
                 {TouchPhase::ended, 0, {30, 40}}});
    // The mapper and the engine each track the finger, and both have to let go; a stale one would
    // still report a press after the return.
    EXPECT_FALSE(mapper_.touch_held());
    EXPECT_FALSE(engine_->finger_down());
    EXPECT_EQ(backgrounds_, GetParam().background ? 1 : 0);
    if (GetParam().background) {
        // Began, moved and ended make three, so the game had the end before the background
        // callback ran.
        EXPECT_EQ(seen_at_background_, 3u) << "the end came after the game went away";
    }
    // Back again: the touch is not ended a second time, and the button's late release is not
    // a touch of its own.
    send({window_event(SDL_WINDOWEVENT_RESTORED), window_event(SDL_WINDOWEVENT_FOCUS_GAINED),
          mouse_button(SDL_MOUSEBUTTONUP, 50, 60)});
    EXPECT_EQ(seen_.size(), 3u);
}

SDL_Event app_event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// In the first case the focus loss already ends the touch, so minimising must not end it again but
// must still report the background. Focus loss alone ends the touch and leaves the game in the
// foreground.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowAway,
    testing::Values(AwayCase{"FocusLostThenMinimised",
                             {window_event(SDL_WINDOWEVENT_FOCUS_LOST),
                              window_event(SDL_WINDOWEVENT_MINIMIZED)},
                             true},
                    AwayCase{"Minimised", {window_event(SDL_WINDOWEVENT_MINIMIZED)}, true},
                    AwayCase{"AppInTheBackground", {app_event(SDL_APP_DIDENTERBACKGROUND)}, true},
                    AwayCase{"FocusLost", {window_event(SDL_WINDOWEVENT_FOCUS_LOST)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Back is reported on release only, so pressing Escape down is ignored and one full keystroke
// counts once. Escape, Backspace and the Android back key give the same engine code.
TEST_F(InputTest, BackKeysAreReleasedAsTheEngineBackKey) {
    struct Case {
        Uint32 type;
        SDL_Keycode sym;
        bool back;
    };
    for (Case c : {Case{SDL_KEYUP, SDLK_ESCAPE, true}, Case{SDL_KEYUP, SDLK_BACKSPACE, true},
                   Case{SDL_KEYUP, SDLK_AC_BACK, true}, Case{SDL_KEYUP, SDLK_a, false},
                   Case{SDL_KEYUP, SDLK_RETURN, false}, Case{SDL_KEYDOWN, SDLK_ESCAPE, false}}) {
        SCOPED_TRACE(c.sym);
        // The list is shared by all cases in the loop; without clearing it, an earlier key would
        // count against the next case.
        keys_.clear();
        const EventResult result = mapper_.handle(key(c.type, c.sym), kWindow);
        engine_->step();
        EXPECT_EQ(result, c.back ? EventResult::handled : EventResult::ignored);
        EXPECT_EQ(keys_, c.back ? std::vector<int>{engine::kKeyBack} : std::vector<int>{});
    }
}

// A repeated event in the same state calls nothing, so two minimise events give one call. The
// app's own background and foreground events go through the same state and bring each count to 2.
TEST_F(InputTest, MinimisingAndRestoringCallTheLifecycleOncePerChange) {
    send({window_event(SDL_WINDOWEVENT_MINIMIZED), window_event(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(backgrounds_, 1);
    EXPECT_TRUE(mapper_.in_background());
    send({window_event(SDL_WINDOWEVENT_RESTORED), window_event(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(foregrounds_, 1);
    SDL_Event app{};
    app.type = SDL_APP_DIDENTERBACKGROUND;
    mapper_.handle(app, kWindow);
    app.type = SDL_APP_WILLENTERFOREGROUND;
    mapper_.handle(app, kWindow);
    EXPECT_EQ(backgrounds_, 2);
    EXPECT_EQ(foregrounds_, 2);
}

TEST_F(InputTest, ResizingSetsTheFrameSizeAndQuitIsReported) {
    EXPECT_EQ(mapper_.handle(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 500), kWindow),
              EventResult::handled);
    // The view is dereferenced on the next line, so a missing one has to stop the test here.
    ASSERT_TRUE(engine_->view());
    EXPECT_EQ(engine_->view()->frame_size, (engine::Size{400, 500}));
    // Only the frame follows the window. The size the scene is laid out in stays 768 × 1024 when
    // the window becomes 400 × 500.
    EXPECT_EQ(engine_->win_size(), (engine::Size{768, 1024}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting is only a return value here; acting on it is left to the caller.
    EXPECT_EQ(mapper_.handle(quit, kWindow), EventResult::quit);
}

}  // namespace
}  // namespace quillora_test

/*
 * Runs actions on nodes in a real scene, stepping the engine by frames of 1/60 s, and checks where
 * the nodes end up and when the actions finish. The tests cover single actions, sequences and
 * repeats, several moves at once, and actions that stop themselves or lose their node. End values
 * are mostly compared exactly, because an action must land on its target rather than near it;
 * values midway get a small tolerance.
 */
#include "engine/action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

namespace engine {
namespace {

class ActionTest : public EngineFixture {
  protected:
    Node& node() { return *node_; }
    // Steps until the node has no action left; the number of frames it took.
    int frames_until_idle(int limit = 1000) {
        for (int frames = 1; frames <= limit; ++frames) {
            step();
            if (node().running_action_count() == 0) {
                return frames;
            }
        }
        return -1;
    }

  private:
    // Set up after the base fixture, whose scene it needs. The scene owns the node.
    Node* node_ = scene().add_child(Node::create());
};

struct EndCase {
    const char* what;
    // Makes a new action for each run, as run_action takes it over.
    std::function<IntervalPtr()> make;
    std::function<void(Node&)> expect_end;
};

// A one-second action started between frames ends on the 60th frame with exactly its end value.
TEST_F(ActionTest, IntervalActionsEndOnTheirFrameWithExactValues) {
    // The expected values follow from the pose set in the loop below. From 160 degrees the short
    // way to -170 is 30 forward, through 180, yet the node must end on -170 and not on the equal
    // angle 190. rotate_by simply adds, 160 + 90 = 250, without wrapping.
    const EndCase cases[] = {
        {"scale_to", [] { return scale_to(1.0, 1.0f); },
         [](Node& n) {
             EXPECT_EQ(n.scale_x(), 1.0f);
             EXPECT_EQ(n.scale_y(), 1.0f);
         }},
        {"scale_to x y", [] { return scale_to(1.0, 0.7f, 1.3f); },
         [](Node& n) {
             EXPECT_EQ(n.scale_x(), 0.7f);
             EXPECT_EQ(n.scale_y(), 1.3f);
         }},
        {"eased scale_to", [] { return ease_back_out(scale_to(1.0, 1.0f)); },
         [](Node& n) { EXPECT_EQ(n.scale_x(), 1.0f); }},
        {"rotate_to the short way", [] { return rotate_to(1.0, -170.0f); },
         [](Node& n) { EXPECT_EQ(n.rotation(), -170.0f); }},
        {"rotate_by", [] { return rotate_by(1.0, 90.0f); },
         [](Node& n) { EXPECT_EQ(n.rotation(), 250.0f); }},
        {"fade_out", [] { return fade_out(1.0); }, [](Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        {"move_to",
         [] {
             return move_to(1.0, {123.4f, -56.7f});
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(123.4f, -56.7f)); }},
        {"jump_by",
         [] {
             return jump_by(1.0, {30, -10}, 80, 3);
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(10.1f + 30.0f, 20.2f - 10.0f)); }},
        {"in-out eased move_by",
         [] {
             return ease_back_in_out(move_by(1.0, {-10.1f, 0}));
         },
         [](Node& n) { EXPECT_EQ(n.position(), Vec2(0, 20.2f)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The node is shared by all cases, so each starts by putting back the full pose.
        node().set_position(10.1f, 20.2f);
        node().set_scale(0.3f);
        node().set_rotation(160);
        node().set_opacity(200);
        node().run_action(c.make());
        step(59);
        // Still running after 59 frames, so an action that ends a frame early fails too.
        EXPECT_EQ(node().running_action_count(), 1u);
        step();
        EXPECT_EQ(node().running_action_count(), 0u);
        c.expect_end(node());
    }
}

class Starter : public Node {
  public:
    // The unused float gives it the signature schedule_once calls.
    void go(float) { run_action(scale_to(1.0, 2.0f)); }
};

struct StartCase {
    const char* what;
    bool from_touch;
    int frames_to_end;  // counted from the frame that starts the action
};

// Input counts as arriving between frames, so a touch's action steps in the frame that delivers
// it; a timer's action, like a timer scheduled in the timer pass, waits for the next frame.
TEST_F(ActionTest, ActionStartedInsideAFrameEndsOneDurationLater) {
    // The timer's action is started during frame 1 and first steps in frame 2, so its 60 steps end
    // in frame 61. The touch's action already steps in frame 1 and ends in frame 60.
    const StartCase cases[] = {{"timer", false, 60}, {"touch", true, 59}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* starter = scene().add_child(std::make_unique<Starter>());
        if (c.from_touch) {
            TouchListener listener;
            listener.on_began = [starter](const Touch&) {
                starter->go(0);
                return true;
            };
            starter->add_touch_listener(std::move(listener));
            engine().queue_touch(TouchPhase::began, 0, {1, 1});
        } else {
            starter->schedule_once(&Starter::go, 0);
        }
        step(c.frames_to_end);
        EXPECT_LT(starter->scale_x(), 2.0f);
        step();
        EXPECT_EQ(starter->scale_x(), 2.0f);
        // Takes the listener and any timer away with the node, so the next case starts clean.
        starter->remove_from_parent();
    }
}

TEST_F(ActionTest, ZeroDurationEndsOnTheFirstStep) {
    // With no duration there is no fraction of progress to compute, so the first step must go
    // straight to the end value.
    node().run_action(scale_to(0, 0.5f, 0.9f));
    step();
    EXPECT_EQ(node().scale_y(), 0.9f);
    EXPECT_EQ(node().running_action_count(), 0u);
}

TEST_F(ActionTest, SequenceCarriesLeftOverTimeAndRunsInstantsWhenReached) {
    std::vector<Vec2> seen;
    node().run_action(sequence(delay(0.025), move_by(1.0, {60, 0}), hide(), place({5, 5}),
                               call([&] { seen.push_back(node().position()); })));
    // One frame is 0.0167 s, still inside the delay of 0.025 s, so nothing has moved.
    step();
    EXPECT_EQ(node().position(), Vec2(0, 0));
    step();
    // 1/30 s in: the delay took 0.025 s and the move the rest.
    EXPECT_NEAR(node().position().x, 0.5, 1e-4);
    // The sequence lasts 1.025 s, or 61.5 frames, so it ends in the 62nd. The hide, place and call
    // take no time and all run in that same frame, in order: the call already sees the placed
    // position.
    step(60);
    EXPECT_EQ(seen, std::vector<Vec2>{Vec2(5, 5)});
    EXPECT_FALSE(node().visible());
    EXPECT_EQ(node().running_action_count(), 0u);
}

// Each move adds its own share to the position instead of setting it, so they can overlap. After
// 30 frames the x moves have given 50 and 5, and in y the shorter move is complete with 50 and the
// jump adds 5.
TEST_F(ActionTest, MovesRunningTogetherAddUp) {
    node().set_position(1.5f, 2.5f);
    node().run_action(move_by(1.0, {100, 0}));
    node().run_action(move_by(0.5, {0, 50}));
    node().run_action(jump_by(1.0, {10, 10}, 40, 2));
    step(30);
    EXPECT_NEAR(node().position().x, 1.5 + 50 + 5, 1e-4);
    EXPECT_NEAR(node().position().y, 2.5 + 50 + 5, 1e-4);  // between hops: no height
    step(30);
    EXPECT_EQ(node().position(), Vec2(111.5f, 62.5f));
}

TEST_F(ActionTest, JumpRisesToItsHeightBetweenLandings) {
    node().run_action(jump_by(1.0, {0, 0}, 40, 2));
    // Two jumps in one second take 0.5 s each, so 15 frames reach the top of the first and 30 its
    // landing.
    step(15);
    EXPECT_NEAR(node().position().y, 40, 1e-4);
    step(15);
    EXPECT_NEAR(node().position().y, 0, 1e-4);
}

// Buttons folding out and back with eased, overlapping moves of opposite vectors land exactly
// where they started.
TEST_F(ActionTest, FoldOutClosedMidwayReturnsExactlyToTheStart) {
    // Most of these numbers have no exact float form, so adding up rounded steps could leave a
    // button slightly off its start.
    const Vec2 starts[] = {{0, 0}, {612.3f, 87.1f}, {33.3f, 1000.7f}};
    const Vec2 vectors[] = {{0, 300}, {0, 263.4f}, {-17.9f, 395.1f}};
    std::vector<Node*> buttons;
    for (std::size_t i = 0; i < 3; ++i) {
        Node* button = scene().add_child(Node::create());
        button->set_position(starts[i]);
        button->run_action(ease_back_out(move_by(0.4, vectors[i])));
        buttons.push_back(button);
    }
    // 13 frames are about 0.22 s of the 0.4 s move, so the way back overlaps the way out.
    step(13);
    for (std::size_t i = 0; i < 3; ++i) {
        buttons[i]->run_action(ease_back_out(move_by(0.4, -vectors[i])));
    }
    step(60);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->position(), starts[i]) << i;
    }
}

TEST_F(ActionTest, PlacingDuringAMoveKeepsTheRestOfTheMove) {
    node().run_action(move_by(1.0, {100, 0}));
    step(30);
    // Half the move is done and 50 remain. Those are added to the new place, giving (50, 300), not
    // a return to the old path.
    node().set_position(0, 300);
    step(30);
    EXPECT_EQ(node().position(), Vec2(50, 300));
}

// The vector is fixed at the start as (200, 0) - (100, 100) = (100, -100). The other move adds (0,
// 40) on top, so the node ends at (200, 40) rather than being pulled back to the target.
TEST_F(ActionTest, MoveToFixesItsVectorWhenItStarts) {
    node().set_position(100, 100);
    node().run_action(move_to(1.0, {200, 0}));
    node().run_action(move_by(1.0, {0, 40}));
    step(60);
    EXPECT_EQ(node().position(), Vec2(200, 40));
}

struct EaseCase {
    double t;
    double back_out;
    double back_in_out;
};

TEST(Ease, BackCurvesOvershootAndEndExactly) {
    // Back-out passes 1 before settling. Back-in-out dips below 0 and later rises above 1 by the
    // same amount, 0.0996818, being symmetric about the middle.
    const EaseCase cases[] = {
        {0, 0, 0},
        {0.25, 0.8174097, -0.0996818},
        {0.5, 1.0876975, 0.5},
        {0.75, 1.0641366, 1.0996818},
        {1, 1, 1},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(ease_back_out_value(c.t), c.back_out, 1e-6);
        EXPECT_NEAR(ease_back_in_out_value(c.t), c.back_in_out, 1e-6);
    }
    // The ends are checked again without tolerance, since an error there would leave an eased node
    // off its target.
    EXPECT_EQ(ease_back_out_value(0), 0.0);
    EXPECT_EQ(ease_back_out_value(1), 1.0);
    EXPECT_EQ(ease_back_in_out_value(0), 0.0);
    EXPECT_EQ(ease_back_in_out_value(1), 1.0);
}

TEST_F(ActionTest, RepeatForeverCarriesTimeAcrossCycles) {
    // A cycle lasts one and a half frames, so every other cycle ends in the middle of one.
    // Dropping the rest of that frame would stretch each cycle to two frames and give 15 moves
    // instead of 20.
    node().run_action(repeat_forever(move_by(0.025, {1, 0})));
    step(30);
    // 0.5 s of 0.025 s cycles: 20 whole moves, none lost at the seams.
    EXPECT_NEAR(node().position().x, 20, 1e-4);
    EXPECT_EQ(node().running_action_count(), 1u);
}

TEST_F(ActionTest, RepeatedPulseReturnsToItsExactScale) {
    // Each scale_to must take its starting scale anew in every cycle, and land exactly, or errors
    // would build up over the repeats.
    node().run_action(repeat_forever(sequence(scale_to(0.5, 1.2f), scale_to(0.5, 1.0f))));
    for (int cycle = 0; cycle < 3; ++cycle) {
        step(30);
        EXPECT_EQ(node().scale_x(), 1.2f);
        step(30);
        EXPECT_EQ(node().scale_x(), 1.0f);
    }
}

TEST_F(ActionTest, RepeatedInstantRunsOncePerFrame) {
    int calls = 0;
    // A call uses up no time, so a repeat that went on until the frame's time was spent would
    // never finish; it runs once and waits for the next frame.
    node().run_action(repeat_forever(call([&] { ++calls; })));
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, ActionsMayStopThemselvesRemoveTheirNodeOrStartOthers) {
    Node* other = scene().add_child(Node::create());
    // The delay is exactly one frame, so the call runs in the first step, while the engine is
    // still going through its actions. It removes the very action it is part of, then starts one
    // on another node and takes that node out of the scene. other is not used after that.
    node().run_action(sequence(delay(1.0 / 60), call([&] {
                                   node().stop_all_actions();
                                   other->run_action(move_by(1.0 / 60, {7, 0}));
                                   other->remove_from_parent();
                               })));
    node().run_action(repeat_forever(rotate_by(1.0, 360)));
    step();
    EXPECT_EQ(node().running_action_count(), 0u);
    // Counts the actions of the whole engine, so the one started on other must be gone too.
    EXPECT_EQ(engine().actions().count(), 0u);
    step(5);
    EXPECT_EQ(node().rotation(), 0.0f);  // stopped before its turn in the first frame
}

TEST_F(ActionTest, ActionsWaitOffStageAndEndWhenTheNodeLeaves) {
    auto waiting = Node::create();
    // The node is not in a scene yet, so its action waits and the 60 frames that follow do not
    // count towards its 0.5 s.
    waiting->run_action(move_by(0.5, {30, 0}));
    step(60);
    EXPECT_EQ(waiting->position(), Vec2(0, 0));
    Node* entered = scene().add_child(std::move(waiting));
    // 15 frames are half of the 0.5 s, so half of the 30 is covered.
    step(15);
    EXPECT_NEAR(entered->position().x, 15, 1e-4);
    entered->remove_from_parent();
    EXPECT_EQ(engine().actions().count(), 0u);
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndKeepsTheLast) {
    Sprite* sprite = scene().add_child(Sprite::create("still.png"));
    // Each image lasts 0.1 s, or six frames. The sixth step reaches 0.1 s and already shows b.png,
    // so a.png is seen for five; c.png appears in the twelfth and stays after the action ends.
    sprite->run_action(animate({"a.png", "b.png", "c.png"}, 0.1));
    std::string shown;
    for (int frame = 1; frame <= 24; ++frame) {
        step();
        shown += sprite->image()->name.substr(0, 1);
    }
    EXPECT_EQ(shown,
              "aaaaa"
              "bbbbbb"
              "ccccccccccccc");
}

}  // namespace
}  // namespace engine

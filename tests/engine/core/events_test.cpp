/*
 * Sends touches and key releases to the engine's dispatcher and compares what the listeners
 * recorded with the expected order. Most tests call the dispatcher directly, so a touch has been
 * fully handled when the call returns; one test goes through the engine's input queue and step()
 * instead. The dispatcher remembers the held touch id and its claimers between calls, so the order
 * of calls inside a test is part of what it checks. Several listeners change the scene or the
 * dispatcher from inside their own callback, to pin down what the rest of that walk may still
 * reach.
 */
#include "engine/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace engine {
namespace {

// Listeners that write "<name>:<phase>" into one shared journal.
class Dispatch : public EngineFixture {
  protected:
    // The new node goes straight into the parent's keeping, so the returned pointer does not own
    // it. With equal z, the node added later lies on top and gets touches first.
    Node* add_node(Node& parent, int z = 0) { return parent.add_child(Node::create(), z); }

    // The callbacks outlive this call, so they hold copies of name and claim. They also hold this,
    // because they write into the fixture's journal.
    void listen(Node& node, const std::string& name, bool claim = true, bool swallow = false) {
        TouchListener listener;
        listener.swallow = swallow;
        listener.on_began = [this, name, claim](const Touch&) {
            journal.push_back(name + ":began");
            // This result decides whether the same listener gets the later moved and ended phases.
            return claim;
        };
        listener.on_moved = [this, name](const Touch&) { journal.push_back(name + ":moved"); };
        listener.on_ended = [this, name](const Touch&) { journal.push_back(name + ":ended"); };
        node.add_touch_listener(std::move(listener));
    }

    // Bypasses the engine's queue and its step(). The position stays at its default, because these
    // listeners do no hit testing of their own.
    void touch(TouchPhase phase, int id = 0) {
        Touch t;
        t.id = id;
        engine().dispatcher().dispatch_touch(scene(), phase, t);
    }
    void gesture(int id = 0) {
        touch(TouchPhase::began, id);
        touch(TouchPhase::moved, id);
        touch(TouchPhase::ended, id);
    }

    // Keeps growing over all touches of a test; a test that cares only about a later touch clears
    // it first.
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

// The flags go to nodes b (top) and a (middle). The lowest node, c, claims but does not swallow in
// each case.
struct StackCase {
    const char* what;
    bool top_swallows;
    bool middle_swallows;
    Journal expected;
};

class DispatchStack : public Dispatch, public testing::WithParamInterface<StackCase> {};

// Scene children: a (z 0) holding c (z -1, drawn before a), then b (z 1). Drawing order c, a, b,
// so a touch reaches b, a, c.
TEST_P(DispatchStack, TopMostFirstAndSwallowStopsTheWalk) {
    const StackCase& c = GetParam();
    Node* a = add_node(scene());
    Node* b = add_node(scene(), 1);
    Node* under_a = add_node(*a, -1);
    // When a swallows, c never sees began and so has no claim. That is why its moved and ended are
    // missing too in the "middle swallows" case, while b, reached earlier, keeps all three phases.
    listen(*a, "a", true, c.middle_swallows);
    listen(*b, "b", true, c.top_swallows);
    listen(*under_a, "c");
    gesture();
    EXPECT_EQ(journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchStack,
    testing::Values(StackCase{"none swallow",
                              false,
                              false,
                              {"b:began", "a:began", "c:began", "b:moved", "a:moved", "c:moved",
                               "b:ended", "a:ended", "c:ended"}},
                    StackCase{"top swallows", true, false, {"b:began", "b:moved", "b:ended"}},
                    StackCase{"middle swallows",
                              false,
                              true,
                              {"b:began", "a:began", "b:moved", "a:moved", "b:ended", "a:ended"}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so "none swallow" becomes
        // "none_swallow".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(Dispatch, OnlyClaimersGetMovesAndEnds) {
    Node* low = add_node(scene());
    Node* high = add_node(scene());
    listen(*low, "low");
    // Refusing the touch does not hide it from nodes below: high sees began once and drops out,
    // and low goes on to claim it.
    listen(*high, "high", /*claim=*/false);
    gesture();
    EXPECT_EQ(journal, (Journal{"high:began", "low:began", "low:moved", "low:ended"}));
}

// Both listeners sit on one node, so drawing order cannot rank them and the latest registration
// goes first.
TEST_F(Dispatch, ListenersOfOneNodeGoInReverseRegistrationOrder) {
    Node* node = add_node(scene());
    listen(*node, "first");
    listen(*node, "second");
    touch(TouchPhase::began);
    EXPECT_EQ(journal, (Journal{"second:began", "first:began"}));
}

// The dispatcher does not look at visibility. A listener that should ignore touches while hidden
// has to check that itself.
TEST_F(Dispatch, HiddenNodesStillGetTouches) {
    Node* node = add_node(scene());
    node->set_visible(false);
    listen(*node, "hidden");
    touch(TouchPhase::began);
    EXPECT_EQ(journal, (Journal{"hidden:began"}));
}

TEST_F(Dispatch, NodesOffTheStageGetNothing) {
    // This node has no parent, so it is not part of the scene that the dispatcher is given.
    auto loose = Node::create();
    listen(*loose, "loose");
    touch(TouchPhase::began);
    engine().dispatcher().dispatch_key_released(scene(), kKeyBack);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Dispatch, SecondFingerIsIgnoredWhileATouchIsHeld) {
    listen(*add_node(scene()), "n");
    // Id 1 is now held, so the three calls for id 2 below leave no entry. The end of id 1 releases
    // the hold.
    touch(TouchPhase::began, 1);
    touch(TouchPhase::began, 2);
    touch(TouchPhase::moved, 2);
    touch(TouchPhase::ended, 2);
    touch(TouchPhase::ended, 1);
    // The same id that was refused is now accepted in full, so the refusal depended on the held
    // touch and not on the id.
    gesture(2);
    EXPECT_EQ(journal, (Journal{"n:began", "n:ended", "n:began", "n:moved", "n:ended"}));
}

TEST_F(Dispatch, ABeganOfTheHeldIdStartsAFreshTouch) {
    Node* low = add_node(scene());
    Node* high = add_node(scene());
    listen(*low, "low");
    bool high_claims = true;
    TouchListener listener;
    // Reads the flag by reference at each began, so the same listener can claim the first touch
    // and refuse the second.
    listener.on_began = [&](const Touch&) { return high_claims; };
    listener.on_ended = [&](const Touch&) { journal.push_back("high:ended"); };
    high->add_touch_listener(std::move(listener));

    touch(TouchPhase::began);  // its end is lost
    high_claims = false;
    journal.clear();
    // Claims are gathered anew here. If high's claim from the first touch survived, "high:ended"
    // would show up in the journal.
    touch(TouchPhase::began);
    touch(TouchPhase::ended);
    EXPECT_EQ(journal, (Journal{"low:began", "low:ended"}));
}

TEST_F(Dispatch, DisabledDispatcherDropsQueuedInput) {
    Node* node = add_node(scene());
    listen(*node, "n");
    std::vector<int> keys;
    node->add_key_listener(KeyListener{[&](int code) { keys.push_back(code); }});
    std::vector<bool> changes;
    // The observer hears changes of state, not calls: the two set_enabled(false) calls below give
    // a single false.
    engine().dispatcher().set_enabled_observer([&](bool on) { changes.push_back(on); });

    engine().dispatcher().set_enabled(false);
    engine().dispatcher().set_enabled(false);
    engine().queue_touch(TouchPhase::began, 0, {10, 10});
    engine().queue_key_released(kKeyBack);
    // Runs a frame while the dispatcher is off. Input queued in that time is lost, not kept back
    // until it is enabled again.
    engine().step();
    engine().dispatcher().set_enabled(true);
    engine().queue_touch(TouchPhase::ended, 0, {10, 10});  // its began was dropped
    engine().step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // The same input as in the disabled frame now arrives, which shows that the listeners
    // themselves survived the switch.
    engine().queue_touch(TouchPhase::began, 0, {10, 10});
    engine().queue_key_released(kKeyBack);
    engine().step();
    EXPECT_EQ(journal, (Journal{"n:began"}));
    EXPECT_EQ(keys, (std::vector<int>{kKeyBack}));
}

TEST_F(Dispatch, DisablingForgetsTheTouchInProgress) {
    listen(*add_node(scene()), "n");
    touch(TouchPhase::began, 1);
    // Drops the hold on id 1. Otherwise the began of id 2 would be refused, since the end of id 1
    // is lost while the dispatcher is off.
    engine().dispatcher().set_enabled(false);
    touch(TouchPhase::ended, 1);
    engine().dispatcher().set_enabled(true);
    touch(TouchPhase::began, 2);
    // The held id is now 2, so this late end of id 1 matches nothing and no "n:ended" is written.
    touch(TouchPhase::ended, 1);
    EXPECT_EQ(journal, (Journal{"n:began", "n:began"}));
}

// The video button's lock: the claiming listener turns the dispatcher off inside its own began.
// The claim must not come back when the callback returns, or the lock's end (dropped while off)
// would leave the touch held and refuse every finger of another id.
TEST_F(Dispatch, LockStartedInsideATouchBeganForgetsThatTouch) {
    Node* low = add_node(scene());
    Node* high = add_node(scene());
    listen(*low, "low");
    bool lock = true;
    TouchListener listener;
    listener.on_began = [&](const Touch& t) {
        journal.push_back("high:began " + std::to_string(t.id));
        if (lock) {
            // Turning the dispatcher off here also cuts the current walk short: low gets no began
            // for touch 0, although high does not swallow.
            engine().dispatcher().set_enabled(false);
        }
        return true;
    };
    listener.on_ended = [&](const Touch& t) {
        journal.push_back("high:ended " + std::to_string(t.id));
    };
    high->add_touch_listener(std::move(listener));

    touch(TouchPhase::began, 0);
    touch(TouchPhase::ended, 0);  // dropped while off
    engine().dispatcher().set_enabled(true);
    lock = false;
    // A different id on purpose: it is accepted only if touch 0 is no longer held.
    touch(TouchPhase::began, 1);
    touch(TouchPhase::ended, 1);
    touch(TouchPhase::ended, 0);  // a stale end of the locked touch reaches nobody
    EXPECT_EQ(journal,
              (Journal{"high:began 0", "high:began 1", "low:began", "high:ended 1", "low:ended"}));
}

TEST_F(Dispatch, NodeRemovedInsideItsOwnCallbackIsSafe) {
    Node* low = add_node(scene());
    Node* high = add_node(scene());
    listen(*low, "low");
    TouchListener listener;
    listener.on_began = [&](const Touch&) {
        journal.push_back("high:began");
        // The node leaves the scene while its listener is still running. The true returned below
        // must not count as a claim, so "high:ended" never appears, while low still gets its turn.
        high->remove_from_parent();
        return true;
    };
    listener.on_ended = [&](const Touch&) { journal.push_back("high:ended"); };
    high->add_touch_listener(std::move(listener));

    gesture();
    engine().step();  // the removed node is freed at the end of the frame
    // By now high has been freed, so this gesture would expose any pointer to it left in the
    // dispatcher.
    gesture();
    EXPECT_EQ(journal, (Journal{"high:began", "low:began", "low:moved", "low:ended", "low:began",
                                "low:moved", "low:ended"}));
    // The one listener left is low's; removing high took its listener along.
    EXPECT_EQ(engine().dispatcher().listener_count(), 1u);
}

TEST_F(Dispatch, ListenerRemovedDuringTheWalkIsSkipped) {
    Node* low = add_node(scene());
    Node* high = add_node(scene());
    listen(*low, "low");
    TouchListener listener;
    listener.on_began = [&](const Touch&) {
        // low stays in the scene and loses only its listeners, before the walk has come down to
        // it.
        engine().dispatcher().remove_all(low);
        listen(*high, "added");  // joins from the next touch on
        return false;
    };
    high->add_touch_listener(std::move(listener));
    touch(TouchPhase::began);
    EXPECT_TRUE(journal.empty());
    // "added" was registered last on high, so it goes first. The older listener then runs again
    // and adds another "added", which has to wait for the next touch, so the journal holds one
    // entry.
    touch(TouchPhase::began);
    EXPECT_EQ(journal, (Journal{"added:began"}));
}

// Key listeners return nothing, so none of them can claim a key or keep it from the others.
TEST_F(Dispatch, KeyReleasesReachEveryKeyListenerInRegistrationOrder) {
    Node* a = add_node(scene());
    Node* b = add_node(scene(), 5);
    std::vector<std::string> got;
    b->add_key_listener(KeyListener{[&](int code) { got.push_back("b" + std::to_string(code)); }});
    a->add_key_listener(KeyListener{[&](int code) {
        got.push_back("a" + std::to_string(code));
        // b has already had the first key, so its removal shows only in the second release, which
        // gives "a3" alone. The second call here still finds b in memory because no step() runs in
        // between.
        b->remove_from_parent();
    }});
    engine().dispatcher().dispatch_key_released(scene(), kKeyBack);
    engine().dispatcher().dispatch_key_released(scene(), 3);
    EXPECT_EQ(got, (std::vector<std::string>{"b6", "a6", "a3"}));
}

TEST_F(Dispatch, LeavingTheStageEndsTheListeners) {
    Node* node = add_node(scene());
    listen(*node, "n");
    node->add_key_listener(KeyListener{[](int) {}});
    EXPECT_TRUE(engine().dispatcher().has_touch_listener(node));
    // No step() follows, so the checks below show that the listeners go at the moment of removal,
    // not when the node is freed.
    node->remove_from_parent();
    EXPECT_FALSE(engine().dispatcher().has_touch_listener(node));
    EXPECT_EQ(engine().dispatcher().listener_count(), 0u);
}

}  // namespace
}  // namespace engine

// Actions: small state machines that change a node over time.
//
// An action is started on its target when it is run (run_action), then stepped once a frame
// while the target is on the stage. step(dt) returns the part of dt that the action did not
// need, so a sequence carries left-over time into its next action. Every interval action sets
// exactly its end value on its last step. Moves add the change since their previous step to
// the node's position, so several moves on one node add up and a node placed directly while a
// move runs keeps the rest of the move. An action can be started again (repeat-forever does).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

class Action {
  public:
    virtual ~Action() = default;
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Captures the start values from `target` and resets progress.
    virtual void start(Node& target);
    // Advances by dt seconds; returns the unused time (>= 0). Once done() it is a no-op.
    virtual double step(double dt) = 0;
    [[nodiscard]] virtual bool done() const = 0;
    [[nodiscard]] virtual double duration() const = 0;

    [[nodiscard]] Node* target() const { return target_; }

  protected:
    Node* target_ = nullptr;
};

// An action with a duration; update(t) receives progress t in [0, 1] and t == 1 exactly on the
// last step.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(double duration);
    void start(Node& target) override;
    double step(double dt) override;
    [[nodiscard]] bool done() const override { return done_; }
    [[nodiscard]] double duration() const override { return duration_; }
    virtual void update(double t) = 0;

  private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// ---- builders --------------------------------------------------------------------------------
// Each returns a fresh action; an action runs on one node at a time.

using ActionPtr = std::unique_ptr<Action>;
using IntervalPtr = std::unique_ptr<IntervalAction>;

IntervalPtr move_to(double duration, Vec2 destination);
IntervalPtr move_by(double duration, Vec2 delta);
IntervalPtr scale_to(double duration, float scale);
IntervalPtr scale_to(double duration, float scale_x, float scale_y);
IntervalPtr rotate_to(double duration, float degrees);
IntervalPtr rotate_by(double duration, float degrees);
IntervalPtr fade_out(double duration);
IntervalPtr jump_by(double duration, Vec2 displacement, float height, int jumps);
IntervalPtr delay(double duration);
// Shows each image in turn for `frame_delay` seconds (the target must be a Sprite).
IntervalPtr animate(std::vector<std::string> images, double frame_delay);

// Back easing with overshoot 1.70158 (in-out uses 1.70158 × 1.525).
IntervalPtr ease_back_out(IntervalPtr inner);
IntervalPtr ease_back_in_out(IntervalPtr inner);
[[nodiscard]] double ease_back_out_value(double t);
[[nodiscard]] double ease_back_in_out_value(double t);

ActionPtr sequence(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr sequence(std::unique_ptr<A>... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::move(actions)), ...);
    return sequence(std::move(list));
}
ActionPtr repeat_forever(ActionPtr inner);

// Instant actions.
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 position);
ActionPtr call(std::function<void()> fn);

// The per-frame stepping of all running actions. Safe against actions (and their nodes)
// being stopped from inside a step.
class ActionManager {
  public:
    Action* add(Node& target, ActionPtr action);
    void remove(Action* action);
    void remove_all(const Node* target);
    [[nodiscard]] std::size_t count(const Node* target) const;
    [[nodiscard]] std::size_t count() const;
    // From here until the end of the next step(), added actions wait for the step after it. The
    // engine calls this before its timer pass: like a timer scheduled there, an action started
    // by a timer on frame F first steps on frame F + 1, so a 1 s action ends on frame F + 60.
    // Input is delivered before, as though it came between frames.
    void defer_new_actions() { deferring_ = true; }
    // Steps every action whose target is on the stage; finished actions are dropped. When `stop`
    // is given and returns true before an action, the step ends there and the rest wait.
    void step(double dt, const std::function<bool()>& stop = {});

  private:
    struct Entry {
        Node* target;
        ActionPtr action;
        bool alive = true;
        bool waiting = false;  // added while deferring
    };
    // Drops dead entries, except while stepping, which sweeps once at its end.
    void sweep();

    std::vector<Entry> entries_;
    bool stepping_ = false;
    bool deferring_ = false;
};

}  // namespace engine

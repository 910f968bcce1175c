/*
 * Runs timed actions on nodes, frame by frame. An interval action turns its elapsed time into a
 * fraction for update() and hands back the time it did not need. The manager owns the actions it
 * is given and starts them at once, then steps the live ones whose node is running. Removal only
 * marks an entry dead, and the entry is erased by a sweep outside a step.
 */
#include "engine/action.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/node.h"
#include "frame_time.h"

namespace engine {

void Action::start(Node& target) {
    target_ = &target;
}

IntervalAction::IntervalAction(double duration) : duration_(std::max(0.0, duration)) {}

void IntervalAction::start(Node& target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

double IntervalAction::step(double dt) {
    // A finished action uses no time: the whole dt goes back until start() resets it.
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    if (time_reached(elapsed_, duration_)) {
        done_ = true;
        update(1.0);
        // A duration of 1.0 reached at 1.2 gives back 0.2; the floor at 0 keeps a negative rest
        // from the next action.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    return 0;
}

// ---- manager ----

Action* ActionManager::add(Node& target, ActionPtr action) {
    if (!action) {
        warn("run_action: the action is null and is ignored");
        return nullptr;
    }
    Action* raw = action.get();
    // Started even when its first step must wait, so start values are captured now.
    raw->start(target);
    entries_.push_back(Entry{&target, std::move(action), true, deferring_});
    return raw;
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_) {
        if (e.action.get() == action) {
            e.alive = false;
        }
    }
    sweep();
}

void ActionManager::remove_all(const Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target) {
            e.alive = false;
        }
    }
    sweep();
}

std::size_t ActionManager::count(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [target](const Entry& e) { return e.alive && e.target == target; }));
}

std::size_t ActionManager::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void ActionManager::sweep() {
    if (!stepping_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }
}

void ActionManager::step(double dt, const std::function<bool()>& stop) {
    stepping_ = true;
    // Actions stepped here may add actions (they wait for the next frame) or stop any action,
    // their own included: a stopped action is only marked dead and lives on until the sweep,
    // so the one being stepped is never destroyed under its own feet.
    const std::size_t present = entries_.size();
    // Goes by index, because an action that adds another may reallocate entries_.
    for (std::size_t i = 0; i < present; ++i) {
        if (stop && stop()) {
            break;
        }
        if (!entries_[i].alive || entries_[i].waiting || !entries_[i].target->running()) {
            continue;
        }
        Action* action = entries_[i].action.get();
        action->step(dt);
        if (action->done()) {
            entries_[i].alive = false;
        }
    }
    stepping_ = false;
    // From here on added entries need not wait, and those that did are released below.
    deferring_ = false;
    for (Entry& e : entries_) {
        e.waiting = false;
    }
    sweep();
}

}  // namespace engine

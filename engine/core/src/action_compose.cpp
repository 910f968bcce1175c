// Sequences, repetition, easing and the instant actions.
#include <limits>
#include <utility>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {

// An inner action this short counts as instant: repeating it restarts it once per step.
constexpr double kInstantDuration = 1e-6;

// Runs its actions in order, several in one step if time allows. With delays of 0.1 and 0.3 s, a
// step of 0.25 finishes the first, starts the second and gives it the remaining 0.15.
class Sequence : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}

    void start(Node& target) override {
        Action::start(target);
        index_ = 0;
        if (!actions_.empty()) {
            // Only the first is started here, which also makes the sequence ready to run again
            // inside a repeat.
            actions_.front()->start(target);
        }
    }

    // Each action is started when it is reached, so that it captures the values its
    // predecessors left; the time one leaves over goes to the next.
    double step(double dt) override {
        double left = dt;
        while (index_ < actions_.size()) {
            Action& current = *actions_[index_];
            left = current.step(left);
            if (!current.done()) {
                return 0;
            }
            if (++index_ < actions_.size()) {
                actions_[index_]->start(*target_);
            }
        }
        // Every action is done, so the rest goes to whatever holds this sequence. An empty
        // sequence gives back all of dt.
        return left;
    }

    [[nodiscard]] bool done() const override { return index_ >= actions_.size(); }

    [[nodiscard]] double duration() const override {
        // One endless action makes the sum infinite. RepeatForever reads this sum to tell an
        // instant sequence from one that takes time.
        double total = 0;
        for (const auto& action : actions_) {
            total += action->duration();
        }
        return total;
    }

  private:
    std::vector<ActionPtr> actions_;
    std::size_t index_ = 0;
};

// Never reports done, so it runs until it is removed, and a sequence never gets past it.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}

    void start(Node& target) override {
        Action::start(target);
        inner_->start(target);
    }

    double step(double dt) override {
        double left = inner_->step(dt);
        // One step may cover several rounds: with an inner action of 0.1 s, a dt of 0.25 ends two
        // rounds and puts about 0.05 into the third.
        while (inner_->done()) {
            // The restart comes before the duration test, so that an instant inner action is ready
            // when the loop is left.
            inner_->start(*target_);
            if (inner_->duration() <= kInstantDuration) {
                break;  // it runs again on the next step, not endlessly on this one
            }
            left = inner_->step(left);
        }
        return 0;
    }

    [[nodiscard]] bool done() const override { return false; }
    [[nodiscard]] double duration() const override {
        return std::numeric_limits<double>::infinity();
    }

  private:
    ActionPtr inner_;
};

// Keeps the time itself and drives the inner action through update() alone. The inner step() is
// not called, so the inner action's own elapsed time plays no part.
class Ease : public IntervalAction {
  public:
    using Curve = double (*)(double);
    // The base is initialised first, so the duration is read before `inner` is moved away. `inner`
    // must not be null.
    Ease(IntervalPtr inner, Curve curve)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), curve_(curve) {}

    void start(Node& target) override {
        IntervalAction::start(target);
        // The inner action needs its own start to capture the target and its starting values.
        inner_->start(target);
    }
    void update(double t) override { inner_->update(curve_(t)); }

  private:
    IntervalPtr inner_;
    Curve curve_;
};

// An action that takes no time: its first step after start() calls perform(), and later steps do
// nothing until it is started again.
class Instant : public Action {
  public:
    void start(Node& target) override {
        Action::start(target);
        done_ = false;
    }
    double step(double dt) override {
        if (!done_) {
            // Marked before the call, so a perform() that leads back into step() does not run
            // twice.
            done_ = true;
            perform(*target_);
        }
        // All the time is passed on, so a row of instant actions in a sequence completes within
        // one step.
        return dt;
    }
    [[nodiscard]] bool done() const override { return done_; }
    [[nodiscard]] double duration() const override { return 0; }

  protected:
    virtual void perform(Node& target) = 0;

  private:
    bool done_ = false;
};

class SetVisible : public Instant {
  public:
    explicit SetVisible(bool visible) : visible_(visible) {}

  protected:
    void perform(Node& target) override { target.set_visible(visible_); }

  private:
    bool visible_;
};

class Place : public Instant {
  public:
    explicit Place(Vec2 position) : position_(position) {}

  protected:
    void perform(Node& target) override { target.set_position(position_); }

  private:
    Vec2 position_;
};

class Call : public Instant {
  public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}

  protected:
    void perform(Node& /*target*/) override {
        // Copy: the function may stop this action or replace the one it belongs to.
        const std::function<void()> fn = fn_;
        // call() accepts an empty function, and invoking one would throw.
        if (fn) {
            fn();
        }
    }

  private:
    std::function<void()> fn_;
};

}  // namespace

// Runs past the goal and comes back: at t = 0.5, u is -0.5 and the result is about 1.088. The ends
// are exactly 0 and 1, so an eased action still lands on its end value.
double ease_back_out_value(double t) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    constexpr double s = 1.70158;
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

double ease_back_in_out_value(double t) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    constexpr double s = 1.70158 * 1.525;
    double u = t * 2;
    if (u < 1) {
        return u * u * ((s + 1) * u - s) / 2;
    }
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Ease reads the inner duration when it is built, so null is stopped here. The null result is then
// left out by sequence() or ignored by ActionManager::add.
IntervalPtr ease_back_out(IntervalPtr inner) {
    if (!inner) {
        warn("ease_back_out: the inner action is null");
        return nullptr;
    }
    return std::make_unique<Ease>(std::move(inner), &ease_back_out_value);
}

IntervalPtr ease_back_in_out(IntervalPtr inner) {
    if (!inner) {
        warn("ease_back_in_out: the inner action is null");
        return nullptr;
    }
    return std::make_unique<Ease>(std::move(inner), &ease_back_in_out_value);
}

ActionPtr sequence(std::vector<ActionPtr> actions) {
    // Sequence dereferences its entries without a test, so nulls must go before it is built. If
    // nothing remains, the sequence is done at once.
    const auto nulls = std::erase_if(actions, [](const ActionPtr& a) { return !a; });
    if (nulls > 0) {
        warn("sequence: %zu null actions are left out", nulls);
    }
    return std::make_unique<Sequence>(std::move(actions));
}

ActionPtr repeat_forever(ActionPtr inner) {
    if (!inner) {
        warn("repeat_forever: the inner action is null");
        return nullptr;
    }
    return std::make_unique<RepeatForever>(std::move(inner));
}

ActionPtr show() {
    return std::make_unique<SetVisible>(true);
}

ActionPtr hide() {
    return std::make_unique<SetVisible>(false);
}

ActionPtr place(Vec2 position) {
    return std::make_unique<Place>(position);
}

ActionPtr call(std::function<void()> fn) {
    return std::make_unique<Call>(std::move(fn));
}

}  // namespace engine

#include "game/framework/Slides.h"

#include <algorithm>
#include <utility>

#include "engine/action.h"
#include "engine/engine.h"

namespace framework {

namespace {

// A move-to that does nothing more once its flag is set and then ends on its next step. It
// lands exactly on its destination: a slide restarted from a point between two places would
// otherwise end a rounding error away from it.
class StoppableMove final : public engine::Action {
  public:
    StoppableMove(double duration, engine::Vec2 to, std::shared_ptr<const bool> stopped)
        : move_(engine::move_to(duration, to)), to_(to), stopped_(std::move(stopped)) {}

    void start(engine::Node& target) override {
        Action::start(target);
        move_->start(target);
    }
    double step(double dt) override {
        if (*stopped_) {
            return dt;
        }
        const double left = move_->step(dt);
        if (move_->done()) {
            target()->set_position(to_);
        }
        return left;
    }
    [[nodiscard]] bool done() const override { return *stopped_ || move_->done(); }
    [[nodiscard]] double duration() const override { return move_->duration(); }

  private:
    engine::IntervalPtr move_;
    engine::Vec2 to_;
    std::shared_ptr<const bool> stopped_;
};

}  // namespace

void Slides::slide(engine::Node& node, double duration, engine::Vec2 to) {
    stop(node);
    auto stopped = std::make_shared<bool>(false);
    latest_[&node] = stopped;
    node.run_action(std::make_unique<StoppableMove>(duration, to, stopped));
    busy_until_ = std::max(busy_until_, engine::Engine::get().time() + duration);
}

bool Slides::running() const {
    return engine::Engine::get().time() < busy_until_;
}

void Slides::place(engine::Node& node, engine::Vec2 to) {
    stop(node);
    node.set_position(to);
}

void Slides::stop(const engine::Node& node) {
    if (const auto it = latest_.find(&node); it != latest_.end()) {
        *it->second = true;
        latest_.erase(it);
    }
}

}  // namespace framework

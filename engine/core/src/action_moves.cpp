// The interval actions that change a node: moves, jumps, scale, rotation, fading, frames.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

namespace {

// Offsets are kept on a grid of 2^-32 points. Every change then adds to a float start position
// without rounding (for positions within about a million points), so moves of opposite vectors
// cancel exactly however they overlap, even back to 0 where a float shows any residue.
double on_grid(double offset) {
    constexpr double kGrid = 4294967296.0;
    return std::round(offset * kGrid) / kGrid;
}

// Moves the node by the change of offset(t) since the previous update, so that other moves
// and direct placements in between are kept.
class OffsetAction : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;

    void start(Node& target) override {
        IntervalAction::start(target);
        applied_x_ = 0;
        applied_y_ = 0;
    }

    void update(double t) override {
        double x = 0;
        double y = 0;
        offset(t, x, y);
        x = on_grid(x);
        y = on_grid(y);
        target_->translate(x - applied_x_, y - applied_y_);
        applied_x_ = x;
        applied_y_ = y;
    }

  protected:
    virtual void offset(double t, double& x, double& y) const = 0;

  private:
    double applied_x_ = 0;
    double applied_y_ = 0;
};

class MoveBy : public OffsetAction {
  public:
    MoveBy(double duration, Vec2 delta) : OffsetAction(duration), dx_(delta.x), dy_(delta.y) {}

  protected:
    void offset(double t, double& x, double& y) const override {
        x = dx_ * t;
        y = dy_ * t;
    }

    double dx_;
    double dy_;
};

class MoveTo : public MoveBy {
  public:
    MoveTo(double duration, Vec2 destination) : MoveBy(duration, {}), destination_(destination) {}

    // The vector is fixed here: later changes of the position do not bend the path.
    void start(Node& target) override {
        MoveBy::start(target);
        const Vec2 from = target.position();
        dx_ = double{destination_.x} - from.x;
        dy_ = double{destination_.y} - from.y;
    }

  private:
    Vec2 destination_;
};

class JumpBy : public OffsetAction {
  public:
    JumpBy(double duration, Vec2 displacement, float height, int jumps)
        : OffsetAction(duration), displacement_(displacement), height_(height), jumps_(jumps) {}

  protected:
    void offset(double t, double& x, double& y) const override {
        const double hops = t * std::max(jumps_, 0);
        const double f = hops - std::floor(hops);
        x = displacement_.x * t;
        y = displacement_.y * t + height_ * 4 * f * (1 - f);
    }

  private:
    Vec2 displacement_;
    double height_;
    int jumps_;
};

// Between start and end values; t == 1 gives the end value exactly (the game compares the
// results with ==). Eased t may leave [0, 1] on the way, which overshoots as intended.
float between(float from, float to, double t) {
    return t == 1.0 ? to : static_cast<float>(from + (double{to} - from) * t);
}

class ScaleTo : public IntervalAction {
  public:
    ScaleTo(double duration, float sx, float sy) : IntervalAction(duration), to_x_(sx), to_y_(sy) {}

    void start(Node& target) override {
        IntervalAction::start(target);
        from_x_ = target.scale_x();
        from_y_ = target.scale_y();
    }
    void update(double t) override {
        target_->set_scale(between(from_x_, to_x_, t), between(from_y_, to_y_, t));
    }

  private:
    float to_x_, to_y_;
    float from_x_ = 1, from_y_ = 1;
};

class RotateTo : public IntervalAction {
  public:
    RotateTo(double duration, float degrees) : IntervalAction(duration), to_(degrees) {}

    // Turns the short way round; the last step still sets exactly the angle asked for.
    void start(Node& target) override {
        IntervalAction::start(target);
        from_ = target.rotation();
        double diff = std::fmod(double{to_} - from_, 360.0);
        if (diff > 180) {
            diff -= 360;
        } else if (diff < -180) {
            diff += 360;
        }
        diff_ = diff;
    }
    void update(double t) override {
        target_->set_rotation(t == 1.0 ? to_ : static_cast<float>(from_ + diff_ * t));
    }

  private:
    float to_;
    float from_ = 0;
    double diff_ = 0;
};

class RotateBy : public IntervalAction {
  public:
    RotateBy(double duration, float degrees) : IntervalAction(duration), by_(degrees) {}

    void start(Node& target) override {
        IntervalAction::start(target);
        from_ = target.rotation();
    }
    void update(double t) override { target_->set_rotation(between(from_, from_ + by_, t)); }

  private:
    float by_;
    float from_ = 0;
};

class FadeOut : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;

    void start(Node& target) override {
        IntervalAction::start(target);
        from_ = target.opacity();
    }
    void update(double t) override {
        const double value = std::clamp(std::round(from_ * (1 - t)), 0.0, 255.0);
        target_->set_opacity(t == 1.0 ? 0 : static_cast<std::uint8_t>(value));
    }

  private:
    std::uint8_t from_ = 255;
};

class Delay : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    void update(double /*t*/) override {}
};

class Animate : public IntervalAction {
  public:
    Animate(std::vector<std::string> images, double frame_delay)
        : IntervalAction(frame_delay * static_cast<double>(images.size())),
          images_(std::move(images)) {}

    void start(Node& target) override {
        IntervalAction::start(target);
        sprite_ = dynamic_cast<Sprite*>(&target);
        shown_ = images_.size();
        if (sprite_ == nullptr) {
            warn("animate: the target is a %.*s, not a sprite; nothing is shown",
                 static_cast<int>(target.kind().size()), target.kind().data());
        }
    }
    void update(double t) override {
        if (sprite_ == nullptr || images_.empty()) {
            return;
        }
        const double n = static_cast<double>(images_.size());
        // A millionth of a frame forgives sums of frame intervals that fall a hair short, so a
        // 0.1 s image changes on frame 6 at 60 fps and not on frame 7.
        const auto frame =
            static_cast<std::size_t>(std::clamp(std::floor(t * n + 1e-6), 0.0, n - 1));
        if (frame != shown_) {
            shown_ = frame;
            sprite_->set_image(images_[frame]);
        }
    }

  private:
    std::vector<std::string> images_;
    Sprite* sprite_ = nullptr;
    std::size_t shown_ = 0;  // index of the image on the sprite; size() before the first
};

}  // namespace

IntervalPtr move_to(double duration, Vec2 destination) {
    return std::make_unique<MoveTo>(duration, destination);
}

IntervalPtr move_by(double duration, Vec2 delta) {
    return std::make_unique<MoveBy>(duration, delta);
}

IntervalPtr scale_to(double duration, float scale) {
    return std::make_unique<ScaleTo>(duration, scale, scale);
}

IntervalPtr scale_to(double duration, float scale_x, float scale_y) {
    return std::make_unique<ScaleTo>(duration, scale_x, scale_y);
}

IntervalPtr rotate_to(double duration, float degrees) {
    return std::make_unique<RotateTo>(duration, degrees);
}

IntervalPtr rotate_by(double duration, float degrees) {
    return std::make_unique<RotateBy>(duration, degrees);
}

IntervalPtr fade_out(double duration) {
    return std::make_unique<FadeOut>(duration);
}

IntervalPtr jump_by(double duration, Vec2 displacement, float height, int jumps) {
    return std::make_unique<JumpBy>(duration, displacement, height, jumps);
}

IntervalPtr delay(double duration) {
    return std::make_unique<Delay>(duration);
}

IntervalPtr animate(std::vector<std::string> images, double frame_delay) {
    return std::make_unique<Animate>(std::move(images), frame_delay);
}

}  // namespace engine

#include "game/framework/Expression.h"

#include <algorithm>

namespace framework {

namespace {

// Frames whose remaining time is below this have ended (float steps of 1/60 s never reach 0).
constexpr float kEnded = 1e-4f;

std::size_t index(Expression expression) {
    return static_cast<std::size_t>(expression);
}

}  // namespace

std::string_view expression_name(Expression expression) {
    switch (expression) {
        case Expression::smile:
            return "smile";
        case Expression::blink:
            return "blink";
        case Expression::delight:
            return "delight";
        case Expression::eyes_closed:
            return "eyes_closed";
        case Expression::giggle:
            return "giggle";
        case Expression::wince:
            return "wince";
    }
    return "smile";
}

ExpressionClock::ExpressionClock(std::uint32_t seed) : blinks_(seed) {
    until_blink_ = draw(kBlinkWaitMin, kBlinkWaitMax);
}

float ExpressionClock::draw(float low, float high) {
    // By hand, not by a standard distribution, whose results differ between libraries: the
    // browser build must blink as the native one does.
    const double unit = static_cast<double>(blinks_()) / 4294967296.0;
    return low + static_cast<float>(unit * (high - low));
}

void ExpressionClock::show(Expression expression, float seconds) {
    float& left = left_[index(expression)];
    left = std::max(left, seconds);
}

void ExpressionClock::step(float dt) {
    for (float& left : left_) {
        left = left - dt > kEnded ? left - dt : 0;
    }
    // The blinks keep their beat under the other looks, which hide them.
    until_blink_ -= dt;
    if (until_blink_ <= kEnded) {
        show(Expression::blink, draw(kBlinkShutMin, kBlinkShutMax));
        until_blink_ += draw(kBlinkWaitMin, kBlinkWaitMax);
    }
}

Expression ExpressionClock::current() const {
    for (int k = kExpressionCount - 1; k > 0; --k) {
        if (left_[static_cast<std::size_t>(k)] > 0) {
            return static_cast<Expression>(k);
        }
    }
    return Expression::smile;
}

}  // namespace framework

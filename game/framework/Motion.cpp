/*
 * Builds endless two-step motions: the steps run to fixed values, not offsets, and a full cycle
 * lasts twice each_way, so 1.6 s for kButtonPulse.
 */
#include "game/framework/Motion.h"

namespace framework {

engine::ActionPtr pulse(float a, float b, double each_way) {
    return engine::repeat_forever(
        engine::sequence(engine::scale_to(each_way, a), engine::scale_to(each_way, b)));
}

engine::ActionPtr pulse(const PulseShape& shape) {
    return pulse(shape.a, shape.b, shape.each_way);
}

engine::ActionPtr rock(float a, float b, double each_way) {
    return engine::repeat_forever(
        engine::sequence(engine::rotate_to(each_way, a), engine::rotate_to(each_way, b)));
}

}  // namespace framework

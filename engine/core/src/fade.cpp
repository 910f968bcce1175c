/*
 * Scales interleaved 16-bit samples by a gain that falls in a straight line to silence and stays
 * there. The position is kept between calls, so consecutive blocks of whole frames continue one
 * fade.
 */
#include "engine/fade.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeOut::FadeOut(int rate, int channels, float seconds)
    : channels_(static_cast<std::size_t>(std::max(1, channels))),
      frames_(std::max<std::size_t>(
          1, static_cast<std::size_t>(std::lround(static_cast<double>(rate) * seconds)))) {}

void FadeOut::apply(std::span<std::int16_t> interleaved) {
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        const std::size_t frame = at_ + i / channels_;
        // With frames_ = 4 the gains are 0.75, 0.5, 0.25 and 0: the + 1 makes the last frame of
        // the fade silent.
        const float gain = frame < frames_
                               ? 1.0f - static_cast<float>(frame + 1) / static_cast<float>(frames_)
                               : 0.0f;
        interleaved[i] = static_cast<std::int16_t>(std::lround(interleaved[i] * gain));
    }
    at_ += interleaved.size() / channels_;
}

}  // namespace engine

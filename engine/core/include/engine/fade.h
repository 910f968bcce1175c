// A stop that fades: a gain ramp from full to silence over a fixed time, applied to interleaved
// 16-bit samples a block at a time, as a mixer hands them over, and silence after it. The ramp
// moves a little every frame, so that the sound ends without a step at any block's edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class FadeOut {
  public:
    FadeOut(int rate, int channels, float seconds);

    void apply(std::span<std::int16_t> interleaved);
    [[nodiscard]] bool done() const { return at_ >= frames_; }

  private:
    std::size_t channels_;
    std::size_t frames_;
    std::size_t at_ = 0;
};

}  // namespace engine

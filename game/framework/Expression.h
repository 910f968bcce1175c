// The heroine's expressions and when each shows: a smile at rest, a blink now and then, and
// the looks the game shows for a while (eyes shut under the spray, a giggle under the towel, a
// wince at a pluck, delight at a cheer). The clock is stepped with the frames; the blinks come
// from a generator of its own, seeded from the run's seed, so that a replay blinks the same
// and no other draw of the game's random source moves.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace framework {

// In rising rank: of two looks shown at once, the later one here wins. What is done to her
// face (the spray, the towel, a pluck) wins over the delight that lingers after a cheer.
enum class Expression { smile, blink, delight, eyes_closed, giggle, wince };
inline constexpr int kExpressionCount = 6;

[[nodiscard]] std::string_view expression_name(Expression expression);

// Seconds between blinks and with the eyes shut.
inline constexpr float kBlinkWaitMin = 2.0f;
inline constexpr float kBlinkWaitMax = 6.0f;
inline constexpr float kBlinkShutMin = 0.12f;
inline constexpr float kBlinkShutMax = 0.3f;

class ExpressionClock {
  public:
    explicit ExpressionClock(std::uint32_t seed);

    // Shows `expression` for `seconds` from now, or longer if it shows already.
    void show(Expression expression, float seconds);
    // One frame of `dt` seconds.
    void step(float dt);
    [[nodiscard]] Expression current() const;

  private:
    float draw(float low, float high);

    std::array<float, kExpressionCount> left_{};  // seconds each shown look has still to go
    std::mt19937 blinks_;
    float until_blink_ = 0;
};

}  // namespace framework

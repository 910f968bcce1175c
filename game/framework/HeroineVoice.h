// The heroine's voice: wordless sounds (a giggle, an "ooh", an "aah", a "wow", a "yay", an
// "eek") that the sound player plays as voice/<name>.wav on a channel of its own, traced as
// "voice" lines apart from the game's sounds. One line never starts over another: a line asked
// for within kVoiceGap of the last one is dropped, and a giggle waits kGiggleGap.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace framework {

enum class Voice { giggle, ooh, aah, wow, yay, eek };

[[nodiscard]] std::string_view voice_name(Voice voice);

// Seconds from the start of one line before another may start: longer than the longest line.
inline constexpr double kVoiceGap = 1.0;
inline constexpr double kGiggleGap = 1.5;

class HeroineVoice {
  public:
    // Its own generator (seeded from the run's seed) picks the cheers and the "now and then".
    explicit HeroineVoice(std::uint32_t seed) : picks_(seed) {}

    // Says `voice` at game time `now` unless the last line is too recent; true when it did.
    bool say(Voice voice, double now);
    // One of yay, wow and ooh, never the one of the cheer before.
    bool cheer(double now);
    // An "ooh" one time in kOohEvery, for the items put on in makeup and dress-up.
    bool now_and_then(double now);

    static constexpr std::uint32_t kOohEvery = 3;

  private:
    std::mt19937 picks_;
    std::optional<double> last_;
    std::optional<double> last_giggle_;
    std::optional<Voice> last_cheer_;
};

}  // namespace framework

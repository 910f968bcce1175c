// What the monkey watches for besides crashes: input that stays off, screens that take no
// touch, and growth across visits to the same screen.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Values sampled once per visit to a screen. Visits fall into doubling windows (the 1st, the
// 2nd, the 3rd–4th, the 5th–8th, ...). Growth is when the largest value of each of the last four
// windows after the first rose above the one before by at least `min_rise`, seen when a window
// closes. A value that steps up once or twice with the game's state (a tile unlocked, a language
// chosen) does not count; one that keeps climbing from visit to visit does, from the 16th visit.
class RisingWindows {
  public:
    explicit RisingWindows(std::size_t min_rise) : min_rise_(min_rise) {}

    // Adds one visit's value; true when growth shows.
    bool add(std::size_t value);
    [[nodiscard]] std::size_t visits() const { return visits_; }
    // The largest value of each closed window.
    [[nodiscard]] const std::vector<std::size_t>& window_maxima() const { return maxima_; }

  private:
    std::size_t min_rise_;
    std::size_t visits_ = 0;
    std::size_t current_ = 0;
    std::vector<std::size_t> maxima_;
};

// Per screen class: the node count, the memory and, in a window, the textures beyond the art
// held when a visit begins.
class GrowthWatch {
  public:
    static constexpr std::size_t kMinNodeRise = 1;
    static constexpr std::size_t kMinMemoryRise = 256 * 1024;
    static constexpr std::size_t kMinTextureRise = 1;

    // A finding when any value keeps rising across visits to `screen`.
    // Memory or textures not given are not watched.
    [[nodiscard]] std::optional<std::string> visit(std::string_view screen, std::size_t nodes,
                                                   std::optional<std::size_t> memory_bytes,
                                                   std::optional<std::size_t> textures = {});

  private:
    struct PerScreen {
        RisingWindows nodes{kMinNodeRise};
        RisingWindows memory{kMinMemoryRise};
        RisingWindows textures{kMinTextureRise};
    };
    std::map<std::string, PerScreen, std::less<>> screens_;
};

// Freezes in game time: the event dispatcher off for too long, or a running scene on which no
// touch could land (no touch listener, and no menu with an item that could take one).
class FreezeWatch {
  public:
    static constexpr double kMaxDispatcherOff = 5.0;
    static constexpr double kMaxWithoutInput = 30.0;

    // After every frame.
    [[nodiscard]] std::optional<std::string> frame(double now, bool dispatcher_enabled);
    // After every event, with whether a touch could be taken now.
    [[nodiscard]] std::optional<std::string> event(double now, bool can_take_touch);

  private:
    std::optional<double> off_since_;
    double last_input_ = 0;
};

}  // namespace desktop

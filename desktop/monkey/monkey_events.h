// The monkey's events, drawn from a seeded generator and the screen as it is when each is drawn.
// Every event is a few replay commands, so a run can be written out as a replay script.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "desktop/monkey/monkey_targets.h"
#include "desktop/replay/replay_script.h"
#include "engine/node.h"

namespace desktop {

// A burst is two or three taps and back keys that arrive in one frame, as the window player
// delivers everything pending before it steps.
enum class MonkeyEventKind { tap, drag, back, lifecycle, burst, wait };
inline constexpr std::size_t kMonkeyEventKinds = 6;

[[nodiscard]] std::string_view event_kind_name(MonkeyEventKind kind);

// Percent of the events of each kind; what they leave is waits.
struct EventShares {
    int tap = 55;
    int drag = 20;
    int back = 5;
    int lifecycle = 2;
    int burst = 8;
};

struct MonkeyEvent {
    MonkeyEventKind kind = MonkeyEventKind::wait;
    std::vector<ReplayCommand> commands;
};

class MonkeyEvents {
  public:
    MonkeyEvents(std::uint32_t seed, EventShares shares) : rng_(seed), shares_(shares) {}

    // The next event for the running scene `scene` (null before the first scene).
    [[nodiscard]] MonkeyEvent next(const engine::Node* scene);
    // A touch-down at `point` played a sound; `now` is the scene after its frame (see
    // TouchTargets::touched_down).
    void touched_down(engine::Vec2 point, const engine::Node& now) {
        targets_.touched_down(point, now);
    }

  private:
    [[nodiscard]] MonkeyEventKind draw_kind();
    [[nodiscard]] int draw_wait_frames();
    [[nodiscard]] engine::Vec2 near(engine::Vec2 from);

    std::mt19937 rng_;
    EventShares shares_;
    TouchTargets targets_;
};

}  // namespace desktop

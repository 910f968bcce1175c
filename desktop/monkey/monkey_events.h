// The monkey's events, drawn from a seeded generator and the screen as it is when each is drawn.
// Every event is a few replay commands, so a run can be written out as a replay script.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "desktop/monkey/monkey_targets.h"
#include "engine/node.h"
#include "shell/replay/replay_script.h"

namespace desktop {

// A burst is two or three taps and back keys that arrive in one frame, as the window player
// delivers everything pending before it steps. A rub is a child's stroke (see child_strokes.h).
enum class MonkeyEventKind { tap, drag, back, lifecycle, burst, rub, wait };
inline constexpr std::size_t kMonkeyEventKinds = 7;

[[nodiscard]] std::string_view event_kind_name(MonkeyEventKind kind);

// Percent of the events of each kind; what they leave is waits.
struct EventShares {
    int tap = 55;
    int drag = 20;
    int back = 5;
    int lifecycle = 2;
    int burst = 8;
    int rub = 0;
};

struct MonkeyEvent {
    MonkeyEventKind kind = MonkeyEventKind::wait;
    std::vector<ReplayCommand> commands;
};

// With `bored_back` (the child's way), a back key also comes after a run of events that
// nothing answered (no sound), its length drawn anew each time; see answered().
class MonkeyEvents {
  public:
    static constexpr int kMinPatience = 40;
    static constexpr int kMaxPatience = 120;

    MonkeyEvents(std::uint32_t seed, EventShares shares, bool bored_back = false)
        : rng_(seed), shares_(shares), bored_back_(bored_back) {
        if (bored_back_) {
            draw_patience();
        }
    }

    // The next event for the running scene `scene` (null before the first scene).
    [[nodiscard]] MonkeyEvent next(const engine::Node* scene);
    // A touch-down at `point` played a sound; `now` is the scene after its frame (see
    // TouchTargets::touched_down).
    void touched_down(engine::Vec2 point, const engine::Node& now) {
        targets_.touched_down(point, now);
    }
    // The last event played a sound: the game answered.
    void answered() { unanswered_ = 0; }

  private:
    [[nodiscard]] MonkeyEventKind draw_kind();
    [[nodiscard]] int draw_wait_frames();
    [[nodiscard]] engine::Vec2 near(engine::Vec2 from);
    void draw_patience();
    // Fills a rub event, or a tap when there is nothing to rub.
    void rub(MonkeyEvent& event);

    std::mt19937 rng_;
    EventShares shares_;
    TouchTargets targets_;
    bool bored_back_;
    int patience_ = 0;
    int unanswered_ = 0;
};

}  // namespace desktop

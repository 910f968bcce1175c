// Fixed-step timing for the window: real time is accumulated and the engine steps once per
// whole frame interval. A long pause (a dragged window, a debugger) is clamped, so the game
// does not race through seconds of frames to catch up.
#pragma once

namespace desktop {

class FixedStepClock {
  public:
    FixedStepClock(double interval, double max_elapsed) : interval_(interval), max_(max_elapsed) {}

    // Adds `elapsed` seconds of real time; returns the whole frames now due.
    int advance(double elapsed);
    // Drops time not yet spent (after the game was in the background).
    void reset() { pending_ = 0; }
    // Seconds until the next frame is due.
    [[nodiscard]] double until_next() const { return interval_ - pending_; }

  private:
    double interval_;
    double max_;
    double pending_ = 0;
};

}  // namespace desktop

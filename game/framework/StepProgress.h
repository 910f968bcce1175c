// What an activity taken in numbered steps tells about how far the player has got, for tools
// that watch a run (the desktop monkey) without knowing the activity's own class.
#pragma once

namespace framework {

class StepProgress {
  public:
    virtual ~StepProgress() = default;

    // The step the player is on, from 1; steps_total() + 1 once every step is done, 0 before
    // the activity has started its first.
    [[nodiscard]] virtual int step_reached() const = 0;
    [[nodiscard]] virtual int steps_total() const = 0;
};

}  // namespace framework

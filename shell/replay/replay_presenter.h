// The host's presenter in a replay, native or in the browser: nothing asks, and the notes are
// kept on the replay clock so that a shot draws the ones showing at its frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/host/desktop_host.h"
#include "shell/host/toasts.h"

namespace desktop {

// The clock of a replay: the running engine's time, 0 while none runs. The trace lines, the
// host's timers and the notes are timed by it.
[[nodiscard]] double replay_clock();

class ReplayPresenter : public HostPresenter {
  public:
    void toast(std::string text) override;
    void ask_parental_gate(std::string, std::function<void()>, const HostWords&) override {}
    void ask_exit(const HostWords&) override {}

    // The notes showing now, oldest first.
    [[nodiscard]] std::vector<std::string> showing() const;

  private:
    Toasts toasts_;
};

}  // namespace desktop

// Short messages shown over the game for a moment ("Share", "Video advert", ...), timed in
// game time so that a replay's screenshots show the same toasts on every run.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace desktop {

class Toasts {
  public:
    static constexpr double kSeconds = 2.5;
    static constexpr std::size_t kMaxShown = 3;

    void add(std::string text, double now);
    // The toasts still showing at `now`, oldest first, at most kMaxShown.
    [[nodiscard]] std::vector<std::string> showing(double now) const;
    // Forgets the toasts that have run out.
    void expire(double now);

  private:
    struct Toast {
        std::string text;
        double until;
    };
    std::deque<Toast> toasts_;
};

}  // namespace desktop

/*
 * A short queue of timed messages, oldest at the front, trimmed by add and expire and filtered by
 * showing.
 */
#include "shell/host/toasts.h"

namespace desktop {

void Toasts::add(std::string text, double now) {
    toasts_.push_back({std::move(text), now + kSeconds});
    while (toasts_.size() > kMaxShown) {
        toasts_.pop_front();
    }
}

std::vector<std::string> Toasts::showing(double now) const {
    std::vector<std::string> out;
    for (const Toast& toast : toasts_) {
        if (now < toast.until) {
            out.push_back(toast.text);
        }
    }
    return out;
}

void Toasts::expire(double now) {
    // Checking the front alone is enough while the times passed to add never decrease.
    while (!toasts_.empty() && toasts_.front().until <= now) {
        toasts_.pop_front();
    }
}

}  // namespace desktop

/*
 * Turns samples taken during a run into findings: text when something looks wrong, nullopt
 * otherwise. GrowthWatch keeps three RisingWindows per screen and words a finding when one of them
 * returns true, which can happen just as a window closes. FreezeWatch compares the given game time
 * with a start time it remembers, and repeats its finding on each later call until the dispatcher
 * is on or a touch can be taken again.
 */
#include "desktop/monkey/monkey_watch.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace desktop {
namespace {

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

std::string joined(const std::vector<std::size_t>& values) {
    std::string out;
    for (const std::size_t v : values) {
        out += (out.empty() ? "" : ", ") + std::to_string(v);
    }
    return out;
}

}  // namespace

bool RisingWindows::add(std::size_t value) {
    ++visits_;
    current_ = std::max(current_, value);
    // Windows close at the visit counts with a single bit set: 1, 2, 4, 8, 16 and so on.
    if (!std::has_single_bit(visits_)) {
        return false;
    }
    maxima_.push_back(current_);
    current_ = 0;
    constexpr std::size_t kRises = 3;
    // Five maxima first exist at visit 16. The loop then compares indices 2 to 4 with 1 to 3, so
    // the first window is not compared. With a min_rise of 1, the maxima 10, 12, 13, 15, 16 show
    // growth; 10, 12, 13, 13, 16 do not.
    if (maxima_.size() < kRises + 2) {
        return false;
    }
    for (std::size_t i = maxima_.size() - kRises; i < maxima_.size(); ++i) {
        if (maxima_[i] < maxima_[i - 1] + min_rise_) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> GrowthWatch::visit(std::string_view screen, std::size_t nodes,
                                              std::optional<std::size_t> memory_bytes,
                                              std::optional<std::size_t> textures) {
    auto it = screens_.find(screen);
    if (it == screens_.end()) {
        it = screens_.emplace(std::string(screen), PerScreen{}).first;
    }
    PerScreen& per = it->second;
    // All three series take their sample before a finding can return, so a finding in one does not
    // cost the others a visit. When several grow at once, the first of nodes, memory and textures
    // is reported.
    const bool nodes_grew = per.nodes.add(nodes);
    const bool memory_grew = memory_bytes && per.memory.add(*memory_bytes);
    const bool textures_grew = textures && per.textures.add(*textures);
    const std::string visits = std::to_string(per.nodes.visits());
    if (nodes_grew) {
        return "unbounded growth: the node count at the start of a visit to " +
               std::string(screen) +
               " keeps rising (largest per doubling window of visits, up to "
               "visit " +
               visits + ": " + joined(per.nodes.window_maxima()) + ")";
    }
    if (memory_grew) {
        return "unbounded growth: memory at the start of a visit to " + std::string(screen) +
               " keeps rising (bytes, largest per doubling window of visits, up to visit " +
               visits + ": " + joined(per.memory.window_maxima()) + ")";
    }
    if (textures_grew) {
        return "unbounded growth: the textures beyond the art held at the start of a visit to " +
               std::string(screen) +
               " keep rising (largest per doubling window of visits, up to visit " + visits + ": " +
               joined(per.textures.window_maxima()) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> FreezeWatch::frame(double now, bool dispatcher_enabled) {
    if (dispatcher_enabled) {
        off_since_.reset();
        return std::nullopt;
    }
    // Only the first frame of an off period sets the start. Off since 12.0, the frame at 17.0 is
    // still accepted and one at 17.1 is a finding.
    if (!off_since_) {
        off_since_ = now;
    }
    if (now - *off_since_ > kMaxDispatcherOff) {
        return "freeze: the event dispatcher has been off for " + seconds(now - *off_since_) +
               " of game time (since " + seconds(*off_since_) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> FreezeWatch::event(double now, bool can_take_touch) {
    if (can_take_touch) {
        last_input_ = now;
        return std::nullopt;
    }
    // last_input_ starts at 0, so before the first usable touch the wait is counted from game time
    // 0.
    if (now - last_input_ > kMaxWithoutInput) {
        return "freeze: no touch could be taken for " + seconds(now - last_input_) +
               " of game time (since " + seconds(last_input_) + ")";
    }
    return std::nullopt;
}

}  // namespace desktop

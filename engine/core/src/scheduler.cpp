#include "engine/scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/node.h"
#include "frame_time.h"

namespace engine {

void Scheduler::schedule(Node* target, TimerKey key, Callback fn, double delay_or_interval,
                         bool repeat) {
    unschedule(target, key);
    Entry entry{target, std::move(key), std::move(fn), std::max(0.0, delay_or_interval), repeat};
    entry.pass = pass_;
    entries_.push_back(std::move(entry));
}

void Scheduler::unschedule(const Node* target, const TimerKey& key) {
    for (Entry& e : entries_) {
        if (e.alive && e.target == target && e.key == key) {
            e.alive = false;
        }
    }
    sweep();
}

void Scheduler::unschedule_all(const Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target) {
            e.alive = false;
        }
    }
    sweep();
}

bool Scheduler::is_scheduled(const Node* target, const TimerKey& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.alive && e.target == target && e.key == key;
    });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void Scheduler::sweep() {
    if (!in_pass_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }
}

void Scheduler::run(double dt, const std::function<bool()>& stop) {
    ++pass_;
    in_pass_ = true;
    // Callbacks may append entries (which wait for the next pass) and mark any entry dead;
    // the vector may grow meanwhile, so entries are reached by index and never held across
    // a call.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (stop && stop()) {
            break;
        }
        Entry& e = entries_[i];
        if (!e.alive || e.pass == pass_ || !e.target->running()) {
            continue;
        }
        e.elapsed += dt;
        if (!time_reached(e.elapsed, e.interval)) {
            continue;
        }
        const auto since_last_call = static_cast<float>(e.elapsed);
        e.elapsed = 0;
        if (!e.repeat) {
            e.alive = false;
        }
        // The callback travels out of the entry while it runs, so that nothing it does to the
        // list can destroy it mid-call; a repeating one goes back unless it was unscheduled.
        Callback fn = std::move(e.fn);
        fn(since_last_call);
        if (entries_[i].alive) {
            entries_[i].fn = std::move(fn);
        }
    }
    in_pass_ = false;
    sweep();
}

}  // namespace engine

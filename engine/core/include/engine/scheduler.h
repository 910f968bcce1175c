// Timers on nodes.
//
// A timer belongs to a node and is keyed by its callback (a member function, or a name for
// internal timers). Scheduling a key that is already pending replaces it: the deadline restarts
// and the timer moves to the end of the run order. Timers run in the order they were scheduled.
// A timer only counts time while its node is on the stage, and it is cancelled when the node
// leaves the stage or is destroyed. A timer scheduled during the timer pass first runs on the
// next frame; a callback may unschedule itself or schedule others.
//
// Timing: a one-shot timer of d seconds fires on the frame where the time counted since it was
// scheduled (or since its node entered the stage) first reaches d, so a 1.0 s timer scheduled on
// frame 0 fires on frame 60 at 60 fps, and a 0 s timer runs on the next frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

struct TimerKey {
    const void* type = nullptr;
    std::array<unsigned char, 24> bytes{};
    std::string name;

    bool operator==(const TimerKey&) const = default;

    template <class T>
    static TimerKey of(void (T::*fn)(float)) {
        static_assert(sizeof(fn) <= sizeof(bytes));
        TimerKey key;
        key.type = &type_tag<T>;
        std::memcpy(key.bytes.data(), &fn, sizeof(fn));
        return key;
    }
    static TimerKey named(std::string name) {
        TimerKey key;
        key.name = std::move(name);
        return key;
    }

  private:
    template <class T>
    static inline const char type_tag = 0;
};

class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;

    // `repeat` false: runs once after `delay_or_interval` seconds.
    // `repeat` true: runs every `delay_or_interval` seconds; 0 means every frame.
    void schedule(Node* target, TimerKey key, Callback fn, double delay_or_interval, bool repeat);
    void unschedule(const Node* target, const TimerKey& key);
    void unschedule_all(const Node* target);
    [[nodiscard]] bool is_scheduled(const Node* target, const TimerKey& key) const;
    [[nodiscard]] std::size_t count() const;

    // One timer pass of a frame lasting dt seconds. When `stop` is given and returns true
    // before a timer, the pass ends there: the timers not reached neither count nor run.
    void run(double dt, const std::function<bool()>& stop = {});

  private:
    struct Entry {
        Node* target;
        TimerKey key;
        Callback fn;
        double interval;
        bool repeat;
        double elapsed = 0;
        bool alive = true;
        std::uint64_t pass = 0;  // value of pass_ when scheduled; equal to pass_ = skip this pass
    };
    // Drops dead entries, except during a pass, which sweeps once at its end.
    void sweep();

    std::vector<Entry> entries_;
    std::uint64_t pass_ = 0;  // number of timer passes run so far
    bool in_pass_ = false;
};

}  // namespace engine

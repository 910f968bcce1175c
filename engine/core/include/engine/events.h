// The one application-wide event dispatcher: touches and key releases.
//
// While the dispatcher is disabled, touch and key events are dropped, not queued. Disabling it
// forgets the touch in progress, inside a touch callback too: the rest of that touch is dropped,
// the listener being called does not claim it, and the next touch of any id starts afresh.
// Touch listeners are one touch at a time and belong to a node on the stage. A touch begins at
// the listener of the top-most node (reverse drawing order over the whole running scene) and
// goes down the list; a listener whose began returns true claims the touch and gets its moves
// and end; a swallowing listener that claims stops the touch there. Every key listener of a
// node on the stage gets every key release. Listeners end when their node leaves the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class Scene;

inline constexpr int kKeyBack = 6;

struct Touch {
    int id = 0;
    Vec2 view_location;   // window pixels, origin top-left, y down
    Vec2 location;        // world (design points), origin bottom-left
    Vec2 start_location;  // world location where the touch began
    Vec2 previous_location;

    [[nodiscard]] Vec2 location_in_view() const { return view_location; }
};

struct TouchListener {
    std::function<bool(const Touch&)> on_began;
    std::function<void(const Touch&)> on_moved;
    std::function<void(const Touch&)> on_ended;
    bool swallow = false;
};

struct KeyListener {
    std::function<void(int key_code)> on_released;
};

enum class TouchPhase { began, moved, ended };

using ListenerId = std::uint64_t;

class EventDispatcher {
  public:
    void set_enabled(bool enabled);
    [[nodiscard]] bool enabled() const { return enabled_; }
    // Called with the new state whenever set_enabled changes it (for traces).
    void set_enabled_observer(std::function<void(bool)> observer);

    ListenerId add_touch_listener(Node& node, TouchListener listener);
    ListenerId add_key_listener(Node& node, KeyListener listener);
    void remove_listener(ListenerId id);
    void remove_all(const Node* node);
    [[nodiscard]] std::size_t listener_count() const;
    [[nodiscard]] bool has_touch_listener(const Node* node) const;

    // The running scene is leaving: the touch in progress is forgotten and the event being
    // delivered reaches no further listener (the engine calls it when a scene change is asked).
    void end_scene_input();

    // Delivery, called by the engine with the running scene. `touch` carries both locations.
    void dispatch_touch(Scene& scene, TouchPhase phase, const Touch& touch);
    void dispatch_key_released(Scene& scene, int key_code);

  private:
    struct Registered {
        ListenerId id;
        Node* node;
        TouchListener touch;
        KeyListener key;
        bool is_touch;
        bool alive = true;
    };
    [[nodiscard]] Registered* find(ListenerId id);
    void sweep();
    void begin_touch(Scene& scene, const Touch& touch);
    void forget_touch();

    std::vector<Registered> listeners_;
    std::vector<ListenerId> claimed_;  // listeners that claimed the current touch
    int current_touch_ = -1;
    // Bumped whenever the touch in progress is forgotten / the scene's input ends, so that a
    // delivery loop notices it from inside the callback it is running.
    std::uint64_t touch_generation_ = 0;
    std::uint64_t scene_generation_ = 0;
    ListenerId next_id_ = 1;
    bool enabled_ = true;
    int dispatch_depth_ = 0;
    std::function<void(bool)> observer_;
};

}  // namespace engine

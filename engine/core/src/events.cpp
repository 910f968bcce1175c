#include "engine/events.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/layer.h"
#include "engine/node.h"

namespace engine {

namespace {

using ListenersByNode = std::unordered_map<const Node*, std::vector<ListenerId>>;

// Appends the listener ids of `node`'s subtree in reverse drawing order (top-most first): the
// children with z >= 0 from last to first, the node itself, then the children with z < 0.
// Hidden nodes are included; listeners do not look at visibility.
void collect_top_down(const Node& node, const ListenersByNode& by_node,
                      std::vector<ListenerId>& out) {
    const auto& children = node.children();
    auto it = children.rbegin();
    for (; it != children.rend() && (*it)->z_order() >= 0; ++it) {
        collect_top_down(**it, by_node, out);
    }
    if (auto found = by_node.find(&node); found != by_node.end()) {
        out.insert(out.end(), found->second.rbegin(), found->second.rend());
    }
    for (; it != children.rend(); ++it) {
        collect_top_down(**it, by_node, out);
    }
}

}  // namespace

void EventDispatcher::set_enabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // The rest of the touch in progress is dropped, so its end never arrives: forget it,
        // or the next touch would be refused as a second finger.
        forget_touch();
    }
    if (observer_) {
        observer_(enabled);
    }
}

void EventDispatcher::forget_touch() {
    claimed_.clear();
    current_touch_ = -1;
    ++touch_generation_;
}

void EventDispatcher::end_scene_input() {
    forget_touch();
    ++scene_generation_;
}

void EventDispatcher::set_enabled_observer(std::function<void(bool)> observer) {
    observer_ = std::move(observer);
}

ListenerId EventDispatcher::add_touch_listener(Node& node, TouchListener listener) {
    const ListenerId id = next_id_++;
    listeners_.push_back(Registered{id, &node, std::move(listener), {}, true});
    return id;
}

ListenerId EventDispatcher::add_key_listener(Node& node, KeyListener listener) {
    const ListenerId id = next_id_++;
    listeners_.push_back(Registered{id, &node, {}, std::move(listener), false});
    return id;
}

EventDispatcher::Registered* EventDispatcher::find(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const Registered& r) { return r.id == id; });
    return it == listeners_.end() ? nullptr : &*it;
}

void EventDispatcher::remove_listener(ListenerId id) {
    if (Registered* r = find(id)) {
        r->alive = false;
    }
    if (dispatch_depth_ == 0) {
        sweep();
    }
}

void EventDispatcher::remove_all(const Node* node) {
    for (Registered& r : listeners_) {
        if (r.node == node) {
            r.alive = false;
        }
    }
    if (dispatch_depth_ == 0) {
        sweep();
    }
}

void EventDispatcher::sweep() {
    std::erase_if(listeners_, [](const Registered& r) { return !r.alive; });
    std::erase_if(claimed_, [this](ListenerId id) { return find(id) == nullptr; });
}

std::size_t EventDispatcher::listener_count() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const Registered& r) { return r.alive; }));
}

bool EventDispatcher::has_touch_listener(const Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [node](const Registered& r) {
        return r.alive && r.is_touch && r.node == node;
    });
}

void EventDispatcher::dispatch_touch(Scene& scene, TouchPhase phase, const Touch& touch) {
    if (!enabled_) {
        return;
    }
    if (phase == TouchPhase::began) {
        // A second finger is ignored; a new began of the same id means the end of the previous
        // touch was lost, so that one is forgotten.
        if (current_touch_ != -1 && current_touch_ != touch.id) {
            return;
        }
        claimed_.clear();
        current_touch_ = -1;
    } else if (touch.id != current_touch_) {
        return;
    }

    ++dispatch_depth_;
    if (phase == TouchPhase::began) {
        begin_touch(scene, touch);
    } else {
        // Copy: the claimers may change while they are called.
        const std::vector<ListenerId> claimers = claimed_;
        if (phase == TouchPhase::ended) {
            claimed_.clear();
            current_touch_ = -1;
        }
        const std::uint64_t generation = touch_generation_;
        for (ListenerId id : claimers) {
            if (touch_generation_ != generation) {
                break;
            }
            Registered* r = find(id);
            if (r == nullptr || !r->alive || !r->node->running()) {
                continue;
            }
            // Copy the callback: a listener added meanwhile may move the one being called.
            auto fn = phase == TouchPhase::moved ? r->touch.on_moved : r->touch.on_ended;
            if (fn) {
                fn(touch);
            }
        }
    }
    if (--dispatch_depth_ == 0) {
        sweep();
    }
}

void EventDispatcher::begin_touch(Scene& scene, const Touch& touch) {
    ListenersByNode by_node;
    for (const Registered& r : listeners_) {
        if (r.alive && r.is_touch) {
            by_node[r.node].push_back(r.id);
        }
    }
    if (by_node.empty()) {
        return;
    }
    // The order is fixed before any callback runs; nodes are never touched again after that
    // except through a listener that is still alive (a destroyed node's listeners are dead).
    std::vector<ListenerId> order;
    collect_top_down(scene, by_node, order);

    const std::uint64_t generation = touch_generation_;
    for (ListenerId id : order) {
        Registered* r = find(id);
        if (r == nullptr || !r->alive || !r->node->running() || !r->touch.on_began) {
            continue;
        }
        const bool swallow = r->touch.swallow;
        auto began = r->touch.on_began;
        const bool claims = began(touch);
        // Forgotten inside the callback (the dispatcher went off, or the scene is leaving):
        // nothing is claimed and no other listener sees this touch.
        if (touch_generation_ != generation) {
            break;
        }
        if (!claims) {
            continue;
        }
        claimed_.push_back(id);
        current_touch_ = touch.id;
        if (swallow) {
            break;
        }
    }
}

void EventDispatcher::dispatch_key_released(Scene& /*scene*/, int key_code) {
    if (!enabled_) {
        return;
    }
    std::vector<ListenerId> order;
    for (const Registered& r : listeners_) {
        if (r.alive && !r.is_touch) {
            order.push_back(r.id);
        }
    }
    ++dispatch_depth_;
    const std::uint64_t generation = scene_generation_;
    for (ListenerId id : order) {
        if (scene_generation_ != generation) {
            break;
        }
        Registered* r = find(id);
        if (r == nullptr || !r->alive || !r->node->running() || !r->key.on_released) {
            continue;
        }
        auto fn = r->key.on_released;
        fn(key_code);
    }
    if (--dispatch_depth_ == 0) {
        sweep();
    }
}

}  // namespace engine

/*
 * A tree of nodes in which a parent owns its children through unique pointers, in a list kept
 * sorted by z-order and then by arrival. A node's placement becomes a transform into its parent,
 * and chaining these up the parent links gives world space. Being on stage spreads down the tree:
 * a child added to a running node enters at once, and a removed one leaves before it is detached.
 * Actions, timers and listeners are handed to the current engine; without one, such requests are
 * dropped.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {

// Order of arrival across all nodes; breaks ties between equal z-orders.
std::uint64_t g_arrivals = 0;

}  // namespace

std::unique_ptr<Node> Node::create() {
    return std::make_unique<Node>();
}

Node::Node() = default;

// A node may outlive the engine, so the engine is told only while there is one.
Node::~Node() {
    if (Engine* engine = Engine::current()) {
        engine->node_destroyed(this);
    }
}

// ---- tree ----

Node* Node::add_child_node(std::unique_ptr<Node> child, int z, int tag) {
    if (!child) {
        warn("add_child: the child is null and is ignored");
        return nullptr;
    }
    // Taken before the move below gives ownership to the list; the caller gets it back as a
    // non-owning pointer.
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    // kNoTag leaves the child with whatever tag it already has.
    if (tag != kNoTag) {
        raw->tag_ = tag;
    }
    // Needs z_ from above to find the place. The child must be in the list before it enters the
    // stage, so that its hooks run on a node that is fully attached.
    insert_sorted(std::move(child));
    if (running_) {
        raw->enter_stage();
    }
    return raw;
}

// The fresh arrival number puts the child behind siblings of equal z: with z-orders 0, 0, 5 in the
// list, a new child of z 0 lands at index 2. The binary search needs a sorted list, so a node
// whose z_ changes must be taken out before the next insertion.
void Node::insert_sorted(std::unique_ptr<Node> child) {
    child->arrival_ = ++g_arrivals;
    const auto after = [](const std::unique_ptr<Node>& node, const std::unique_ptr<Node>& other) {
        return node->z_ < other->z_ || (node->z_ == other->z_ && node->arrival_ < other->arrival_);
    };
    auto it = std::upper_bound(children_.begin(), children_.end(), child, after);
    children_.insert(it, std::move(child));
}

void Node::remove_from_parent() {
    if (parent_ != nullptr) {
        parent_->remove_child(this);
    }
}

void Node::remove_child(Node* child) {
    if (child == nullptr || child->parent_ != this) {
        warn("remove_child: the node is not a child of this node");
        return;
    }
    // Read before exit_stage, which clears the child's running_.
    const bool on_stage = running_ || child->running_;
    child->exit_stage();
    // Exit hooks may have reordered or removed children: look the child up afterwards.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    // A hook has already removed the child, and that inner call did the detaching.
    if (it == children_.end()) {
        return;
    }
    // Moved out first, so that the erase drops an empty pointer and not the node. If the node was
    // off stage or there is no engine, it is destroyed when this function returns.
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    Engine* engine = Engine::current();
    if (on_stage && engine != nullptr) {
        // A callback of the removed subtree may still be on the call stack.
        engine->keep_until_end_of_frame(std::move(owned));
    }
}

// Looks at the list afresh on each round, because exit hooks may change it; taking from the back
// avoids shifting the rest.
void Node::remove_all_children() {
    while (!children_.empty()) {
        remove_child(children_.back().get());
    }
}

// Searches direct children only. If several share the tag, the first in z-order wins.
Node* Node::child_by_tag(int tag) const {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [tag](const auto& c) { return c->tag_ == tag; });
    return it == children_.end() ? nullptr : it->get();
}

std::size_t Node::subtree_size() const {
    std::size_t size = 1;
    for (const auto& child : children_) {
        size += child->subtree_size();
    }
    return size;
}

// ---- placement ----

void Node::set_position(Vec2 p) {
    px_ = p.x;
    py_ = p.y;
}

void Node::translate(double dx, double dy) {
    px_ += dx;
    py_ += dy;
}

void Node::set_anchor_point(Vec2 anchor) {
    anchor_ = anchor;
}

// The anchor is a fraction of the content size: (0.5, 0.5) of a 100 by 40 node gives (50, 20).
Vec2 Node::anchor_point_in_points() const {
    return {anchor_.x * content_size_.width, anchor_.y * content_size_.height};
}

void Node::set_content_size(Size size) {
    content_size_ = size;
}

void Node::set_scale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
}

void Node::set_rotation(float degrees) {
    rotation_ = degrees;
}

void Node::set_ignore_anchor_for_position(bool ignore) {
    ignore_anchor_ = ignore;
}

bool Node::shown() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

// A changed z brings a new arrival number, so the node goes last among its new equals. Setting the
// same z again keeps its place.
void Node::set_local_z_order(int z) {
    if (z == z_) {
        return;
    }
    z_ = z;
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // The search result is used without a check for end() because a node with a parent is in that
    // parent's list; add_child_node and remove_child keep the two in step.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_->insert_sorted(std::move(self));
}

// ---- spaces ----

Transform Node::node_to_parent_transform() const {
    const Vec2 anchor = anchor_point_in_points();
    double x = px_;
    double y = py_;
    if (ignore_anchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Applied from right to left: the anchor moves to the origin, then scaling, rotation and the
    // final shift. At position (10, 10) with anchor (50, 20), local (50, 20) lands on (10, 10).
    // With ignore_anchor_ the shift is (60, 30), so an unscaled, unrotated node has its local (0,
    // 0) there instead.
    return Transform::translation(x, y) * Transform::rotation_degrees(rotation_) *
           Transform::scaling(scale_x_, scale_y_) * Transform::translation(-anchor.x, -anchor.y);
}

Transform Node::node_to_world_transform() const {
    Transform t = node_to_parent_transform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // The parent's transform goes on the left, so that it acts after those nearer to the node.
        t = p->node_to_parent_transform() * t;
    }
    return t;
}

Transform Node::world_to_node_transform() const {
    return node_to_world_transform().inverse();
}

Vec2 Node::convert_to_node_space(Vec2 world) const {
    return world_to_node_transform().apply(world);
}

Vec2 Node::convert_to_world_space(Vec2 local) const {
    return node_to_world_transform().apply(local);
}

Rect Node::bounding_box() const {
    return node_to_parent_transform().apply(Rect({0, 0}, content_size_));
}

Rect Node::world_bounding_box() const {
    return node_to_world_transform().apply(Rect({0, 0}, content_size_));
}

// ---- stage ----

// Hooks may add, remove or reorder children while the list is walked, so the walk goes on
// until every child has the wanted state; an index into the list is never trusted across a
// call.
void Node::enter_stage() {
    if (running_) {
        return;
    }
    // Set before the walk, so that a child added by a hook meanwhile enters through
    // add_child_node, and a nested call returns at once.
    running_ = true;
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (!children_[i]->running_) {
                children_[i]->enter_stage();
                changed = true;
            }
        }
    }
    // Runs last: the children present have entered by the time their parent's hook is called.
    on_enter();
}

void Node::exit_stage() {
    if (!running_) {
        return;
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i]->running_) {
                children_[i]->exit_stage();
                changed = true;
            }
        }
    }
    // Cleared before the hook, so on_exit already sees the node as off stage, after its children
    // have left.
    running_ = false;
    on_exit();
    // Comes after on_exit so that timers, actions or listeners which the hook itself adds are
    // dropped too.
    if (Engine* engine = Engine::current()) {
        engine->scheduler().unschedule_all(this);
        engine->actions().remove_all(this);
        engine->dispatcher().remove_all(this);
    }
}

// ---- actions ----

Action* Node::run_action(ActionPtr action) {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        warn("run_action: no engine runs actions; the action is dropped");
        return nullptr;
    }
    return engine->actions().add(*this, std::move(action));
}

void Node::stop_action(Action* action) {
    if (Engine* engine = Engine::current(); engine != nullptr && action != nullptr) {
        engine->actions().remove(action);
    }
}

void Node::stop_all_actions() {
    if (Engine* engine = Engine::current()) {
        engine->actions().remove_all(this);
    }
}

std::size_t Node::running_action_count() const {
    Engine* engine = Engine::current();
    // Without an engine nothing can be running, hence 0.
    return engine == nullptr ? 0 : engine->actions().count(this);
}

// ---- timers ----

void Node::schedule_timer(TimerKey key, Scheduler::Callback fn, double delay_or_interval,
                          bool repeat) {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        warn("schedule: no engine runs timers; the timer is dropped");
        return;
    }
    // The node and the key together name the timer, which is how unschedule_timer and
    // timer_scheduled find it again.
    engine->scheduler().schedule(this, std::move(key), std::move(fn), delay_or_interval, repeat);
}

void Node::unschedule_timer(const TimerKey& key) {
    if (Engine* engine = Engine::current()) {
        engine->scheduler().unschedule(this, key);
    }
}

bool Node::timer_scheduled(const TimerKey& key) const {
    Engine* engine = Engine::current();
    return engine != nullptr && engine->scheduler().is_scheduled(this, key);
}

void Node::unschedule_all() {
    if (Engine* engine = Engine::current()) {
        engine->scheduler().unschedule_all(this);
    }
}

// ---- listeners ----

ListenerId Node::add_touch_listener(TouchListener listener) {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        warn("add_touch_listener: no engine delivers touches; the listener is dropped");
        return 0;
    }
    return engine->dispatcher().add_touch_listener(*this, std::move(listener));
}

ListenerId Node::add_key_listener(KeyListener listener) {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        warn("add_key_listener: no engine delivers keys; the listener is dropped");
        return 0;
    }
    return engine->dispatcher().add_key_listener(*this, std::move(listener));
}

// ---- drawing ----

void Node::visit(Canvas& canvas, const Transform& parent_to_world) const {
    // Hides the whole subtree, since the children are only reached from here.
    if (!visible_) {
        return;
    }
    const Transform world = parent_to_world * node_to_parent_transform();
    std::size_t i = 0;
    // Children with negative z are visited before the node draws itself, so they lie beneath it:
    // z-orders -1, 0, 3 give -1, the node, 0, 3. One pass is enough because the list is sorted.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        children_[i]->visit(canvas, world);
    }
    draw(canvas, world);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(canvas, world);
    }
}

void Node::draw(Canvas& /*canvas*/, const Transform& /*world*/) const {}

// Replaces the value of an existing name, so a name occurs at most once and keeps its first
// position.
void Node::set_mark(std::string_view name, std::string_view value) {
    for (auto& [key, current] : marks_) {
        if (key == name) {
            current = value;
            return;
        }
    }
    marks_.emplace_back(name, value);
}

}  // namespace engine

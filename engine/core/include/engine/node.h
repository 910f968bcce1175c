// The node tree.
//
// A parent owns its children (std::unique_ptr); everybody else keeps plain pointers, valid as
// long as the parent keeps the node. T::create() returns the owning handle, or null when the
// build fails; adding a null child is ignored with a warning.
//
// Transform (node to parent): the anchor point, in points, is the pivot of rotation and scale.
// For ordinary nodes the position is where the anchor lands in the parent; nodes that ignore the
// anchor for position (layers, scenes, menus) have their bottom-left corner at the position
// while the anchor is still their pivot.
//
// Drawing order: children by ascending z-order, equal z in the order they were added; negative z
// before the parent, the rest after it. Hidden nodes are not drawn but keep their boxes.
//
// Stage: the subtree of the running scene. A node's timers, actions and listeners only run while
// it is on the stage and end when it leaves it. Removing a node from a parent on the stage takes
// it off the stage at once and destroys it at the end of the frame, so a callback may remove
// its own node safely.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"

namespace engine {

class Canvas;
class Engine;
struct Texture;

inline constexpr int kNoTag = -1;

class Node {
  public:
    [[nodiscard]] static std::unique_ptr<Node> create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- tree ----
    // Returns the added child, or null (with a warning) when `child` is null.
    template <class T>
    T* add_child(std::unique_ptr<T> child, int z = 0, int tag = kNoTag) {
        T* raw = child.get();
        return add_child_node(std::unique_ptr<Node>(std::move(child)), z, tag) ? raw : nullptr;
    }
    Node* add_child_node(std::unique_ptr<Node> child, int z, int tag);
    void remove_from_parent();
    void remove_child(Node* child);
    void remove_all_children();
    [[nodiscard]] Node* parent() const { return parent_; }
    // In drawing order.
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    [[nodiscard]] Node* child_by_tag(int tag) const;
    // This node and all its descendants.
    [[nodiscard]] std::size_t subtree_size() const;

    // ---- placement ----
    [[nodiscard]] Vec2 position() const {
        return {static_cast<float>(px_), static_cast<float>(py_)};
    }
    void set_position(Vec2 p);
    void set_position(float x, float y) { set_position({x, y}); }
    // Moves by a delta kept in double precision, so moves that cancel out land exactly on the
    // start (used by move and jump actions).
    void translate(double dx, double dy);
    [[nodiscard]] Vec2 anchor_point() const { return anchor_; }
    void set_anchor_point(Vec2 anchor);
    [[nodiscard]] Vec2 anchor_point_in_points() const;
    [[nodiscard]] Size content_size() const { return content_size_; }
    virtual void set_content_size(Size size);
    [[nodiscard]] float scale_x() const { return scale_x_; }
    [[nodiscard]] float scale_y() const { return scale_y_; }
    void set_scale(float s) { set_scale(s, s); }
    void set_scale(float sx, float sy);
    void set_scale_x(float sx) { set_scale(sx, scale_y_); }
    void set_scale_y(float sy) { set_scale(scale_x_, sy); }
    [[nodiscard]] float rotation() const { return rotation_; }
    void set_rotation(float degrees);
    [[nodiscard]] bool ignores_anchor_for_position() const { return ignore_anchor_; }
    void set_ignore_anchor_for_position(bool ignore);

    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    void set_opacity(std::uint8_t opacity) { opacity_ = opacity; }
    [[nodiscard]] bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    // Visible, and so are all its ancestors.
    [[nodiscard]] bool shown() const;

    [[nodiscard]] int z_order() const { return z_; }
    void set_local_z_order(int z);
    [[nodiscard]] int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }

    // ---- spaces ----
    [[nodiscard]] Transform node_to_parent_transform() const;
    [[nodiscard]] Transform node_to_world_transform() const;
    [[nodiscard]] Transform world_to_node_transform() const;
    [[nodiscard]] Vec2 convert_to_node_space(Vec2 world) const;
    [[nodiscard]] Vec2 convert_to_world_space(Vec2 local) const;
    // The content rectangle under the node-to-parent transform, in the parent's space.
    [[nodiscard]] Rect bounding_box() const;
    [[nodiscard]] Rect world_bounding_box() const;

    // ---- stage ----
    [[nodiscard]] bool running() const { return running_; }

    // ---- actions ----
    Action* run_action(ActionPtr action);
    void stop_action(Action* action);
    void stop_all_actions();
    [[nodiscard]] std::size_t running_action_count() const;

    // ---- timers (keyed by the callback) ----
    template <class T>
    void schedule_once(void (T::*fn)(float), float delay) {
        schedule_timer(TimerKey::of(fn), bind_timer(fn), delay, false);
    }
    // Every `interval` seconds; 0 means every frame.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0.0f) {
        schedule_timer(TimerKey::of(fn), bind_timer(fn), interval, true);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unschedule_timer(TimerKey::of(fn));
    }
    template <class T>
    [[nodiscard]] bool is_scheduled(void (T::*fn)(float)) const {
        return timer_scheduled(TimerKey::of(fn));
    }
    void schedule_timer(TimerKey key, Scheduler::Callback fn, double delay_or_interval,
                        bool repeat);
    void unschedule_timer(const TimerKey& key);
    [[nodiscard]] bool timer_scheduled(const TimerKey& key) const;
    void unschedule_all();

    // ---- listeners ----
    ListenerId add_touch_listener(TouchListener listener);
    ListenerId add_key_listener(KeyListener listener);

    // ---- description (traces, replays, tests) ----
    // "node", "sprite", "layer", "scene", "menu", "button", "label", "particles", ...
    [[nodiscard]] virtual std::string_view kind() const { return "node"; }
    // The class name of screens, popups and panels; empty for plain engine nodes.
    [[nodiscard]] virtual std::string_view class_name() const { return {}; }
    // The image currently shown, if any.
    [[nodiscard]] virtual const Texture* image() const { return nullptr; }
    // Named states the game gives a node (a face's expression), written into node dumps after
    // the node's own fields, in the order first set. Setting a name again changes its value.
    void set_mark(std::string_view name, std::string_view value);
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& marks() const {
        return marks_;
    }

    // ---- drawing ----
    void visit(Canvas& canvas, const Transform& parent_to_world) const;

  protected:
    // Draws this node alone; `world` is its node-to-world transform.
    virtual void draw(Canvas& canvas, const Transform& world) const;
    // Hooks for subclasses; the engine has already entered or left the children.
    virtual void on_enter() {}
    virtual void on_exit() {}

  private:
    friend class Engine;

    template <class T>
    Scheduler::Callback bind_timer(void (T::*fn)(float)) {
        T* self = static_cast<T*>(this);
        return [self, fn](float dt) { (self->*fn)(dt); };
    }
    void enter_stage();
    void exit_stage();
    void insert_sorted(std::unique_ptr<Node> child);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    double px_ = 0, py_ = 0;
    Vec2 anchor_;
    Size content_size_;
    float scale_x_ = 1.0f, scale_y_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignore_anchor_ = false;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    int tag_ = kNoTag;
    std::vector<std::pair<std::string, std::string>> marks_;
};

}  // namespace engine

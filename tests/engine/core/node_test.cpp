/*
 * Checks how nodes place, draw and own their children, through the results a caller can see. The
 * transform tests run on plain nodes without an engine and compare boxes and converted points with
 * hand-worked numbers. The drawing tests visit a tree with a canvas that records marks instead of
 * painting. The stage tests use the engine fixture and a shared journal, where probes write their
 * entering, leaving and destruction, so one vector comparison checks the order of events. Stepping
 * the engine matters there, because nodes removed from the stage are freed at the end of a frame.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/layer.h"
#include "engine_fixture.h"

namespace engine {
namespace {

// Compares edges, not origin and size, so a failure names the side that is off. The tolerance
// absorbs float error from the sines and cosines of rotated cases.
void expect_rect_near(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min_x(), expected.min_x(), 1e-3);
    EXPECT_NEAR(actual.min_y(), expected.min_y(), 1e-3);
    EXPECT_NEAR(actual.max_x(), expected.max_x(), 1e-3);
    EXPECT_NEAR(actual.max_y(), expected.max_y(), 1e-3);
}

struct BoxCase {
    const char* what;
    // When true, the position places the unscaled bottom-left corner, while the anchor still
    // serves as pivot for scale and rotation.
    bool ignore_anchor;
    Vec2 anchor;
    Vec2 position;
    float scale_x, scale_y;
    float rotation;
    Rect expected;
};

// A 100 × 50 node.
TEST(NodeTransform, BoundingBoxPivotsOnTheAnchor) {
    // Expected boxes are x, y, width, height. With the anchor ignored, position (10, 20) puts the
    // middle at (60, 45); doubling about it reaches 100 left and 50 down, giving (-40, -5). The
    // quarter turn sends (x, y) to (y, -x), so 0..100 across becomes -100..0 in height.
    const BoxCase cases[] = {
        {"anchor lands on the position",
         false,
         {0.5f, 0.5f},
         {200, 300},
         1,
         1,
         0,
         {150, 275, 100, 50}},
        {"scaled about the anchor",
         false,
         {0.5f, 0.5f},
         {200, 300},
         2,
         0.5f,
         0,
         {100, 287.5f, 200, 25}},
        {"bottom-left anchor", false, {0, 0}, {10, 20}, 2, 2, 0, {10, 20, 200, 100}},
        {"quarter turn clockwise", false, {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"turned about its middle", false, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, {175, 250, 50, 100}},
        {"corner at the position, scaled about the middle",
         true,
         {0.5f, 0.5f},
         {10, 20},
         2,
         2,
         0,
         {-40, -5, 200, 100}},
        {"corner at the position, top-right pivot",
         true,
         {1, 1},
         {0, 0},
         0.5f,
         0.5f,
         0,
         {50, 25, 50, 25}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node node;
        node.set_content_size({100, 50});
        node.set_ignore_anchor_for_position(c.ignore_anchor);
        node.set_anchor_point(c.anchor);
        node.set_position(c.position);
        node.set_scale(c.scale_x, c.scale_y);
        node.set_rotation(c.rotation);
        expect_rect_near(node.bounding_box(), c.expected);
    }
}

TEST(NodeTransform, RotatedBoxIsTheHullOfItsCorners) {
    Node node;
    node.set_content_size({100, 100});
    node.set_anchor_point({0.5f, 0.5f});
    node.set_position(0, 0);
    node.set_rotation(45);
    // A corner lies 50 * sqrt(2), about 70.7, from the middle; at 45 degrees the four corners sit
    // on the axes, so that is the reach on each side.
    const float half_diagonal = 50 * std::sqrt(2.0f);
    expect_rect_near(node.bounding_box(),
                     {-half_diagonal, -half_diagonal, 2 * half_diagonal, 2 * half_diagonal});
    // Clockwise: the right-hand middle of the content goes down.
    const Vec2 right = node.convert_to_world_space({100, 50});
    EXPECT_NEAR(right.x, 50 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(right.y, -50 / std::sqrt(2.0f), 1e-3);
}

// The screens' anchor at the top middle keeps the top edge in place when the banner shrinks them.
TEST(NodeTransform, LayerScaledAboutItsTopEdgeKeepsTheTop) {
    auto layer = Layer::create();
    // The box below starts at x = 0 although the anchor is 0.5, so a layer's position places its
    // corner and the anchor acts as pivot, here (384, 1024).
    layer->set_anchor_point({0.5f, 1.0f});
    layer->set_position(0, 0);
    layer->set_scale(1.0f, 0.9f);
    const Rect box = layer->bounding_box();
    EXPECT_FLOAT_EQ(box.max_y(), 1024);
    // The height shrinks to 921.6 below a fixed top, which leaves the bottom at 102.4.
    EXPECT_FLOAT_EQ(box.min_y(), 1024 * 0.1f);
    EXPECT_FLOAT_EQ(box.min_x(), 0);
    EXPECT_FLOAT_EQ(box.max_x(), 768);
    // Going back divides by the scale: 90 below the top on screen is 100 below it in the layer,
    // hence 1024 - 100 = 924.
    const Vec2 local = layer->convert_to_node_space({384, 1024 - 90});
    EXPECT_NEAR(local.x, 384, 1e-3);
    EXPECT_NEAR(local.y, 924, 1e-3);
}

struct ConversionCase {
    const char* what;
    Vec2 parent_position;
    float parent_scale;
    float parent_rotation;
    Vec2 local;
    Vec2 world;
};

// A child at the local point, under a parent node of no size: the conversions run the whole chain
// (scene, parent, child) both ways.
TEST(NodeTransform, ConversionsRunThroughTheWholeChain) {
    // In the turned parent, (5, 0) is scaled to (10, 0), turned clockwise to (0, -10), then moved
    // by (10, 10) to (10, 0). Any other order of the three steps gives a different point.
    const ConversionCase cases[] = {
        {"moved strip", {-300, 40}, 1, 0, {350, 10}, {50, 50}},
        {"scaled screen", {100, 100}, 0.5f, 0, {40, -20}, {120, 90}},
        {"turned parent", {10, 10}, 2, 90, {5, 0}, {10, 0}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Node* parent = scene.add_child(Node::create());
        parent->set_position(c.parent_position);
        parent->set_scale(c.parent_scale);
        parent->set_rotation(c.parent_rotation);
        Node* child = parent->add_child(Node::create());
        child->set_position(c.local);

        const Vec2 world = parent->convert_to_world_space(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        const Vec2 back = parent->convert_to_node_space(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
        // The child has no size, so its world box shrinks to its own position and can be compared
        // with the converted point.
        const Vec2 corner = child->world_bounding_box().origin;
        EXPECT_NEAR(corner.x, c.world.x, 1e-4);
        EXPECT_NEAR(corner.y, c.world.y, 1e-4);
    }
}

TEST(NodeTransform, CollapsedParentContainsNoPoint) {
    Node parent;
    parent.set_scale(0);
    // A scale of zero has no inverse. The exact result is left open; it must just fall outside a
    // rectangle reaching a million units each way, so a touch cannot hit a collapsed node.
    const Vec2 local = parent.convert_to_node_space({0, 0});
    EXPECT_FALSE(Rect(-1e6f, -1e6f, 2e6f, 2e6f).contains_point(local));
}

// Records the order in which colour layers are drawn, by their red value.
class OrderCanvas : public Canvas {
  public:
    void draw_image(const Texture&, const Transform&, Size, std::uint8_t) override {}
    // The red channel carries the mark, so a layer's identity survives into the draw call without
    // the canvas knowing about nodes.
    void draw_rect(const Transform&, Size, Color4B color) override { order.push_back(color.r); }
    void draw_text(std::string_view, const TextStyle&, const Transform&, Size,
                   std::uint8_t) override {}
    void draw_particles(const Texture*, const ParticleQuad*, std::size_t, bool) override {}
    std::vector<int> order;
};

// The mark is narrowed to a byte, so it must lie in 0..255 to come back unchanged. The parent owns
// the layer; the returned pointer is just for further calls.
ColorLayer* add_marked(Node& parent, int mark, int z) {
    return parent.add_child(ColorLayer::create({static_cast<std::uint8_t>(mark), 0, 0, 255}, {}),
                            z);
}

class DrawingOrder : public ::testing::Test {
  protected:
    std::vector<int> draw() {
        // A fresh canvas for each pass keeps marks of an earlier draw out of the result.
        OrderCanvas canvas;
        root.visit(canvas, Transform::identity());
        return canvas.order;
    }
    ColorLayer root{{100, 0, 0, 255}, {}};
};

TEST_F(DrawingOrder, ByZThenArrivalWithNegativeZBeforeTheParent) {
    add_marked(root, 1, 2);
    add_marked(root, 2, 0);
    add_marked(root, 3, -1);
    add_marked(root, 4, 0);
    add_marked(root, 5, -1);
    ColorLayer* nested = add_marked(root, 6, 1);
    // A negative z counts among siblings: 7 comes before its parent 6, but not before the root,
    // although -5 is below the -1 of 3 and 5.
    add_marked(*nested, 7, -5);
    add_marked(*nested, 8, 0);
    EXPECT_EQ(draw(), (std::vector<int>{3, 5, 100, 2, 4, 7, 6, 8, 1}));
}

TEST_F(DrawingOrder, NewZOrderGoesAfterItsEqualsAndHiddenSubtreesAreSkipped) {
    ColorLayer* first = add_marked(root, 1, 0);
    add_marked(root, 2, 3);
    ColorLayer* hidden = add_marked(root, 3, 3);
    add_marked(*hidden, 4, 0);
    // The new z puts this layer behind 2, which already had 3. Had it kept its old arrival place,
    // 1 would be drawn before 2.
    first->set_local_z_order(3);
    hidden->set_visible(false);
    EXPECT_EQ(draw(), (std::vector<int>{100, 2, 1}));
    EXPECT_EQ(first->z_order(), 3);
    EXPECT_FALSE(hidden->shown());
    EXPECT_TRUE(first->shown());
}

// A node that notes its stage hooks and its destruction.
class Probe : public Node {
  public:
    // The journal is held by reference, so it must outlive the probe, whose destructor still
    // writes to it.
    explicit Probe(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    ~Probe() override { journal_.push_back(name_ + ":freed"); }

  protected:
    void on_enter() override { journal_.push_back(name_ + ":enter"); }
    void on_exit() override { journal_.push_back(name_ + ":exit"); }

  private:
    std::vector<std::string>& journal_;
    std::string name_;
};

// First base: the journal outlives the engine, whose teardown still writes into it.
struct JournalHolder {
    std::vector<std::string> journal;
};

class NodeStage : public JournalHolder, public EngineFixture {
  protected:
    Probe* add_probe(Node& parent, const std::string& name) {
        return parent.add_child(std::make_unique<Probe>(journal, name));
    }
};

TEST_F(NodeStage, NullChildIsIgnoredWithAWarning) {
    EXPECT_EQ(scene().add_child(std::unique_ptr<Node>()), nullptr);
    EXPECT_TRUE(scene().children().empty());
    ASSERT_EQ(log().warnings().size(), 1u);
}

TEST_F(NodeStage, AddingToTheStageEntersTheSubtreeChildrenFirst) {
    auto branch = std::make_unique<Probe>(journal, "branch");
    branch->add_child(std::make_unique<Probe>(journal, "leaf"));
    // The branch is not on a stage yet, so giving it a child runs no hook.
    EXPECT_TRUE(journal.empty());
    Probe* added = scene().add_child(std::move(branch));
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf:enter", "branch:enter"}));
    EXPECT_TRUE(added->running());
    EXPECT_TRUE(added->children().front()->running());
}

TEST_F(NodeStage, RemovedFromTheStageLeavesAtOnceAndIsFreedAtTheEndOfTheFrame) {
    Probe* node = add_probe(scene(), "node");
    add_probe(*node, "leaf");
    // Drops the two enter entries, leaving the removal's own events.
    journal.clear();
    node->remove_from_parent();
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf:exit", "node:exit"}));
    EXPECT_TRUE(scene().children().empty());
    // The node is freed before its leaf because a derived destructor's body runs before the base
    // class releases the children.
    step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"leaf:exit", "node:exit", "node:freed", "leaf:freed"}));
}

TEST_F(NodeStage, RemovedOffTheStageIsFreedAtOnce) {
    Node holder;
    Probe* node = add_probe(holder, "node");
    // The holder is not on a stage, so no enter or exit is noted and there is no frame end to wait
    // for; the pointer dangles after this call.
    holder.remove_child(node);
    EXPECT_EQ(journal, (std::vector<std::string>{"node:freed"}));
}

TEST_F(NodeStage, RemovingAllChildrenOnTheStage) {
    add_probe(scene(), "a");
    add_probe(scene(), "b");
    scene().remove_all_children();
    EXPECT_TRUE(scene().children().empty());
    // Children leave in reverse order of arrival.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "b:enter", "b:exit", "a:exit"}));
    step();
    // Four hook entries plus two destructions; the order of the last two is left open.
    EXPECT_EQ(journal.size(), 6u);
}

// Leaves its parent as soon as it reaches the stage, shifting the siblings after it.
class Quitter : public Node {
  protected:
    // Removes itself while the parent is still walking its children. A plain index walk would then
    // skip the next sibling, which has slid into the freed slot.
    void on_enter() override { remove_from_parent(); }
};

TEST_F(NodeStage, HooksChangingTheListStillLeaveEveryChildEntered) {
    auto branch = Node::create();
    branch->add_child(std::make_unique<Quitter>());
    Node* first = branch->add_child(Node::create());
    Node* second = branch->add_child(Node::create());
    scene().add_child(std::move(branch));
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(second->running());
    EXPECT_EQ(first->parent()->children().size(), 2u);
    step();
}

TEST_F(NodeStage, TagsAndLookups) {
    Node* tagged = scene().add_child(Node::create(), 0, 7);
    // Ownership is released to keep the address and handed back two lines later; nothing in
    // between may leave the test.
    Node* own = Node::create().release();
    own->set_tag(9);
    scene().add_child(std::unique_ptr<Node>(own));
    EXPECT_EQ(scene().child_by_tag(7), tagged);
    EXPECT_EQ(scene().child_by_tag(9), own);
    EXPECT_EQ(scene().child_by_tag(8), nullptr);
    tagged->add_child(Node::create());
    // Counts the scene itself, its two children and the grandchild.
    EXPECT_EQ(scene().subtree_size(), 4u);
}

TEST(NodeWithoutEngine, TransformsWorkAndTimersAreRefused) {
    // The rest is meaningful just without a live engine, so the test stops here if one is left
    // over.
    ASSERT_EQ(Engine::current(), nullptr);
    Layer layer;
    EXPECT_EQ(layer.content_size(), Size(768, 1024));
    layer.set_position(5, 6);
    EXPECT_EQ(layer.bounding_box().origin, Vec2(5, 6));
    EXPECT_EQ(layer.run_action(ActionPtr()), nullptr);
    EXPECT_EQ(layer.running_action_count(), 0u);
}

}  // namespace
}  // namespace engine

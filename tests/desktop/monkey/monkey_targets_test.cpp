/*
 * Checks how the monkey chooses where to touch and drag. Each test builds a small scene, has
 * TouchTargets collect its nodes, then draws many points or paths with a seeded generator and
 * compares the shares with the expected weights. The targets reflect the scene as it was at
 * collect, so a test that changes pictures, visibility or actions collects again before drawing.
 * What touched_down has learned about tools outlasts a new collect. Because the shares are
 * statistical, the tests use wide bounds and fixed seeds.
 */
#include "desktop/monkey/monkey_targets.h"

#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "tests/engine/core/engine_fixture.h"

namespace desktop {
namespace {

// The sizes matter to the tests: bg.png fills the 768 by 1024 design, and the tile's 100 by 80
// sets the boxes that picks are counted in.
engine::AssetCatalogue catalogue() {
    engine::AssetCatalogue c;
    std::string error;
    EXPECT_TRUE(
        c.parse("bg.png 768x1024 rect #102030\n"
                "tile.png 100x80 rounded #7fc8f8\n"
                "slot.png 90x70 rounded #f8c87f\n",
                "test", error))
        << error;
    return c;
}

class TouchTargetsTest : public engine::EngineFixture {
  protected:
    TouchTargetsTest() : EngineFixture({}, catalogue()) {}

    // Without a parent the sprite goes straight into the scene. The returned pointer does not own
    // it: the node belongs to its parent.
    engine::Sprite* add(std::string_view image, engine::Vec2 at, engine::Node* parent = nullptr) {
        auto sprite = engine::Sprite::create(image);
        sprite->set_position(at);
        return (parent ? parent : &scene())->add_child(std::move(sprite));
    }

    // How many of `picks` points land in `box`.
    int landing_in(const TouchTargets& targets, const engine::Rect& box, int picks) {
        // A fresh generator with a fixed seed gives each call the same random numbers, so counts
        // can be repeated and do not depend on earlier calls.
        std::mt19937 rng(3);
        int inside = 0;
        for (int i = 0; i < picks; ++i) {
            const engine::Vec2 p = targets.pick(rng);
            // The largest whole points inside a 768 by 1024 design are 767 and 1023, hence the
            // inclusive bounds.
            EXPECT_TRUE(p.x >= 0 && p.x <= 767 && p.y >= 0 && p.y <= 1023) << p.x << " " << p.y;
            EXPECT_EQ(p.x, std::round(p.x));
            EXPECT_EQ(p.y, std::round(p.y));
            inside += box.contains_point(p) ? 1 : 0;
        }
        return inside;
    }
};

TEST_F(TouchTargetsTest, OnlyShownNodesThatMeetTheDesignAreTargets) {
    add("tile.png", {200, 300});
    add("tile.png", {2000, 2000});  // parked
    add("tile.png", {500, 500})->set_visible(false);
    engine::Node* hidden_parent = scene().add_child(engine::Node::create());
    // The tile added below is itself visible and on screen, so looking at a node's own flag alone
    // would wrongly count it.
    hidden_parent->set_visible(false);
    add("tile.png", {300, 700}, hidden_parent);
    add("tile.png", {-40, 900});                // half off the left edge: still a target
    add("tile.png", {400, 400})->set_scale(0);  // shrunk to nothing
    TouchTargets targets;
    targets.collect(scene());
    // Of the six tiles, the plain first one and the one across the left edge remain.
    EXPECT_EQ(targets.size(), 2u);
}

TEST_F(TouchTargetsTest, MostPicksLandOnTheTargetsAndTheRestAnywhere) {
    add("bg.png", {384, 512});
    const engine::Sprite* tile = add("tile.png", {200, 300});
    TouchTargets targets;
    targets.collect(scene());
    ASSERT_EQ(targets.size(), 2u);
    // The tile covers 1 % of the design, the background all of it at a small weight.
    const int on_tile = landing_in(targets, tile->world_bounding_box(), 4000);
    // Picks spread evenly would put about 40 of 4000 on the tile; with the targets weighted it
    // must get between 2800 and 3600.
    EXPECT_GT(on_tile, 4000 * 70 / 100);
    EXPECT_LT(on_tile, 4000 * 90 / 100);
}

TEST_F(TouchTargetsTest, PicturesAndButtonsGetEqualShares) {
    const engine::Sprite* picture = add("tile.png", {200, 300});
    auto button = engine::ImageButton::create("tile.png", "tile.png", [](engine::Node*) {});
    button->set_position({600, 800});
    auto* menu = scene().add_child(engine::Menu::create(std::move(button)));
    // With the menu at the origin, the button's position within it is also its position in the
    // scene.
    menu->set_position({0, 0});
    const engine::Rect button_box = menu->children().front()->world_bounding_box();
    TouchTargets targets;
    targets.collect(scene());
    ASSERT_EQ(targets.size(), 2u);
    for (const engine::Rect& box : {picture->world_bounding_box(), button_box}) {
        const int share = landing_in(targets, box, 4000);
        // Each box must get 1520 to 1880 of its 4000 picks. The two shares together stay below the
        // whole because some picks go anywhere.
        EXPECT_GT(share, 4000 * 38 / 100);
        EXPECT_LT(share, 4000 * 47 / 100);
    }
}

TEST_F(TouchTargetsTest, NodesStackedOnOneBoxAreOneSpot) {
    add("tile.png", {200, 300});
    add("tile.png", {200, 300});
    add("tile.png", {200, 300});
    const engine::Sprite* other = add("tile.png", {600, 800});
    TouchTargets targets;
    targets.collect(scene());
    ASSERT_EQ(targets.size(), 2u);
    // Were the stacked tiles weighed one by one, the lone tile would get only a quarter of the
    // picks aimed at targets; as one spot against another it gets half.
    const int on_other = landing_in(targets, other->world_bounding_box(), 4000);
    EXPECT_GT(on_other, 4000 * 38 / 100);
    EXPECT_LT(on_other, 4000 * 47 / 100);
}

// A strip of tool slots under a face, as in the spa: drags from node to node.
class DragTargetsTest : public TouchTargetsTest {
  protected:
    DragTargetsTest() {
        add("bg.png", {384, 512});
        face_ = add("tile.png", {384, 650});
        face_->set_scale(3);
        // The slots stand at x = 100, 270, 440 and 610. Being 100 wide, they leave gaps of 70, so
        // a point lies on at most one slot, which the tests use to tell where a drag began.
        for (int i = 0; i < 4; ++i) {
            slots_.push_back(add("tile.png", {100.0f + 170.0f * static_cast<float>(i), 80}));
        }
    }

    [[nodiscard]] static bool inside(const engine::Node* node, engine::Vec2 p) {
        return node->world_bounding_box().contains_point(p);
    }

    // The node-to-node drags of `draws` draws, from targets collected now.
    std::vector<DragPath> drags(const TouchTargets& targets, int draws, std::uint32_t seed = 5) {
        std::mt19937 rng(seed);
        std::vector<DragPath> paths;
        for (int i = 0; i < draws; ++i) {
            if (const auto path = targets.pick_drag(rng)) {
                paths.push_back(*path);
            }
        }
        return paths;
    }

    engine::Sprite* face_ = nullptr;
    std::vector<engine::Sprite*> slots_;
};

TEST_F(DragTargetsTest, DragsRunFromOneShownNodeOnToOrAcrossAnother) {
    TouchTargets targets;
    targets.collect(scene());
    const std::vector<DragPath> paths = drags(targets, 2000);
    // The rest of the drags are the caller's: from a tap's point to near it.
    EXPECT_GT(paths.size(), 2000u * (TouchTargets::kNodeToNodePercent - 5) / 100);
    // The share may miss the percentage by five points either way, which allows for the chance in
    // 2000 draws.
    EXPECT_LT(paths.size(), 2000u * (TouchTargets::kNodeToNodePercent + 5) / 100);
    int across = 0;
    int slot_to_face = 0;
    for (const DragPath& path : paths) {
        for (const engine::Vec2 p : {path.from, path.to}) {
            ASSERT_TRUE(p.x >= 0 && p.x <= 767 && p.y >= 0 && p.y <= 1023) << p.x << " " << p.y;
            EXPECT_EQ(p.x, std::round(p.x));
            EXPECT_EQ(p.y, std::round(p.y));
        }
        std::vector<const engine::Node*> starts;
        for (const engine::Node* node : slots_) {
            if (inside(node, path.from)) {
                starts.push_back(node);
            }
        }
        if (inside(face_, path.from)) {
            starts.push_back(face_);
        }
        // Must stop the test here, since starts[0] is read below and an empty list would have no
        // such element.
        ASSERT_EQ(starts.size(), 1u) << "a drag starts on one node, not the background";
        // It ends on, or passes over, a node other than its start: some point of the path
        // (sampled as the moves are) lies on one.
        bool over_another = false;
        // Starts at 1 because the point at 0 is the start itself, and stops at the first hit. A
        // path from one slot to the far side of its neighbour passes although its end lies on no
        // node.
        for (int k = 1; k <= 100 && !over_another; ++k) {
            const engine::Vec2 p =
                path.from + (path.to - path.from) * (static_cast<float>(k) / 100);
            for (const engine::Node* node : slots_) {
                over_another = over_another || (node != starts[0] && inside(node, p));
            }
            over_another = over_another || (face_ != starts[0] && inside(face_, p));
        }
        EXPECT_TRUE(over_another) << path.from.x << "," << path.from.y << " -> " << path.to.x << ","
                                  << path.to.y;
        across += path.across ? 1 : 0;
        slot_to_face += starts[0] != face_ && inside(face_, path.to) ? 1 : 0;
    }
    // About half of the drags are flagged as across, with ten points allowed either way.
    EXPECT_GT(across, static_cast<int>(paths.size()) * 40 / 100);
    EXPECT_LT(across, static_cast<int>(paths.size()) * 60 / 100);
    EXPECT_GT(slot_to_face, 0);
}

TEST_F(DragTargetsTest, ATouchedDownPictureThatLeavesItsSpotIsATool) {
    // Tools are known by picture, so this slot needs its own: with tile.png, learning from it
    // would mark the face and the other slots as well.
    slots_[1]->set_image("slot.png");
    TouchTargets targets;
    targets.collect(scene());
    // Touched down, the tile stays where it was: no tool.
    targets.touched_down(slots_[0]->position(), scene());
    // Only the background there: nothing to learn.
    targets.touched_down({5, 1000}, scene());
    // On another screen now: what was touched took the player there.
    const engine::Vec2 slot_point = slots_[1]->position();
    engine::Sprite* moved = slots_[1];
    moved->set_position({2000, 2000});
    // An empty root plays the new screen. The slot has left its spot by now, yet under another
    // root that must teach nothing.
    auto other_screen = engine::Node::create();
    targets.touched_down(slot_point, *other_screen);
    EXPECT_FALSE(targets.is_tool("tile.png"));
    EXPECT_FALSE(targets.is_tool("slot.png"));
    EXPECT_FALSE(targets.is_tool("bg.png"));
    // Picked up: the slot left its spot on the same screen.
    targets.touched_down(slot_point, scene());
    EXPECT_TRUE(targets.is_tool("slot.png"));
    // The slot is back in its place and collected again, which must not undo what was learned.
    moved->set_position(slot_point);
    targets.collect(scene());  // what was learned stays
    EXPECT_TRUE(targets.is_tool("slot.png"));
}

TEST_F(DragTargetsTest, MovingNodesAndToolsAreLikelierStartsAndToolsWorkAcross) {
    // Slot 0 pulses, slot 1 is a tool, slot 2 both, slot 3 neither; a tool is known by its
    // picture, so slots 1 and 2 show their own.
    for (engine::Sprite* slot : {slots_[1], slots_[2]}) {
        slot->set_image("slot.png");
    }
    // The pulsing must begin before collect, which is when the targets take in the state of the
    // scene.
    for (engine::Sprite* slot : {slots_[0], slots_[2]}) {
        slot->run_action(engine::repeat_forever(engine::scale_to(0.5, 0.9f)));
    }
    TouchTargets targets;
    targets.collect(scene());
    const engine::Vec2 at = slots_[1]->position();
    // Hiding a slot makes it leave its spot just as moving it does. It is shown again and
    // collected afterwards, because a hidden node is no target and could not start a drag.
    slots_[1]->set_visible(false);
    targets.touched_down(at, scene());
    slots_[1]->set_visible(true);
    targets.collect(scene());
    ASSERT_TRUE(targets.is_tool("slot.png"));

    const double moving = TouchTargets::kMovingStartWeight;
    const double tool = TouchTargets::kToolStartWeight;
    // The two weights multiply for a slot that both moves and is a tool. If they were 3 and 4, the
    // slots would weigh 3, 4, 12 and 1, and with the face the total would be 21.
    const std::array<double, 4> weights{moving, tool, moving * tool, 1};
    const double total = moving + tool + moving * tool + 1 + 1;  // and the face
    std::array<int, 4> starts{};
    const std::vector<DragPath> paths = drags(targets, 4000);
    for (const DragPath& path : paths) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (inside(slots_[i], path.from)) {
                ++starts[i];
                EXPECT_EQ(path.from_tool, i == 1 || i == 2);
                // A drag that starts on a tool must go across; for other starts either kind is
                // accepted.
                EXPECT_TRUE(!path.from_tool || path.across);
            }
        }
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Compares each slot's part of all the paths found, not of the 4000 draws, since some
        // draws give no path.
        EXPECT_NEAR(static_cast<double>(starts[i]) / static_cast<double>(paths.size()),
                    weights[i] / total, 0.03)
            << "slot " << i;
    }
}

TEST_F(DragTargetsTest, AChildStartsMostlyOnThePulsingSlotAndRubsTheLargestFigure) {
    TouchTargets targets;
    targets.collect(scene());
    std::mt19937 rng(8);
    EXPECT_EQ(targets.largest_figure(), face_->world_bounding_box())
        << "the face, not the background";
    slots_[2]->run_action(engine::repeat_forever(engine::scale_to(0.5, 0.9f)));
    targets.collect(scene());
    int on_pulsing = 0;
    constexpr int kStarts = 2000;
    for (int i = 0; i < kStarts; ++i) {
        const auto start = targets.pick_child_start(rng);
        ASSERT_TRUE(start);
        on_pulsing += inside(slots_[2], *start) ? 1 : 0;
    }
    // The pulsing slot against three still ones and the face.
    const double moving = TouchTargets::kChildMovingWeight;
    // The four still nodes weigh 1 each, so a moving weight of 6, say, would give 6 / 10 = 0.6.
    // The background has no part in the sum.
    EXPECT_NEAR(static_cast<double>(on_pulsing) / kStarts, moving / (moving + 4), 0.03);

    TouchTargets only_background;
    // Takes the face and the slots out of the scene, so face_ and slots_ must not be used from
    // here on.
    scene().remove_all_children();
    add("bg.png", {384, 512});
    only_background.collect(scene());
    // A background on its own offers neither a place to start nor a figure to rub, and both
    // answers are empty rather than the whole design.
    EXPECT_FALSE(only_background.pick_child_start(rng));
    EXPECT_FALSE(only_background.largest_figure());
}

TEST_F(DragTargetsTest, TheSameSeedDrawsTheSameDrags) {
    TouchTargets targets;
    targets.collect(scene());
    const std::vector<DragPath> a = drags(targets, 200, 9);
    const std::vector<DragPath> b = drags(targets, 200, 9);
    const std::vector<DragPath> c = drags(targets, 200, 10);
    ASSERT_EQ(a.size(), b.size());
    // Another seed may give another number of paths, which already counts as a difference; it is
    // also why the loop checks the index before reading c.
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].from, b[i].from);
        EXPECT_EQ(a[i].to, b[i].to);
        differs = differs || (i < c.size() && !(a[i].from == c[i].from));
    }
    EXPECT_TRUE(differs);
}

TEST_F(TouchTargetsTest, WithoutTargetsPicksSpreadOverTheDesign) {
    TouchTargets targets;
    targets.collect(scene());
    // The box is half the design's width and half its height, so a quarter of the 2000 picks,
    // about 500, should land in it.
    const int low_left = landing_in(targets, engine::Rect(0, 0, 384, 512), 2000);
    EXPECT_GT(low_left, 400);
    EXPECT_LT(low_left, 600);
}

}  // namespace
}  // namespace desktop

/*
 * Plays touches through the engine's input queue against a menu of image buttons, one frame per
 * phase. The record of senders tells which button fired, and the touch count of the layer behind
 * the menu tells whether the menu let a touch through. The fixture's node pointers do not own
 * anything, so after a test removes a node and steps the engine, the matching pointer must not be
 * used.
 */
#include "engine/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/texture.h"
#include "engine_fixture.h"

namespace engine {
namespace {

AssetCatalogue button_catalogue() {
    AssetCatalogue catalogue;
    for (const char* name : {"btn.png", "btn_on.png"}) {
        catalogue.add(name, CatalogueEntry{{64, 64}, {}});
    }
    catalogue.add("wide.png", CatalogueEntry{{120, 40}, {}});
    return catalogue;
}

// A screen layer with a non-swallowing listener that claims every touch, holding a menu with
// one 64x64 button at (100, 100).
class MenuTest : public EngineFixture {
  protected:
    // The catalogue supplies the image sizes, and the buttons take their content size from them.
    MenuTest() : EngineFixture(AssetRoots{}, button_catalogue()) {}

    void SetUp() override {
        screen = scene().add_child(Layer::create());
        TouchListener listener;
        listener.on_began = [this](const Touch&) {
            ++screen_touches;
            // Claims without swallowing. The menu lies deeper in the tree and is drawn later, so
            // it gets each touch before this layer does.
            return true;
        };
        screen->add_touch_listener(std::move(listener));
        holder = screen->add_child(Node::create());
        button = make_button("btn.png", "btn_on.png");
        menu = holder->add_child(Menu::create(std::unique_ptr<ImageButton>(button)));
        // The anchor is the centre, so the 64x64 box spans 68 to 132 on both axes.
        button->set_position(100, 100);
    }

    // The caller must hand the raw pointer to a unique_ptr at once, as nothing owns the button in
    // between. Releasing it lets a test keep the pointer after the menu has taken the button over.
    ImageButton* make_button(const char* normal, const char* pressed) {
        return ImageButton::create(normal, pressed,
                                   [this](Node* sender) { senders.push_back(sender); })
            .release();
    }

    void send(TouchPhase phase, Vec2 world) {
        // The queue takes view coordinates, while the tests think in world coordinates.
        engine().queue_touch(phase, 0, engine().world_to_view(world));
        // Delivers the phase and finishes the frame, which also frees nodes removed earlier.
        engine().step();
    }

    Layer* screen = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    ImageButton* button = nullptr;
    int screen_touches = 0;
    std::vector<Node*> senders;
};

constexpr Vec2 kInside{100, 100};
constexpr Vec2 kEdge{132, 68};  // a corner of the button's box
constexpr Vec2 kOutside{200, 100};

TEST_F(MenuTest, ShapesOfMenuAndButton) {
    EXPECT_EQ(menu->position(), (Vec2{0, 0}));
    EXPECT_TRUE(menu->ignores_anchor_for_position());
    EXPECT_EQ(menu->content_size(), engine().win_size());
    EXPECT_EQ(button->content_size(), (Size{64, 64}));
    EXPECT_EQ(button->anchor_point(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(ImageButton::create("", "x.png", nullptr), nullptr);
}

TEST_F(MenuTest, ShowsThePressedImageWhileHeldAndFiresOnReleaseInside) {
    send(TouchPhase::began, kInside);
    EXPECT_TRUE(button->selected());
    EXPECT_EQ(button->image()->name, "btn_on.png");
    EXPECT_TRUE(senders.empty());

    // The release need not be where the press was. (132, 68) is exactly on the corner, and edges
    // count as inside.
    send(TouchPhase::ended, kEdge);
    EXPECT_EQ(senders, (std::vector<Node*>{button}));
    EXPECT_FALSE(button->selected());
    EXPECT_EQ(button->image()->name, "btn.png");
    EXPECT_EQ(screen_touches, 0);  // the menu swallowed the touch
}

// selected_before_end is checked after the moves and before the release, so it shows the pressed
// look separately from whether the button fires.
struct Path {
    const char* what;
    std::vector<Vec2> moves;
    Vec2 end;
    bool selected_before_end;
    bool fires;
};

class MenuPath : public MenuTest, public testing::WithParamInterface<Path> {};

// In "moved_out_and_back" the move to (200, 100) clears the selection, the move to the corner
// (132, 68) sets it again, and the release inside fires. With no moves the button stays selected
// up to the end, yet a release outside does not fire.
TEST_P(MenuPath, FiresOnlyWhenTheTouchEndsInsideTheHeldItem) {
    const Path& p = GetParam();
    send(TouchPhase::began, kInside);
    for (Vec2 move : p.moves) {
        send(TouchPhase::moved, move);
    }
    EXPECT_EQ(button->selected(), p.selected_before_end);
    send(TouchPhase::ended, p.end);
    EXPECT_EQ(senders.size(), p.fires ? 1u : 0u);
    EXPECT_FALSE(button->selected());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MenuPath,
    testing::Values(Path{"released_outside", {}, kOutside, true, false},
                    Path{"moved_out_released_outside", {kOutside}, kOutside, false, false},
                    Path{"moved_out_and_back", {kOutside, kEdge}, kInside, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

struct Gate {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*apply)(Menu&, Node& holder, ImageButton&);
};

class MenuGate : public MenuTest, public testing::WithParamInterface<Gate> {};

TEST_P(MenuGate, IgnoresTheTouchAndLetsItThrough) {
    GetParam().apply(*menu, *holder, *button);
    send(TouchPhase::began, kInside);
    send(TouchPhase::ended, kInside);
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(button->selected());
    // A gated menu must refuse began without swallowing it, so the layer behind counts the touch
    // once.
    EXPECT_EQ(screen_touches, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, MenuGate,
    testing::Values(
        Gate{"menu_disabled", [](Menu& m, Node&, ImageButton&) { m.set_enabled(false); }},
        Gate{"menu_hidden", [](Menu& m, Node&, ImageButton&) { m.set_visible(false); }},
        Gate{"parent_hidden", [](Menu&, Node& h, ImageButton&) { h.set_visible(false); }},
        Gate{"item_disabled", [](Menu&, Node&, ImageButton& b) { b.set_enabled(false); }},
        Gate{"item_hidden", [](Menu&, Node&, ImageButton& b) { b.set_visible(false); }}),
    [](const auto& info) { return std::string(info.param.what); });

// Going back from world to menu space means subtracting (100, 200) and halving: (236, 336) becomes
// the box corner (68, 68). kInside becomes (0, -50) and misses, though it would hit if the
// holder's transform were ignored.
struct Hit {
    Vec2 world;
    bool hits;
};

class MenuSpace : public MenuTest, public testing::WithParamInterface<Hit> {};

// holder at (100, 200) scaled by 2 (anchor 0, no size): the button's box [68, 132]² in menu
// space lands on [236, 364] × [336, 464] in the world.
TEST_P(MenuSpace, HitTestsInMenuSpace) {
    holder->set_position(100, 200);
    holder->set_scale(2);
    send(TouchPhase::began, GetParam().world);
    EXPECT_EQ(button->selected(), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Points, MenuSpace,
                         testing::Values(Hit{{300, 400}, true}, Hit{{236, 336}, true},
                                         Hit{{364, 464}, true}, Hit{{235, 400}, false},
                                         Hit{{300, 465}, false}, Hit{kInside, false}),
                         [](const auto& info) {
                             // Test names cannot hold brackets or commas, so the point (300, 400)
                             // becomes "X300_Y400".
                             const Vec2 p = info.param.world;
                             return "X" + std::to_string(static_cast<int>(p.x)) + "_Y" +
                                    std::to_string(static_cast<int>(p.y));
                         });

TEST_F(MenuTest, TopMostItemWins) {
    ImageButton* upper = make_button("upper.png", "");
    menu->add_child(std::unique_ptr<ImageButton>(upper));
    // Shifted by 10 only, so both buttons cover kInside; the one added later is on top and takes
    // the touch.
    upper->set_position(110, 100);
    send(TouchPhase::began, kInside);
    send(TouchPhase::ended, kInside);
    EXPECT_EQ(senders, (std::vector<Node*>{upper}));
    EXPECT_FALSE(button->selected());
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenu) {
    ImageButton* closer = ImageButton::create("close.png", "", [this](Node*) {
                              // Runs while the menu is still handling the release. Removal only
                              // detaches the menu; it is freed at the end of the frame, so the
                              // handler can finish.
                              menu->remove_from_parent();
                          }).release();
    menu->add_child(std::unique_ptr<ImageButton>(closer));
    closer->set_position(300, 300);
    send(TouchPhase::began, {300, 300});
    send(TouchPhase::ended, {300, 300});
    EXPECT_TRUE(holder->children().empty());
    send(TouchPhase::began, kInside);
    // The menu swallowed the closing touch, so this count comes from the last press alone, which
    // now finds no menu in its way.
    EXPECT_EQ(screen_touches, 1);
}

TEST_F(MenuTest, HeldItemRemovedMidTouchIsForgotten) {
    send(TouchPhase::began, kInside);
    // The menu must drop its held item here, because the later phases arrive after the button has
    // been freed.
    menu->remove_child(button);
    engine().step();  // frees the button
    send(TouchPhase::moved, kInside);
    send(TouchPhase::ended, kInside);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, MenuOnAStageLaterRegistersOneListenerOfItsOwn) {
    auto layer = Layer::create();
    Menu* late = layer->add_child(Menu::create(ImageButton::create("late.png", "", nullptr)));
    late->add_touch_listener(TouchListener{});  // someone else's listener on the same node
    // Counted after the other listener is in place, so the one extra is the menu's own. Finding
    // some listener on its node must not make the menu skip registering.
    const std::size_t before = engine().dispatcher().listener_count();
    scene().add_child(std::move(layer));
    EXPECT_EQ(engine().dispatcher().listener_count(), before + 1);
    late->children().front()->set_position(400, 400);
    send(TouchPhase::began, {400, 400});
    // The cast to a reference throws if the child is not an ImageButton, so a wrong type fails the
    // test.
    EXPECT_TRUE(dynamic_cast<ImageButton&>(*late->children().front()).selected());
}

TEST_F(MenuTest, NewNormalImageGivesTheButtonItsSize) {
    button->set_normal_image("wide.png");
    EXPECT_EQ(button->image()->name, "wide.png");
    EXPECT_EQ(button->content_size(), (Size{120, 40}));
    // The new box is 120 wide and spans x 40 to 160, so 155 hits; the old one ended at 132.
    send(TouchPhase::began, {155, 100});
    EXPECT_TRUE(button->selected());
    EXPECT_EQ(button->image()->name, "btn_on.png");
}

}  // namespace
}  // namespace engine

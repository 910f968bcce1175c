#include "desktop/monkey/monkey_targets.h"

#include <gtest/gtest.h>

#include "engine/menu.h"
#include "engine/sprite.h"
#include "tests/engine/engine_fixture.h"

namespace desktop {
namespace {

engine::AssetCatalogue catalogue() {
    engine::AssetCatalogue c;
    std::string error;
    EXPECT_TRUE(
        c.parse("bg.png 768x1024 rect #102030\n"
                "tile.png 100x80 rounded #7fc8f8\n",
                "test", error))
        << error;
    return c;
}

class TouchTargetsTest : public engine::EngineFixture {
  protected:
    TouchTargetsTest() : EngineFixture({}, catalogue()) {}

    engine::Sprite* add(std::string_view image, engine::Vec2 at, engine::Node* parent = nullptr) {
        auto sprite = engine::Sprite::create(image);
        sprite->set_position(at);
        return (parent ? parent : &scene())->add_child(std::move(sprite));
    }

    // How many of `picks` points land in `box`.
    int landing_in(const TouchTargets& targets, const engine::Rect& box, int picks) {
        std::mt19937 rng(3);
        int inside = 0;
        for (int i = 0; i < picks; ++i) {
            const engine::Vec2 p = targets.pick(rng);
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
    hidden_parent->set_visible(false);
    add("tile.png", {300, 700}, hidden_parent);
    add("tile.png", {-40, 900});  // half off the left edge: still a target
    TouchTargets targets;
    targets.collect(scene());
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
    EXPECT_GT(on_tile, 4000 * 70 / 100);
    EXPECT_LT(on_tile, 4000 * 90 / 100);
}

TEST_F(TouchTargetsTest, PicturesAndButtonsGetEqualShares) {
    const engine::Sprite* picture = add("tile.png", {200, 300});
    auto button = engine::ImageButton::create("tile.png", "tile.png", [](engine::Node*) {});
    button->set_position({600, 800});
    auto* menu = scene().add_child(engine::Menu::create(std::move(button)));
    menu->set_position({0, 0});
    const engine::Rect button_box = menu->children().front()->world_bounding_box();
    TouchTargets targets;
    targets.collect(scene());
    ASSERT_EQ(targets.size(), 2u);
    for (const engine::Rect& box : {picture->world_bounding_box(), button_box}) {
        const int share = landing_in(targets, box, 4000);
        EXPECT_GT(share, 4000 * 38 / 100);
        EXPECT_LT(share, 4000 * 47 / 100);
    }
}

TEST_F(TouchTargetsTest, WithoutTargetsPicksSpreadOverTheDesign) {
    TouchTargets targets;
    targets.collect(scene());
    const int low_left = landing_in(targets, engine::Rect(0, 0, 384, 512), 2000);
    EXPECT_GT(low_left, 400);
    EXPECT_LT(low_left, 600);
}

}  // namespace
}  // namespace desktop

/*
 * Checks the walk over a node tree in drawing order, the search for a shown image and the JSON
 * description of the nodes. Most tests build a small scene by hand and never run it; the particle
 * test needs the harness to step frames. The fixture gives each test a harness with a temporary
 * data folder of its own.
 */
#include "shell/trace/node_dump.h"

#include <gtest/gtest.h>

#include "engine/headless/harness.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "shell/session/temp_dir.h"
#include "shell/trace/json_line.h"

namespace desktop {
namespace {

class NodeDump : public testing::Test {
  protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // without its harness.
    void SetUp() override {
        std::string error;
        auto dir = TempDir::create("quillora-node-dump", error);
        ASSERT_TRUE(dir) << error;
        dir_.emplace(std::move(*dir));
        engine::headless::HarnessOptions options;
        options.data_dir = dir_->path();
        harness_.emplace(options);
    }

    // The parent owns the new sprite, and the pointer returned is valid only as long as the tree
    // is. The y of 100 is the same for all, as these tests depend on z and not on place.
    static engine::Sprite* sprite(engine::Node& parent, const char* image, int z, float x) {
        engine::Sprite* s = parent.add_child(engine::Sprite::create(image), z);
        s->set_position(x, 100);
        return s;
    }

    std::optional<TempDir> dir_;
    // Declared after dir_ so that it is destroyed first, while its data folder still exists.
    std::optional<engine::headless::Harness> harness_;
};

// The back sprite has z -1 and comes before its own parent, the layer; under_middle with -3 comes
// before middle in the same way. Its z counts only among the children of middle, so it is still
// drawn after back. The depth is the level in the tree, not the place in the order.
TEST_F(NodeDump, WalksInDrawingOrderWithNegativeZBeforeTheParent) {
    auto scene = engine::Scene::create();
    engine::Node* layer = scene->add_child(engine::Layer::create());
    sprite(*layer, "front.png", 5, 10);
    engine::Sprite* middle = sprite(*layer, "middle.png", 0, 20);
    sprite(*layer, "back.png", -1, 30);
    sprite(*middle, "under_middle.png", -3, 0);

    std::vector<std::string> order;
    for_each_in_drawing_order(*scene, [&order](const engine::Node& node, int depth) {
        const engine::Texture* image = node.image();
        order.push_back(std::to_string(depth) + ":" +
                        (image ? image->name : std::string(node.kind())));
    });
    EXPECT_EQ(order,
              (std::vector<std::string>{"0:scene", "2:back.png", "1:layer", "3:under_middle.png",
                                        "2:middle.png", "2:front.png"}));
}

TEST_F(NodeDump, TapImageFindsTheTopMostShownNode) {
    auto scene = engine::Scene::create();
    engine::Node* layer = scene->add_child(engine::Layer::create());
    engine::Sprite* low = sprite(*layer, "Play.png", 0, 10);
    engine::Sprite* high = sprite(*layer, "Play.png", 3, 20);
    engine::Sprite* hidden_parent = sprite(*layer, "holder.png", 9, 30);
    sprite(*hidden_parent, "Play.png", 0, 0);
    // The Play.png inside would be the topmost of all, under a parent with z 9. It is visible
    // itself, but a hidden parent hides it too, so the search must pass over it.
    hidden_parent->set_visible(false);

    // Drawn last means on top: z 3 wins over z 0. Hiding that one uncovers the lower one, and with
    // both hidden the result is null.
    EXPECT_EQ(find_shown_image(*scene, "Play.png"), high);
    high->set_visible(false);
    EXPECT_EQ(find_shown_image(*scene, "Play.png"), low);
    low->set_visible(false);
    EXPECT_EQ(find_shown_image(*scene, "Play.png"), nullptr);
    EXPECT_EQ(find_shown_image(*scene, "Nothing.png"), nullptr);
}

// x and y are the sprite's own position within its parent, 10 and 20, while the box is in world
// coordinates and includes the layer's offset of 100 and 50.
TEST_F(NodeDump, DescribesEveryFieldInWorldAndParentCoordinates) {
    auto scene = engine::Scene::create();
    engine::Node* layer = scene->add_child(engine::Layer::create());
    layer->set_position(100, 50);
    engine::Sprite* s = layer->add_child(engine::Sprite::create("tile \"1\".png"), 4, 7);
    s->set_position(10, 20);
    s->set_scale(2.0f, 0.5f);
    s->set_opacity(128);
    // Taken from the engine and written with json_number below, so the expected text doesn't
    // depend on the size of the image.
    const engine::Rect box = s->world_bounding_box();

    const std::string json = describe_nodes(*scene);
    const std::string expected =
        R"({"name":"","kind":"sprite","image":"tile \"1\".png","depth":2,"x":10,"y":20,"box":[)" +
        json_number(box.origin.x) + "," + json_number(box.origin.y) + "," +
        json_number(box.size.width) + "," + json_number(box.size.height) +
        R"(],"scale_x":2,"scale_y":0.5,"rotation":0,"opacity":128,"visible":true,"shown":true,"z":4,"tag":7})";
    EXPECT_NE(json.find(expected), std::string::npos) << json;
    // The sprite's world x is 100 + 10 = 110. At scale 2 the box is twice the content width and
    // centred there, so its left edge lies one content width to the left.
    EXPECT_EQ(box.origin.x, 110 - s->content_size().width);
    EXPECT_TRUE(json.starts_with(R"([{"name":"","kind":"scene")")) << json;
}

TEST_F(NodeDump, ANodesMarksFollowItsOwnFieldsInTheOrderFirstSet) {
    auto scene = engine::Scene::create();
    engine::Sprite* face = scene->add_child(engine::Sprite::create("face.png"), 0, 3);
    face->set_mark("expression", "smile");
    face->set_mark("mood", "calm");
    // Setting a mark again replaces its value but keeps its place, so expression stays ahead of
    // mood.
    face->set_mark("expression", "wince");
    const std::string json = describe_nodes(*scene);
    EXPECT_NE(json.find(R"("z":0,"tag":3,"expression":"wince","mood":"calm"})"), std::string::npos)
        << json;
    // A node without marks keeps the line it had.
    EXPECT_TRUE(json.starts_with(R"([{"name":"","kind":"scene")")) << json;
    // The closing brace directly after the tag shows that the scene's entry has no marks.
    EXPECT_NE(json.find(R"("tag":-1},)"), std::string::npos) << json;
}

TEST_F(NodeDump, AnEffectGivesItsFileAndItsLiveParticles) {
    harness_->engine().run_with_scene(engine::Scene::create());
    // A frame is stepped before the scene is asked for, so that the engine has had the chance to
    // make it the running one.
    harness_->step_frames(1);
    engine::Scene* scene = harness_->engine().running_scene();
    ASSERT_NE(scene, nullptr);
    engine::ParticleDefinition burst;
    burst.max_particles = 12;
    // At 720 a second, a sixtieth of a second yields 12 particles, which fills the limit in a
    // single frame.
    burst.emission_rate = 12 * 60;
    engine::ParticleEffect* effect =
        scene->add_child(std::make_unique<engine::ParticleEffect>("burst \"2\".plist", burst));
    // Described before any frame has passed for the effect, so the count must be 0.
    const std::string before = describe_nodes(*scene);
    EXPECT_NE(before.find(R"("tag":-1,"file":"burst \"2\".plist","live":0})"), std::string::npos)
        << before;
    harness_->step_frames(1);
    ASSERT_EQ(effect->particle_count(), 12u);
    const std::string after = describe_nodes(*scene);
    EXPECT_NE(after.find(R"("file":"burst \"2\".plist","live":12})"), std::string::npos) << after;
    // Other nodes carry no such fields.
    EXPECT_EQ(after.find(R"("kind":"scene")"), after.find(R"("kind":"scene","image")"));
    // The first and last places being equal means that the key occurs once, on the effect alone.
    EXPECT_EQ(after.find("\"file\""), after.rfind("\"file\""));
}

}  // namespace
}  // namespace desktop

/*
 * Checks that a frame recorder finds what changed between one stepped frame and the next, and that
 * redrawing just those parts is enough. The fixture builds a scene where nothing moves, and its
 * frame() runs the whole cycle: step the engine, record the scene, play the recording on a canvas
 * that counts calls, then confirm the drawing. Tests change one thing, run that cycle and look at
 * the areas found or at the counts. The last two tests leave the engine out and drive the merging
 * of areas and the playback of a draw list directly.
 */
#include "engine/frame_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/canvas.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace engine {
namespace {

// Counts what reaches it, by kind.
class CountingCanvas : public Canvas {
  public:
    void draw_image(const Texture&, const Transform&, Size, std::uint8_t) override { ++images; }
    void draw_rect(const Transform&, Size, Color4B) override { ++rects; }
    void draw_text(std::string_view, const TextStyle&, const Transform&, Size,
                   std::uint8_t) override {
        ++texts;
    }
    void draw_particles(const Texture*, const ParticleQuad*, std::size_t, bool) override {
        ++particles;
    }
    // A full drawing of the resting scene gives 6: two rects, two images, one text and one
    // particle batch.
    [[nodiscard]] int total() const { return images + rects + texts + particles; }

    int images = 0, rects = 0, texts = 0, particles = 0;
};

// Edges count as inside, so a box equal to the area is covered.
bool covers(const Rect& area, const Rect& box) {
    return area.min_x() <= box.min_x() && area.min_y() <= box.min_y() &&
           area.max_x() >= box.max_x() && area.max_y() >= box.max_y();
}

// One area has to hold the whole box. Two areas that each hold half of it do not pass, and an
// empty list covers nothing.
bool one_covers(const std::vector<Rect>& areas, const Rect& box) {
    return std::any_of(areas.begin(), areas.end(),
                       [&box](const Rect& area) { return covers(area, box); });
}

// A screen at rest: a backdrop, two sprites, a label and a still particle, drawn through a
// recorder that presents on a counting canvas whatever frame it finds changed.
class QuietFrames : public EngineFixture {
  public:
    QuietFrames() {
        // Z-order -1 puts the backdrop under the nodes added after it, so a redrawn area on it
        // needs a rect as well as whatever lies on top.
        backdrop = scene().add_child(ColorLayer::create({20, 40, 60, 255}, {768, 1024}), -1);
        left = scene().add_child(Sprite::create("left.png"));
        left->set_position(100, 100);
        right = scene().add_child(Sprite::create("right.png"));
        right->set_position(600, 900);
        patch = scene().add_child(ColorLayer::create({200, 10, 10, 255}, {40, 40}));
        patch->set_position(20, 500);
        label = scene().add_child(Label::create_with_ttf("Play", "round.ttf", 30, {200, 50}));
        label->set_position(384, 500);
        ParticleDefinition still;
        // One slot, filled by an endless emitter, and a lifespan of 100 s: the 300 frames of the
        // rest test take 5 s, so the particle neither dies nor makes room for another.
        still.max_particles = 1;
        still.duration = -1;
        still.emission_rate = 60;
        still.lifespan = 100;
        still.lifespan_variance = 0;
        still.speed = 0;
        still.speed_variance = 0;
        still.gravity = {};
        still.position_variance = {};
        still.start_size = still.finish_size = 10;
        still.start_size_variance = still.finish_size_variance = 0;
        still.start_color_variance = {0, 0, 0, 0};
        // Equal ends leave nothing to fade; any drift in colour would make every frame count as
        // changed.
        still.finish_color = still.start_color;
        spark = scene().add_child(std::make_unique<ParticleEffect>("spark", still));
        spark->set_position(700, 100);
        // The particle is born, then it lives on unchanged.
        frame();
        frame();
    }

    // One stepped frame, presented when it changed; returns what the recorder found.
    FrameChange frame() {
        step();
        const FrameChange change = recorder.record(engine());
        if (change.everywhere) {
            recorder.frame().play(canvas);
        } else {
            // The whole recording is played once for each area, so a node that meets two areas is
            // counted twice on the canvas.
            for (const Rect& area : change.areas) {
                recorder.frame().play(canvas, &area);
            }
        }
        // Confirming is tied to a change, which is why presented() can serve as the count of
        // frames really drawn.
        if (change.changed) {
            recorder.drawn();
        }
        return change;
    }
    // The fixture's scene() is protected; the lambdas in the table of changes are not members and
    // need this public way in.
    Scene& stage() { return scene(); }

    FrameRecorder recorder;
    CountingCanvas canvas;
    // The scene owns these nodes and the pointers only reach them. After the node_removed case has
    // run, right must not be used.
    ColorLayer* backdrop = nullptr;
    ColorLayer* patch = nullptr;
    Sprite* left = nullptr;
    Sprite* right = nullptr;
    Label* label = nullptr;
    ParticleEffect* spark = nullptr;
};

TEST_F(QuietFrames, AScreenAtRestPresentsNoFrame) {
    // The constructor has already presented frames, so the count is compared with its value here
    // and not with zero.
    const std::uint64_t presented = recorder.presented();
    for (int i = 0; i < 300; ++i) {
        EXPECT_FALSE(frame().changed) << "frame " << i;
    }
    EXPECT_EQ(recorder.presented(), presented);
}

TEST_F(QuietFrames, TheFirstFrameAndARedrawAskedForDrawEverything) {
    // A new recorder has no earlier frame to compare with, although the fixture's own recorder has
    // already settled on this same scene.
    FrameRecorder fresh;
    const FrameChange first = fresh.record(engine());
    EXPECT_TRUE(first.changed && first.everywhere);
    CountingCanvas all;
    fresh.frame().play(all);
    fresh.drawn();
    EXPECT_EQ(all.total(), 6);
    EXPECT_FALSE(fresh.record(engine()).changed);

    // A window exposed, resized or given a new context: the scene is the same.
    fresh.redraw_all();
    const FrameChange again = fresh.record(engine());
    EXPECT_TRUE(again.changed && again.everywhere);
    fresh.drawn();
    // Three recordings were made but only two confirmed as drawn; the unchanged one in the middle
    // adds nothing.
    EXPECT_EQ(fresh.presented(), 2u);
}

// One row of the table: a change to the resting scene and what the recorder must make of it.
struct Change {
    const char* name;
    std::function<void(QuietFrames&)> make;
    // Frames in a row that must be drawn from the change on.
    int frames = 1;
    // Whose box the drawn area must hold; null: not checked.
    std::function<Node*(QuietFrames&)> shown = nullptr;
};

class DrawnChange : public QuietFrames, public ::testing::WithParamInterface<Change> {};

TEST_P(DrawnChange, DrawsAgainWhereItChanged) {
    const Change& change = GetParam();
    // Taken before the change, because the old place has to be redrawn too or the node's former
    // image would stay on the screen.
    const Rect before = change.shown ? change.shown(*this)->world_bounding_box() : Rect{};
    change.make(*this);
    for (int i = 0; i < change.frames; ++i) {
        const std::uint64_t presented = recorder.presented();
        const FrameChange drawn = frame();
        ASSERT_TRUE(drawn.changed) << "frame " << i;
        EXPECT_FALSE(drawn.everywhere);
        EXPECT_EQ(recorder.presented(), presented + 1);
        // Only the first frame is compared with the box from before the change; later frames start
        // from a newer place.
        if (change.shown && i == 0) {
            EXPECT_TRUE(one_covers(drawn.areas, before));
            EXPECT_TRUE(one_covers(drawn.areas, change.shown(*this)->world_bounding_box()));
        }
    }
    // Then the screen is at rest again.
    for (int i = 0; i < 10 && change.frames == 1; ++i) {
        // Cases that span several frames skip this loop, since their motion may still be going on.
        EXPECT_FALSE(frame().changed);
    }
}

Node* left_of(QuietFrames& f) {
    return f.left;
}

// Each row gives a name, the change, the number of frames drawn in a row and the node to check.
// For "position" the left sprite goes from (100, 100) to (130, 120), and the drawn area must hold
// its box at both places.
INSTANTIATE_TEST_SUITE_P(
    Properties, DrawnChange,
    ::testing::Values(
        Change{"position", [](QuietFrames& f) { f.left->set_position(130, 120); }, 1, left_of},
        Change{"scale", [](QuietFrames& f) { f.left->set_scale(1.5f); }, 1, left_of},
        Change{"rotation", [](QuietFrames& f) { f.left->set_rotation(30); }, 1, left_of},
        Change{"opacity", [](QuietFrames& f) { f.left->set_opacity(128); }, 1, left_of},
        Change{"opacity_from_zero",
               [](QuietFrames& f) {
                   f.left->set_opacity(0);
                   // Records the sprite at opacity zero first. Without this frame the recorder
                   // would see just the final value and could not compare it with zero.
                   f.frame();
                   f.left->set_opacity(255);
               },
               1, left_of},
        Change{"colour",
               [](QuietFrames& f) {
                   // One step in one channel, from 10 to 11 in blue, must already count as a
                   // change.
                   f.patch->set_color({200, 10, 11, 255});
               }},
        Change{"text_colour",
               [](QuietFrames& f) {
                   f.label->set_color({1, 2, 3});
               }},
        Change{
            "texture",
            [](QuietFrames& f) { f.left->set_texture(Engine::get().textures().get("other.png")); },
            1, left_of},
        Change{"text", [](QuietFrames& f) { f.label->set_string("Stop"); }},
        Change{"hidden", [](QuietFrames& f) { f.left->set_visible(false); }, 1, left_of},
        Change{"z_order", [](QuietFrames& f) { f.left->set_local_z_order(5); }, 1, left_of},
        Change{"node_added",
               [](QuietFrames& f) {
                   // There is no box from before the change to compare, so this row names no node
                   // to check.
                   f.stage().add_child(Sprite::create("new.png"))->set_position(300, 300);
               }},
        Change{"node_removed", [](QuietFrames& f) { f.right->remove_from_parent(); }},
        Change{"particle_moving",
               [](QuietFrames& f) {
                   ParticleDefinition flying;
                   flying.duration = -1;
                   f.stage().add_child(std::make_unique<ParticleEffect>("flying", flying));
               },
               30},
        Change{"action_running",
               [](QuietFrames& f) {
                   // Half a second at 60 frames a second is the 30 frames this row expects to be
                   // drawn.
                   f.right->run_action(move_by(0.5, {-100, 0}));
               },
               30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuietFrames, AChangeRedrawsOnlyWhatMeetsItsArea) {
    right->set_position(610, 900);
    // Clears what the constructor's frames counted, so the numbers below belong to one frame.
    canvas = {};
    const FrameChange change = frame();
    ASSERT_TRUE(change.changed);
    // The sprite in the corner and the backdrop under it; not the far sprite, patch, label or
    // spark.
    EXPECT_EQ(canvas.images, 1);
    // A count of 1 also means that the sprite's old and new places share one area, as a second
    // area would play the backdrop again.
    EXPECT_EQ(canvas.rects, 1);
    EXPECT_EQ(canvas.texts, 0);
    EXPECT_EQ(canvas.particles, 0);
}

TEST_F(QuietFrames, AChangeOverMuchOfTheViewIsDrawnWhole) {
    // Drawing the areas one by one would cost more than drawing everything once.
    backdrop->set_color({20, 40, 61, 255});
    const FrameChange change = frame();
    EXPECT_TRUE(change.changed && change.everywhere);
    // Parts of the view far apart whose areas together hold little of it are drawn apart.
    left->set_position(110, 100);
    // Each sprite moves just 10 points, so the two changed areas stay small and lie in opposite
    // parts of the view.
    right->set_position(610, 900);
    EXPECT_FALSE(frame().everywhere);
}

TEST_F(QuietFrames, ALongTextCountsBeyondItsBox) {
    // A backend may set the text wider than the box the label was given.
    label->set_string("A much longer line than fits in two hundred points");
    const FrameChange change = frame();
    // The old short text and the new long one end up in a single area.
    ASSERT_EQ(change.areas.size(), 1u);
    EXPECT_LT(change.areas[0].min_x(), label->world_bounding_box().min_x() - 100);
    EXPECT_GT(change.areas[0].max_x(), label->world_bounding_box().max_x() + 100);
}

TEST_F(QuietFrames, ChangesFarApartAreDrawnApart) {
    left->set_position(110, 100);
    right->set_position(610, 900);
    const FrameChange change = frame();
    ASSERT_EQ(change.areas.size(), 2u);
    EXPECT_TRUE(one_covers(change.areas, left->world_bounding_box()));
    EXPECT_TRUE(one_covers(change.areas, right->world_bounding_box()));
    // Neither holds the middle of the screen.
    for (const Rect& area : change.areas) {
        // One area around both sprites would run from about (100, 100) to (610, 900) and so hold
        // this point, forcing the label to be drawn as well.
        EXPECT_FALSE(area.contains_point({384, 512}));
    }
}

TEST(FrameChange, MergesWhatMeetsAndKeepsAFewAreasApart) {
    FrameChange change;
    change.add({0, 0, 10, 10});
    change.add({100, 0, 10, 10});
    change.add({200, 0, 10, 10});
    EXPECT_EQ(change.areas.size(), 3u);
    // A box reaching over two areas joins them.
    change.add({5, 5, 100, 1});
    // The added box spans x 5 to 105 and meets the areas at 0 and 100, which become one from 0 to
    // 110. The area at 200 is left alone, making two.
    ASSERT_EQ(change.areas.size(), 2u);
    EXPECT_TRUE(one_covers(change.areas, {0, 0, 110, 10}));
    // Past the most areas, a box joins the area it grows least.
    for (int i = 0; i < 10; ++i) {
        // Ten boxes far from each other and from the two areas already there: twelve places in
        // all, more than may be kept apart.
        change.add({1000.0f * static_cast<float>(i + 1), 500, 10, 10});
    }
    EXPECT_EQ(change.areas.size(), FrameChange::kMostAreas);
    // It spans x 211 to 216 and does not touch the area ending at 210, yet it has to join one.
    // Joining that area makes it 200 to 216, far less growth than reaching for a distant one.
    change.add({211, 0, 5, 5});
    EXPECT_EQ(change.areas.size(), FrameChange::kMostAreas);
    EXPECT_TRUE(one_covers(change.areas, {200, 0, 16, 10}));
}

TEST(DrawList, PlaysBackWhatWasDrawnInOrder) {
    Texture texture;
    texture.name = "t.png";
    const ParticleQuad quads[] = {{{1, 2}, 3, 0, {}}, {{4, 5}, 6, 0, {}}};
    DrawList list;
    list.draw_rect(Transform::translation(5, 5), {10, 10}, {1, 2, 3, 4});
    list.draw_image(texture, Transform::identity(), {10, 10}, 200);
    list.draw_text("hi", TextStyle{"f.ttf", 12, {}, HAlign::left, VAlign::top},
                   Transform::identity(), {20, 10}, 255);
    // A null texture is a valid argument here and has to survive the playback too.
    list.draw_particles(nullptr, quads, 2, true);
    DrawList copy;
    // A draw list is itself a canvas, so playing one into another copies it call by call.
    list.play(copy);
    EXPECT_TRUE(copy == list);
    EXPECT_FALSE(copy.change_since(list).changed);
    // Holds the same first call and nothing more, so equality has to look past the part the two
    // lists share.
    DrawList shorter;
    shorter.draw_rect(Transform::translation(5, 5), {10, 10}, {1, 2, 3, 4});
    EXPECT_FALSE(shorter == list);
}

}  // namespace
}  // namespace engine

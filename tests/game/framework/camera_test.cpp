// The camera of the makeup and dress-up rooms: what a photo shows and how it is framed, where the
// button sits, and when a tap on it takes no photo.
#include "game/framework/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/album.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/activities/dressup/Dressup_playarea.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game_harness.h"

namespace {

bool has(const std::vector<std::string>& images, const std::string& image) {
    return std::find(images.begin(), images.end(), image) != images.end();
}

// The photo card on show: the node whose image is a photo of the album.
const engine::Node* shown_photo(engine::Node& root) {
    const engine::Node* found = nullptr;
    for_each_in_drawing_order(root, [&](engine::Node& node) {
        if (node.image() != nullptr && node.image()->photo && node.shown()) {
            found = &node;
        }
    });
    return found;
}

class Camera : public testing::Test {
  protected:
    GameHarness game{GameOptions{.album = true}};

    void tap_camera(const framework::Camera& camera) { game.tap_node(camera.button); }
    [[nodiscard]] std::size_t photos_taken() { return game.photos().shots.size(); }

    // A photo of the room's figure: the room and the layers of her look in it, none of
    // `left_out`; its frame the photo's 4:5 round every layer shown.
    void expect_a_photo_of_her(framework::Screen& room, const framework::Camera& camera,
                               const std::vector<const engine::Node*>& look,
                               const std::vector<const engine::Node*>& left_out) {
        game.sound().clear();
        tap_camera(camera);
        ASSERT_EQ(photos_taken(), 1u);
        const PhotoShots::Shot& shot = game.photos().shots.back();
        for (const engine::Node* layer : look) {
            EXPECT_TRUE(has(shot.images, layer->image()->name)) << layer->image()->name;
            if (layer->shown()) {
                const engine::Rect box = layer->world_bounding_box();
                EXPECT_LE(shot.frame.min_x(), box.min_x() + 0.01f) << layer->image()->name;
                EXPECT_GE(shot.frame.max_x(), box.max_x() - 0.01f) << layer->image()->name;
                EXPECT_LE(shot.frame.min_y(), box.min_y() + 0.01f) << layer->image()->name;
                EXPECT_GE(shot.frame.max_y(), box.max_y() - 0.01f) << layer->image()->name;
            }
        }
        for (const engine::Node* other : left_out) {
            EXPECT_FALSE(has(shot.images, other->image()->name)) << other->image()->name;
        }
        EXPECT_NEAR(shot.frame.size.width / shot.frame.size.height, 0.8, 1e-4);
        EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"shutter.mp3"});

        // The card slides in with the photo, then flies off and is gone within 1.6 s.
        game.step_seconds(0.4);
        const engine::Node* photo = shown_photo(room);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->image()->name, "photo-0001.png");
        EXPECT_NEAR(photo->world_bounding_box().mid_x(), 384, 40);
        game.step_seconds(1.2);
        EXPECT_EQ(shown_photo(room), nullptr);
        EXPECT_EQ(camera.card, nullptr);
    }

    // Every node the room shows that is not the room, her look or the camera keeps clear of the
    // camera button, so no touch meant for it lands on the camera.
    static void expect_clear_of_the_button(framework::Screen& room, const framework::Camera& camera,
                                           const std::vector<const engine::Node*>& figure,
                                           const std::vector<std::string>& decoration) {
        const engine::Rect button = camera.button->world_bounding_box();
        int checked = 0;
        for_each_in_drawing_order(room, [&](engine::Node& node) {
            if (&node == &room || &node == camera.button || !node.shown() ||
                std::find(figure.begin(), figure.end(), &node) != figure.end() ||
                node.image() == nullptr || has(decoration, node.image()->name)) {
                return;
            }
            ++checked;
            EXPECT_FALSE(node.world_bounding_box().intersects_rect(button)) << node.image()->name;
        });
        EXPECT_GT(checked, 10);
    }
};

TEST_F(Camera, InTheMakeupRoomPhotographsHerFaceWithoutTheToolBarOrThePanel) {
    auto* room = game.enter<Makeup_screen_playarea>();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->camera.button, nullptr);
    game.tap_node(room->lens_tool);
    game.step_seconds(1);
    std::vector<const engine::Node*> look = room->figure();
    ASSERT_EQ(look.front(), room->background);
    look.erase(look.begin());
    expect_clear_of_the_button(*room, room->camera, room->figure(), {"Bottom-Penall.png"});
    expect_a_photo_of_her(*room, room->camera, look,
                          {room->lens_tool, room->eye_lash_tool, room->side_panel,
                           room->item_next_button, room->lens_items[1], room->camera.button});
}

TEST_F(Camera, InTheDressUpRoomPhotographsHerWholeFigureWithoutTheColumnOrThePanel) {
    auto* room = game.enter<Dressup_playarea>();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->camera.button, nullptr);
    game.tap_node(room->shoes_button);
    game.step_seconds(1);
    std::vector<const engine::Node*> look = room->figure();
    ASSERT_EQ(look.front(), room->background);
    look.erase(look.begin());
    EXPECT_TRUE(std::find(look.begin(), look.end(), room->shoes_layer) != look.end());
    expect_clear_of_the_button(*room, room->camera, room->figure(), {});
    expect_a_photo_of_her(*room, room->camera, look,
                          {room->hair_button, room->shoes_button, room->side_panel,
                           room->shoes_items[1], room->camera.button});
}

TEST_F(Camera, TakesNoPhotoWhileACheerOrASlideRunsAndOneForADoubleTap) {
    auto* room = game.enter<Makeup_screen_playarea>();
    ASSERT_NE(room, nullptr);
    // The item panel slides in.
    game.tap_node(room->lens_tool);
    game.step_frames(2);
    tap_camera(room->camera);
    EXPECT_EQ(photos_taken(), 0u);
    game.step_seconds(1);

    // A cheer: its touch lock is over, its effect still runs.
    game.tap_node(room->lens_items[2]);
    game.step_seconds(0.8);
    ASSERT_TRUE(game.engine().dispatcher().enabled());
    ASSERT_NE(room->cheer_particle, nullptr);
    ASSERT_FALSE(room->cheer_particle->finished());
    tap_camera(room->camera);
    EXPECT_EQ(photos_taken(), 0u);
    game.step_seconds(3);
    ASSERT_TRUE(room->cheer_particle->finished());

    // Two taps in one frame, then another while the card shows: one photo.
    const engine::Vec2 camera = centre(room->camera.button);
    game.together([&] {
        game.tap(camera);
        game.tap(camera);
    });
    game.step_seconds(0.5);
    tap_camera(room->camera);
    EXPECT_EQ(photos_taken(), 1u);
    game.step_seconds(1.5);
    tap_camera(room->camera);
    EXPECT_EQ(photos_taken(), 2u);
}

TEST_F(Camera, ADiskThatTakesNoPhotoShowsNoCardAndKeepsTheAlbum) {
    auto* room = game.enter<Makeup_screen_playarea>();
    ASSERT_NE(room, nullptr);
    tap_camera(room->camera);
    game.step_seconds(2);
    game.photos().fail = true;
    game.log().clear();
    tap_camera(room->camera);
    game.step_seconds(0.4);
    EXPECT_EQ(room->camera.card, nullptr);
    EXPECT_EQ(shown_photo(*room), nullptr);
    EXPECT_EQ(game.log().warnings().size(), 1u);
    EXPECT_EQ(game.engine().album()->photos(), std::vector<std::string>{"photo-0001.png"});
}

TEST(CameraWithoutAlbum, IsNotShownWhereTheGameKeepsNoPhotos) {
    GameHarness game;
    auto* makeup = game.enter<Makeup_screen_playarea>();
    ASSERT_NE(makeup, nullptr);
    EXPECT_EQ(makeup->camera.button, nullptr);
    EXPECT_TRUE(game.find_all_by_image("camera_button.png").empty());
}

}  // namespace

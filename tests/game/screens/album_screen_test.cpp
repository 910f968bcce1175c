// The photo album: its button on the activity selection, its grid of cards newest first, the
// large view and the back key, and what it shows after a restart and with a broken photo.
#include "game/screens/Album_Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/album.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/activities/makeup/Makeup_screen_playarea.h"
#include "game/screens/level_screen.h"
#include "game_harness.h"

namespace {

// The photo shown on a card: the card's child whose image is a photo of the album.
std::string photo_on(const engine::Node* card) {
    // Children without an image are passed over, and the first match wins. A card with no photo
    // among its children gives an empty string, so shown() still lists it, as a blank name.
    for (const auto& child : card->children()) {
        if (child->image() != nullptr && child->image()->photo) {
            return child->image()->name;
        }
    }
    return "";
}

// Each test gets its own harness with the album switched on, so photo numbers start at
// photo-0001.png in every test.
class Album : public testing::Test {
  protected:
    GameHarness game{GameOptions{.album = true}};

    // Photos taken one after another in the makeup room.
    void take_photos(int count) {
        // A failed ASSERT here ends only this helper; the calling test runs on and then fails on
        // what the album shows.
        auto* room = game.enter<Makeup_screen_playarea>();
        ASSERT_NE(room, nullptr);
        for (int k = 0; k < count; ++k) {
            game.tap_node(room->camera.button);
            game.step_seconds(1.6);
        }
    }

    // Goes in through the hub's own button, as a player would, and returns null when the hub or
    // its button is absent or the tap did not lead to the album. Callers must assert on the result
    // before using it.
    Album_Screen* open_from_the_hub() {
        auto* hub = game.enter<level_screen>();
        if (hub == nullptr || hub->album_button == nullptr) {
            return nullptr;
        }
        game.tap_node(hub->album_button);
        game.step_frames(2);
        return game.screen<Album_Screen>();
    }

    // Keeps the order of album.cards and adds one name per card, so the size of the result equals
    // the number of cards.
    [[nodiscard]] std::vector<std::string> shown(const Album_Screen& album) const {
        std::vector<std::string> names;
        for (const engine::Node* card : album.cards) {
            names.push_back(photo_on(card));
        }
        return names;
    }
};

TEST_F(Album, ItsButtonOnTheHubSitsWhereNoTileOrButtonIs) {
    auto* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->album_button, nullptr);
    const engine::Rect button = hub->album_button->world_bounding_box();
    // A braced list in a range-for needs a single element type, hence the cast of each tile and
    // button to a plain node.
    for (const engine::Node* other : {static_cast<const engine::Node*>(hub->spa_tile),
                                      static_cast<const engine::Node*>(hub->makeup_tile),
                                      static_cast<const engine::Node*>(hub->dress_tile),
                                      static_cast<const engine::Node*>(hub->next_button),
                                      static_cast<const engine::Node*>(hub->video_button),
                                      static_cast<const engine::Node*>(hub->home_button)}) {
        EXPECT_FALSE(other->world_bounding_box().intersects_rect(button)) << other->image()->name;
    }
    // Cleared after the hub is up, so the list compared below holds only what the tap itself
    // plays.
    game.sound().clear();
    game.tap_node(hub->album_button);
    game.step_frames(2);
    EXPECT_NE(game.screen<Album_Screen>(), nullptr);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"level_viewtap.mp3"});
}

TEST_F(Album, ShowsThePhotosNewestFirstOneLargeAndGoesBack) {
    take_photos(3);
    Album_Screen* album = open_from_the_hub();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(shown(*album),
              (std::vector<std::string>{"photo-0003.png", "photo-0002.png", "photo-0001.png"}));
    // A grid read left to right: the newest first, at the top left.
    EXPECT_LT(album->cards[0]->position().x, album->cards[1]->position().x);
    // A smaller x at an equal y puts the first two cards in one row, the newer on the left.
    EXPECT_EQ(album->cards[0]->position().y, album->cards[1]->position().y);

    // With three photos newest first, index 1 is the second one taken, photo-0002.png.
    game.tap_node(album->cards[1]);
    ASSERT_NE(album->large_card, nullptr);
    EXPECT_EQ(photo_on(album->large_card), "photo-0002.png");
    EXPECT_GT(album->large_card->world_bounding_box().size.width,
              3 * album->cards[1]->world_bounding_box().size.width);
    // The back key closes the large view and stays in the album; a second leaves it.
    game.key_back();
    game.step_frames(2);
    EXPECT_EQ(album->large_card, nullptr);
    // Compared by pointer: the first back press must leave the very same screen in place, not
    // build a new album.
    ASSERT_EQ(game.screen<Album_Screen>(), album);
    game.key_back();
    game.step_frames(2);
    EXPECT_NE(game.screen<level_screen>(), nullptr);

    // The earlier album has been left, so its pointer is replaced with the newly opened screen
    // before the back button is tried.
    album = open_from_the_hub();
    ASSERT_NE(album, nullptr);
    game.tap_node(album->back_button);
    game.step_frames(2);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

TEST_F(Album, TheLargeViewOffersItsPhotoThroughTheShareButton) {
    take_photos(2);
    Album_Screen* album = open_from_the_hub();
    ASSERT_NE(album, nullptr);
    // The share button belongs to the large view, so the plain grid has no such picture.
    EXPECT_TRUE(game.find_all_by_image("album_share.png").empty());
    // Of two photos, index 1 is the older, which is why photo-0001.png is the one expected to be
    // shared.
    game.tap_node(album->cards[1]);
    ASSERT_NE(album->share_button, nullptr);
    EXPECT_FALSE(album->share_button->world_bounding_box().intersects_rect(
        album->large_card->world_bounding_box()));
    game.tap_node(album->share_button);
    EXPECT_EQ(game.photos().shared, std::vector<std::string>{"photo-0001.png"});
    // Sharing leaves the large view open; a tap beside it closes it and its button.
    ASSERT_NE(album->large_card, nullptr);
    game.tap({700, 600});
    EXPECT_EQ(album->large_card, nullptr);
    EXPECT_TRUE(game.find_all_by_image("album_share.png").empty());
    // Still one entry: the tap that closed the view did not share the photo again.
    EXPECT_EQ(game.photos().shared.size(), 1u);
}

TEST_F(Album, SurvivesARestartOnTheSameDataFolder) {
    take_photos(2);
    game.restart();
    // Looked up only after the restart, so the names can come only from what was kept in the data
    // folder.
    Album_Screen* album = open_from_the_hub();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(shown(*album), (std::vector<std::string>{"photo-0002.png", "photo-0001.png"}));
}

TEST_F(Album, HoldsTwentyFourPhotosAndLeavesOutABrokenOne) {
    // The album keeps 24, so of 26 photos the two oldest go and photo-0003.png becomes the last.
    // Breaking photo-0010.png takes one more off the grid: 24 - 1 = 23 cards.
    take_photos(26);
    // The temporary stream closes at the end of this statement, so the damaged file is on disk
    // before the album is opened.
    std::ofstream(game.data_dir() / "album" / "photo-0010.png", std::ios::trunc) << "broken";
    // Drops what was logged while taking the photos; the one warning counted below then comes from
    // opening the album.
    game.log().clear();
    Album_Screen* album = open_from_the_hub();
    ASSERT_NE(album, nullptr);
    const std::vector<std::string> names = shown(*album);
    // Fatal on a mismatch, because front() and back() must not be called on an empty vector.
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "photo-0026.png");
    EXPECT_EQ(names.back(), "photo-0003.png");
    EXPECT_EQ(std::count(names.begin(), names.end(), "photo-0010.png"), 0);
    EXPECT_EQ(game.log().warnings().size(), 1u);
    // Every card lies on the screen.
    for (const engine::Node* card : album->cards) {
        EXPECT_TRUE(drawn_on_screen(card));
    }
}

// Uses a bare harness instead of the fixture, since the fixture turns the album on. The hub must
// still open, with a null button that other code has to check for.
TEST(AlbumWithoutPhotos, HasNoButtonWhereTheGameKeepsNoAlbum) {
    GameHarness game;
    auto* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->album_button, nullptr);
}

}  // namespace

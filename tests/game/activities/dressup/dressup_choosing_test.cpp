/*
 * Follows a tap on a thumbnail through its effects: the worn layer's new image, the stored choice,
 * the bounce, two sounds, a cheer, a one-second touch lock and the count toward the full-screen
 * advert. Tests of the result use the fixture's choose(); those that read timing or records open
 * the category and tap by themselves, waiting out the lock between taps. The advert counter is a
 * global that outlives a screen, so tests that read it set it first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dressup_fixture.h"
#include "engine/particles.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"

namespace dressup_test {
namespace {

using ItemCase = std::tuple<Category, int>;

class DressupItem : public DressupTest, public testing::WithParamInterface<ItemCase> {};

// Gives names such as hair_3. GoogleTest accepts only letters, digits and underscores here, and
// each name must be unique.
std::string item_name(const testing::TestParamInfo<ItemCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" +
           std::to_string(std::get<1>(info.param));
}

TEST_P(DressupItem, TouchesPutTheItemOnHerAndNothingElse) {
    const auto& [c, k] = GetParam();
    // A hidden worn layer shows whether the choice makes it visible.
    (screen->*c.worn)->set_visible(false);
    // Holds the image names from before the tap, to show afterwards that the other eight layers
    // kept theirs.
    std::map<std::string, std::string> before;
    for (const Category& other : kCategories) {
        before[other.name] = image_of(screen->*other.worn);
    }
    const engine::Vec2 worn_at = (screen->*c.worn)->position();

    choose(c, k);

    EXPECT_EQ(image_of(screen->*c.worn), framework::item_image(c.worn_pattern, k));
    EXPECT_EQ(screen->*c.choice, k);
    // Hair, dress and dress_down have shows_worn false: the choice changes their image but leaves
    // a hidden layer hidden. The other six become visible.
    EXPECT_EQ((screen->*c.worn)->visible(), c.shows_worn);
    EXPECT_EQ((screen->*c.worn)->position(), worn_at);
    for (const Category& other : kCategories) {
        if (other.worn != c.worn) {
            EXPECT_EQ(image_of(screen->*other.worn), before[other.name]) << other.name;
            EXPECT_EQ(screen->*other.choice, 0) << other.name;
        }
    }
    EXPECT_EQ(image_of(screen->hand_layer), "D-hand.png");
    EXPECT_TRUE(screen->hand_layer->visible());

    // The cheer stands where the item is worn, in whole points.
    ASSERT_NE(screen->cheer_particle, nullptr);
    // Truncated, not rounded: the bracelet at (259.20, 636.80) is cheered at (259, 636).
    EXPECT_EQ(screen->cheer_x, static_cast<int>(std::trunc(worn_at.x)));
    EXPECT_EQ(screen->cheer_y, static_cast<int>(std::trunc(worn_at.y)));
    EXPECT_EQ(screen->cheer_particle->position(),
              (engine::Vec2{std::trunc(worn_at.x), std::trunc(worn_at.y)}));
    EXPECT_EQ(screen->cheer_particle->z_order(), 25);
    EXPECT_EQ(game.log().count("Main sidepanel_hair"), std::string(c.name) == "hair" ? 1 : 0);
}

// Range leaves out its end, so items run from 1 to 10, giving 90 cases over nine categories.
INSTANTIATE_TEST_SUITE_P(EveryItem, DressupItem,
                         testing::Combine(testing::ValuesIn(kCategories), testing::Range(1, 11)),
                         item_name);

TEST_F(DressupTest, AChoiceSoundsBouncesAndCheersWithAOneSecondLock) {
    // Categories are picked by their place in the table, so reordering kCategories changes what
    // these tests open.
    const Category& necklace = kCategories[4];
    const Category& purse = kCategories[6];
    open(necklace);
    clear_records();
    game.touch_down(centre(thumbnail(necklace, 2)));
    EXPECT_EQ(game.sound().effects().front(), "texture_change.mp3");
    ASSERT_EQ(game.sound().effects().size(), 2u);
    EXPECT_FALSE(input_enabled());
    game.touch_up(centre(thumbnail(necklace, 2)));
    // The necklace thumbnail grows to 0.4 and settles at 0.3, 0.2 s each way.
    game.step_frames(10);
    EXPECT_NEAR(thumbnail(necklace, 2)->scale_x(), 0.4f, 1e-6);
    EXPECT_NEAR(thumbnail(necklace, 2)->scale_y(), 0.4f, 1e-6);
    game.step_frames(12);
    EXPECT_EQ(thumbnail(necklace, 2)->scale_x(), 0.3f);
    // A second's lock from the touch: still on three frames before, off at the second.
    game.step_frames(33);
    // 2 + 10 + 12 + 33 = 57 frames since the touch, three short of the full second.
    EXPECT_FALSE(input_enabled());
    game.step_frames(3);
    EXPECT_TRUE(input_enabled());

    open(purse);
    game.tap(centre(thumbnail(purse, 4)));
    game.step_frames(10);
    EXPECT_NEAR(thumbnail(purse, 4)->scale_x(), 0.5f, 1e-6);
    game.step_frames(12);
    EXPECT_EQ(thumbnail(purse, 4)->scale_x(), 0.6f);
    EXPECT_EQ(thumbnail(purse, 4)->scale_y(), 0.6f);
}

TEST_F(DressupTest, TheSameItemTwiceCountsAndCheersTwice) {
    const Category& hair = kCategories[0];
    globals::FullScreen_ad = 0;
    open(hair);
    // Counted after opening, so that the two extra children are those the choices add, one cheer
    // each.
    const std::size_t children = screen->children().size();
    for (int round = 0; round < 2; ++round) {
        game.tap(centre(thumbnail(hair, 3)));
        game.step_seconds(1.0);
    }
    EXPECT_EQ(globals::FullScreen_ad, 2);
    EXPECT_EQ(screen->children().size(), children + 2);
    EXPECT_EQ(game.log().count("Main sidepanel_hair"), 2);
    EXPECT_EQ(image_of(screen->hair_layer), "Hair-3_Use.png");
}

TEST_F(DressupTest, FullScreenAdvertOnTheChoiceAfterTheFifteenthCountedAcrossVisits) {
    const Category& shoes = kCategories[8];
    // Fourteen choices made elsewhere (the makeup table counts on the same global).
    globals::FullScreen_ad = 14;
    open(shoes);
    game.tap(centre(thumbnail(shoes, 1)));
    game.step_seconds(1.0);
    // 15 is still a count without an advert; the next choice shows it.
    EXPECT_EQ(globals::FullScreen_ad, 15);
    EXPECT_EQ(game.host().count("AppLovin_FullAd"), 0);

    // The counter outlives the visit.
    game.key_back();
    game.step_frames(1);
    enter();
    open(shoes);
    game.tap(centre(thumbnail(shoes, 2)));
    EXPECT_EQ(game.host().count("AppLovin_FullAd"), 1);
    // Back to 1 and not 0, as the choice that brought the advert is itself counted.
    EXPECT_EQ(globals::FullScreen_ad, 1);
    EXPECT_EQ(image_of(screen->shoes_layer), "Shoe 2_use.png");
}

TEST_F(DressupTest, EachCheerIsOneOfThreeAboutAThirdOfTheTime) {
    struct Cheer {
        const char* line;
        const char* sound;
        const char* particles;
    };
    const std::array<Cheer, 3> cheers{{{"case1", "pretty.mp3", "like.plist"},
                                       {"case2", "ohwow.mp3", "ToolCompleteParticle.plist"},
                                       {"case3", "Perfect.mp3", "dress.plist"}}};
    const Category& bracelet = kCategories[7];
    open(bracelet);
    constexpr int kChoices = 300;
    std::array<int, 3> seen{};
    for (int i = 0; i < kChoices; ++i) {
        clear_records();
        // The remainder keeps to items 1 to 5, all on the open page, so no arrow is needed.
        game.tap(centre(thumbnail(bracelet, i % framework::kPageSize + 1)));
        int matched = 0;
        for (std::size_t n = 0; n < cheers.size(); ++n) {
            if (game.log().contains(cheers[n].line)) {
                ++matched;
                ++seen[n];
                EXPECT_EQ(game.sound().effects(),
                          (std::vector<std::string>{"texture_change.mp3", cheers[n].sound}));
                ASSERT_NE(screen->cheer_particle, nullptr);
                EXPECT_EQ(screen->cheer_particle->file(), cheers[n].particles);
            }
        }
        ASSERT_EQ(matched, 1) << "choice " << i;
        EXPECT_EQ(screen->cheer_particle->position(), (engine::Vec2{259, 636}));
        game.step_seconds(1.0);
    }
    for (std::size_t n = 0; n < cheers.size(); ++n) {
        // About 100 of each are expected with a standard deviation near 8.2, so a margin of 30
        // lets a fair draw pass almost every time.
        EXPECT_NEAR(seen[n], kChoices / 3, 30) << cheers[n].line;
    }
}

}  // namespace
}  // namespace dressup_test

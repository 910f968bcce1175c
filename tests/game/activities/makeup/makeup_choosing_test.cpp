/*
 * Follows a choice on the makeup screen from the category tool, through the sliding thumbnails, to
 * the layer on the princess, the sounds, the cheer and the advert count. Tests that need only the
 * outcome use the fixture's open(), next_page() and choose(), which leave the screen ready for the
 * next touch. Tests of locks, slides and bounces tap nodes directly and step time themselves,
 * since those helpers would run past the moment under test. The advert counter is a global shared
 * by all screens, so tests either set it or compare it with a value read beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particles.h"
#include "game/framework/Cheer.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "makeup_fixture.h"
#include "support/particle_canvas.h"

namespace makeup_test {
namespace {

// Only x is used: it is the column where the thumbnails of an open category stand.
constexpr engine::Vec2 kSlotX{715, 0};

// Runs once for each category, so a failure names the category as well as the item.
class EveryItem : public MakeupTest, public testing::WithParamInterface<Category> {};

// Items 1-5 on the first page, 6-10 after the next arrow: each choice puts exactly that item
// on the category's layer and leaves the seven other layers as they were.
TEST_P(EveryItem, CanBeReachedByTouchesAndChangesOnlyItsLayer) {
    const Category& chosen = GetParam();
    open(chosen);
    for (int k = 1; k <= framework::kItemCount; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        if (k == 6) {
            next_page();
        }
        // Checked before the tap, so that a thumbnail still parked stops the test here and does
        // not show up as a wrong image later.
        ASSERT_EQ(thumbnail(chosen, k)->position().x, kSlotX.x);
        const int before = globals::FullScreen_ad;
        game.sound().clear();
        choose(chosen, k);
        EXPECT_EQ(image_of(layer(chosen)), chosen_image(chosen, k));
        // Holds only while the count is below 15, because the choice after 15 sets it to 1. Ten
        // choices in a row therefore need a starting count of 5 or less.
        EXPECT_EQ(globals::FullScreen_ad, before + 1);
        // Only the first sound is fixed; a cheer may add its own after it.
        EXPECT_EQ(game.sound().effects().front(), "texture_change.mp3");
        for (const Category& other : kCategories) {
            // The flag member serves as the category's identity. The other layers still show their
            // start items because this test chooses in one category only.
            if (other.flag != chosen.flag) {
                EXPECT_EQ(image_of(layer(other)), chosen_image(other, other.start_item))
                    << other.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Makeup, EveryItem, testing::ValuesIn(kCategories), category_name);

class Opening : public MakeupTest, public testing::WithParamInterface<Category> {};

TEST_P(Opening, ShowsItemsOneToFiveAndSendsTheOtherCategoriesAway) {
    const Category& opened = GetParam();
    // Another category open on its second page first.
    const Category& before = opened.flag == kCategories[0].flag ? kCategories[3] : kCategories[0];
    // Going to the second page first moves the arrows and sets item_page to 1, so the checks below
    // prove that opening resets them.
    open(before);
    next_page();
    game.sound().clear();

    open(opened);
    EXPECT_EQ(screen->*opened.flag, 1);
    for (const Category& c : kCategories) {
        if (c.flag != opened.flag) {
            EXPECT_EQ(screen->*c.flag, 0) << c.name;
        }
    }
    EXPECT_EQ(screen->item_page, 0);
    for (int k = 1; k <= framework::kItemCount; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        const float on_panel = k <= framework::kPageSize ? 715.0f : 1500.0f;
        EXPECT_EQ(thumbnail(opened, k)->position().x, on_panel);
        for (const Category& c : kCategories) {
            if (c.flag != opened.flag) {
                // At least 1500 is enough for the other categories: they must be off the screen,
                // wherever they are parked.
                EXPECT_GE(thumbnail(c, k)->position().x, 1500.0f) << c.name;
            }
        }
    }
    // Only x is compared, because the arrow's height depends on the category: 370 for the lens,
    // 375 for the eye shadow.
    EXPECT_EQ(screen->item_next_button->position().x, 725.437134f);
    EXPECT_EQ(screen->item_back_button->position(), engine::Vec2(1500, 970));
    EXPECT_EQ(screen->side_panel->position(), engine::Vec2(700, 680));
}

TEST_P(Opening, TheOpenCategoryAgainDoesNothing) {
    const Category& c = GetParam();
    open(c);
    next_page();
    game.sound().clear();
    // Item 6 stands on the second page only, so a reopening that went back to items 1-5 would move
    // it.
    const engine::Vec2 shown = thumbnail(c, 6)->position();

    game.tap_node(tool(c));
    EXPECT_TRUE(input_enabled());
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_EQ(screen->item_page, 1);
    // Waits as long as a slide would need, so that a movement started by the tap cannot go
    // unnoticed.
    game.step_seconds(kSettle);
    EXPECT_EQ(thumbnail(c, 6)->position(), shown);
}

INSTANTIATE_TEST_SUITE_P(Makeup, Opening, testing::ValuesIn(kCategories), category_name);

TEST_F(MakeupTest, OpeningPlaysTheCategorySoundAndLocksInputForSevenTenths) {
    struct Case {
        const Category& category;
        const char* sound;
    };
    const Case cases[] = {{kCategories[0], "tap_sound.mp3"},
                          {kCategories[6], "click.mp3"},
                          {kCategories[7], "tap_sound.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.name);
        // The earring and neckless tool panels start off the screen, so the bar has to be paged
        // before their tools can be tapped. Sounds are cleared after that, leaving only the tap's
        // own to compare.
        page_tool_bar_to(c.category.tool_page);
        game.sound().clear();
        game.tap_node(tool(c.category));
        EXPECT_EQ(game.sound().effects(), std::vector<std::string>{c.sound});
        EXPECT_FALSE(input_enabled());
        // Samples both sides of the lock's end: still locked after 0.6 seconds, open 0.1 later.
        game.step_seconds(0.6);
        EXPECT_FALSE(input_enabled());
        game.step_seconds(0.1);
        EXPECT_TRUE(input_enabled());
        // Gives the slides time to finish before the next category is opened.
        game.step_seconds(0.2);
    }
}

// Opening a category slides the others off, except one category that is placed off-screen at
// once: the hair, or the eye lashes when the hair itself opens.
TEST_F(MakeupTest, OneCategoryLeavesAtOnceTheOthersSlide) {
    struct Case {
        const Category& shown;
        const Category& opened;
        bool at_once;
    };
    const Case cases[] = {
        {kCategories[1], kCategories[0], true},   // hair leaves when the lens opens
        {kCategories[2], kCategories[1], true},   // eye lash leaves when the hair opens
        {kCategories[0], kCategories[1], false},  // lens slides when the hair opens
        {kCategories[2], kCategories[3], false},  // eye lash slides when eye shadow opens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown.name) + " then " + c.opened.name);
        // A fresh visit for each case, so no category left open by the previous one takes part.
        enter();
        open(c.shown);
        page_tool_bar_to(c.opened.tool_page);
        // A bare tap, because open() waits for the slides, and by then both kinds of leaving look
        // the same.
        game.tap_node(tool(c.opened));
        // Read right after the tap: a category placed at once is already at 1500, a sliding one is
        // still short of it.
        const float x = thumbnail(c.shown, 1)->position().x;
        if (c.at_once) {
            EXPECT_EQ(x, 1500.0f);
        } else {
            EXPECT_LT(x, 1500.0f);
        }
        game.step_seconds(kSettle);
        // Both ways of leaving end at the same parking place.
        EXPECT_EQ(thumbnail(c.shown, 1)->position(), engine::Vec2(1500, 780));
    }
}

TEST_F(MakeupTest, TheLensOpeningBringsTheNextArrowFivePointsLower) {
    open(kCategories[0]);
    // Heights grow upwards, so 370 is five points below the 375 that the eye shadow gives.
    EXPECT_EQ(screen->item_next_button->position(), engine::Vec2(725.437134f, 370));
    open(kCategories[3]);
    EXPECT_EQ(screen->item_next_button->position(), engine::Vec2(725.437134f, 375));
}

TEST_F(MakeupTest, ChoosingTheWornItemAgainBouncesSoundsCheersAndCounts) {
    const Category& lens = kCategories[0];
    open(lens);
    choose(lens, lens.start_item);
    // Read after the first choice, so the differences below belong to the second tap alone.
    const int counted = globals::FullScreen_ad;
    const std::size_t children = screen->children().size();
    game.sound().clear();

    // Tapped directly, since choose() would let the bounce run on before its frames could be
    // counted.
    game.tap_node(thumbnail(lens, lens.start_item));
    EXPECT_EQ(image_of(layer(lens)), "Lence 5_Use.png");
    EXPECT_EQ(globals::FullScreen_ad, counted + 1);
    const std::vector<std::string> effects = game.sound().effects();
    // One sound for the change and one for the cheer. The cheer's is checked only for being an
    // mp3, not for which one.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], "texture_change.mp3");
    EXPECT_NE(std::string(effects[1]).find(".mp3"), std::string::npos);
    // The one new child is the cheer's particle effect.
    EXPECT_EQ(screen->children().size(), children + 1);
    // The tap's two frames are the bounce's first two.
    game.step_frames(10);
    // Twelve frames into the bounce the scale is 0.8, compared with a tolerance for rounding.
    // After twelve more it must be exactly 1 again, or repeated taps would leave the thumbnail
    // small.
    EXPECT_FLOAT_EQ(thumbnail(lens, 5)->scale_x(), 0.8f);
    game.step_frames(12);
    EXPECT_EQ(thumbnail(lens, 5)->scale_x(), 1.0f);
}

TEST_F(MakeupTest, TheCheerStandsAtItsPlaceAndEarlierCheersStay) {
    const Category& lips = kCategories[4];
    open(lips);
    choose(lips, 2);
    // cheer_particle points to the latest cheer only, so the first is kept here to be looked at
    // after the second choice.
    engine::ParticleEffect* first = screen->cheer_particle;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position(), engine::Vec2(358, 560));
    EXPECT_EQ(first->z_order(), 5);
    EXPECT_EQ(first->parent(), screen);

    choose(lips, 3);
    EXPECT_NE(screen->cheer_particle, first);
    // The new cheer takes over the pointer but does not remove the old effect, which is still a
    // child of the screen.
    EXPECT_EQ(first->parent(), screen);
}

// The confetti of a cheer starts above her eyes, where the lens just chosen shows, and falls
// from there: none of it is born on them.
TEST_F(MakeupTest, TheConfettiOfACheerStartsAboveHerEyes) {
    const Category& lens = kCategories[0];
    open(lens);
    choose(lens, 2);
    // Builds a second effect from the same constants as the cheer, because choose() has already
    // let the real one run on and its particles have moved.
    auto effect = engine::ParticleEffect::create("dress.plist");
    effect->set_position(screen->at(framework::kMakeupCheerPosition));
    effect->set_scale(screen->factor_x, screen->factor_y);
    engine::ParticleEffect* confetti =
        screen->add_child(std::move(effect), framework::kMakeupCheer.z_order);
    // A single frame, so the particles are measured where they are born and have hardly fallen.
    game.step_frames(1);
    // Collects the particle quads for reading. The screen's world transform puts them in the same
    // coordinates as the eyes' box.
    ParticleCanvas canvas;
    confetti->visit(canvas, screen->node_to_world_transform());
    const std::vector<engine::ParticleQuad> born = canvas.quads();
    // Demands a good number of particles, so the extremes below do not rest on a few lucky ones.
    ASSERT_GE(born.size(), 60u);
    const engine::Rect eyes = layer(lens)->world_bounding_box();
    // Each extreme starts far on the wrong side, so the first particle always replaces it.
    float lowest = 1e9f;
    float left = 1e9f;
    float right = -1e9f;
    for (const engine::ParticleQuad& q : born) {
        // Takes the particle's lower edge, not its centre, so even the lowest one must clear the
        // eyes completely. The sides use centres.
        lowest = std::min(lowest, q.position.y - q.size / 2);
        left = std::min(left, q.position.x);
        right = std::max(right, q.position.x);
    }
    EXPECT_GT(lowest, eyes.max_y());
    // Round her, not in a clump: wider than her eyes on both sides.
    EXPECT_LT(left, eyes.min_x());
    EXPECT_GT(right, eyes.max_x());
}

TEST_F(MakeupTest, EveryFifteenthChoiceAfterTheFirstShowsAFullScreenAdvert) {
    const Category& blusher = kCategories[5];
    open(blusher);
    // From 14, the first choice makes 15 without an advert; the next shows it and sets the count
    // to 1, not 0. That choice is thus the first of the next round, and adverts come fifteen
    // choices apart.
    globals::FullScreen_ad = 14;
    choose(blusher, 2);
    EXPECT_EQ(globals::FullScreen_ad, 15);
    EXPECT_EQ(game.host().count("AppLovin_FullAd"), 0);
    choose(blusher, 3);
    EXPECT_EQ(globals::FullScreen_ad, 1);
    EXPECT_EQ(game.host().count("AppLovin_FullAd"), 1);
}

// The counter lives as long as the application: choices made elsewhere (the dress-up room)
// count on it, so the advert can come with the first makeup choice of a visit, and the count
// goes on from one visit to the next.
TEST_F(MakeupTest, TheAdvertCountIsSharedAcrossScreensAndVisits) {
    // Stands for fifteen choices made on other screens, so the first one here is due for the
    // advert.
    globals::FullScreen_ad = 15;
    const Category& lens = kCategories[0];
    open(lens);
    choose(lens, 1);
    EXPECT_EQ(game.host().count("AppLovin_FullAd"), 1);
    EXPECT_EQ(globals::FullScreen_ad, 1);

    game.key_back();
    game.step_frames(1);
    ASSERT_NE(game.screen<level_screen>(), nullptr);
    enter();
    open(lens);
    choose(lens, 2);
    // Goes from 1 to 2: neither leaving nor entering the screen resets the count.
    EXPECT_EQ(globals::FullScreen_ad, 2);
}

TEST_F(MakeupTest, TouchesAndTheBackKeyAreIgnoredForSevenTenthsAfterAChoice) {
    const Category& lens = kCategories[0];
    open(lens);
    game.tap_node(thumbnail(lens, 1));
    EXPECT_FALSE(input_enabled());

    // Both the second thumbnail and the back key fall within the lock, so item 1 must stay on and
    // the screen must not change.
    game.tap_node(thumbnail(lens, 2));
    game.key_back();
    EXPECT_EQ(image_of(layer(lens)), "Lence 1_Use.png");
    EXPECT_EQ(game.screen<Makeup_screen_playarea>(), screen);

    game.step_seconds(0.7);
    EXPECT_TRUE(input_enabled());
    game.key_back();
    // The change of screen shows only after a frame has been stepped.
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

TEST_F(MakeupTest, AChosenEarringThumbnailStaysAtSevenTenthsTheOthersKeepFullSize) {
    const Category& earring = kCategories[6];
    open(earring);
    // Leaves items 2 and 5 untouched, so the same page holds both shrunken and full-size
    // thumbnails to compare.
    for (int k : {1, 3, 4}) {
        choose(earring, k);
    }
    next_page();
    choose(earring, 8);
    for (int k = 1; k <= framework::kItemCount; ++k) {
        // Unlike the lens thumbnail, which bounces back to 1, a chosen earring keeps 0.7 even
        // after others are chosen and the page is turned.
        const bool touched = k == 1 || k == 3 || k == 4 || k == 8;
        EXPECT_EQ(thumbnail(earring, k)->scale_x(), touched ? 0.7f : 1.0f) << "item " << k;
        EXPECT_EQ(thumbnail(earring, k)->scale_y(), touched ? 0.7f : 1.0f) << "item " << k;
    }
}

TEST_F(MakeupTest, AThumbnailIsHitWhereItIsWhileItSlides) {
    const Category& shadow = kCategories[3];
    page_tool_bar_to(shadow.tool_page);
    game.tap_node(tool(shadow));
    // Input opens again before the slide is over, and this gap is what the test needs.
    game.step_seconds(kLock);
    // Slid most of the way in, not yet at its slot.
    engine::Sprite* sliding = thumbnail(shadow, 2);
    // If the slide had already ended, the tap would prove nothing about moving thumbnails, so the
    // test stops here.
    ASSERT_GT(sliding->position().x, 715.0f);
    game.tap_node(sliding);
    EXPECT_EQ(image_of(layer(shadow)), "Eye Shadow 2_Use.png");
}

}  // namespace
}  // namespace makeup_test

/*
 * Drives the main menu screen through a headless game harness and checks what a player and the
 * host app would notice. A test builds a GameHarness, enters HelloWorld, then steps frames or
 * seconds and sends taps or back keys. Results are read from the screen's nodes and from the
 * harness's recorded sounds, host calls and log lines. Stored values, the device language and
 * globals::scale_view are set before the menu is entered, so that it starts with them. The title
 * tests are table driven: one table varies the stored choice, the other leaves it absent or out of
 * range.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/texture.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game_harness.h"

namespace {

std::string title_image(int number) {
    return "Language_title_" + std::to_string(number) + "_moonpetal.png";
}

struct TitleCase {
    std::optional<int> stored;  // nullopt: the key was never written
    const char* device;
    int title;
};

// "Stored12_de", "Absent_it", ...
std::string case_name(const testing::TestParamInfo<TitleCase>& info) {
    // Test name suffixes may hold only letters, digits and underscores, so a minus sign is spelled
    // out: a stored -1 on "ja" becomes "StoredMinus1_ja".
    const TitleCase& c = info.param;
    if (!c.stored) {
        return std::string("Absent_") + c.device;
    }
    const std::string number =
        *c.stored < 0 ? "Minus" + std::to_string(-*c.stored) : std::to_string(*c.stored);
    return "Stored" + number + "_" + c.device;
}

class MainMenuTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(MainMenuTitle, ComesFromTheStoredChoiceElseTheDeviceLanguage) {
    const TitleCase& c = GetParam();
    GameHarness game({.language = c.device});
    if (c.stored) {
        game.store().set_int(keys::set_language, *c.stored);
    }
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->language_title, nullptr);
    EXPECT_EQ(menu->language_title->image()->name, title_image(c.title));

    // Only 1 to 11 count as a choice. A stored 0, 12 or -1 behaves like an absent key: 12 on a
    // "de" device gives title 5, as "de" does with nothing stored, and neither log line appears.
    const bool chosen = c.stored && *c.stored >= 1 && *c.stored <= 11;
    EXPECT_EQ(game.log().contains("lockopen"), chosen);
    EXPECT_EQ(game.log().contains("ID0"), chosen);
}

// The device language is picked so that its own title differs from the stored one; otherwise a
// menu that ignored the store would pass. "en" alone leads to title 3, so the row for 3 uses "fr"
// (4 alone), and the row for 11 uses "ar" (1 alone).
INSTANTIATE_TEST_SUITE_P(StoredChoice, MainMenuTitle,
                         testing::Values(TitleCase{1, "en", 1}, TitleCase{2, "en", 2},
                                         TitleCase{3, "fr", 3}, TitleCase{4, "en", 4},
                                         TitleCase{5, "en", 5}, TitleCase{6, "en", 6},
                                         TitleCase{7, "en", 7}, TitleCase{8, "en", 8},
                                         TitleCase{9, "en", 9}, TitleCase{10, "en", 10},
                                         TitleCase{11, "ar", 11}),
                         case_name);

// "it" gets the same title as "en", 3, which makes it the row for a language without its own
// title. The last three rows store values outside 1 to 11 and expect the device's title.
INSTANTIATE_TEST_SUITE_P(
    DeviceLanguage, MainMenuTitle,
    testing::Values(TitleCase{std::nullopt, "ar", 1}, TitleCase{std::nullopt, "zh", 2},
                    TitleCase{std::nullopt, "en", 3}, TitleCase{std::nullopt, "fr", 4},
                    TitleCase{std::nullopt, "de", 5}, TitleCase{std::nullopt, "ja", 8},
                    TitleCase{std::nullopt, "ko", 9}, TitleCase{std::nullopt, "ru", 10},
                    TitleCase{std::nullopt, "es", 11}, TitleCase{std::nullopt, "it", 3},
                    TitleCase{0, "ru", 10}, TitleCase{12, "de", 5}, TitleCase{-1, "ja", 8}),
    case_name);

TEST(MainMenu, PlayLeadsToTheActivitySelection) {
    GameHarness game;
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    game.tap_node(menu->play_button);
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_EQ(game.sound().effects().front(), "play_btn.mp3");
}

TEST(MainMenu, PlayAndLanguageButtonsNeverOverlapWhilePulsing) {
    GameHarness game;
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    // Both pulse with a period of 1.4 s; two periods cover every phase.
    for (int frame = 0; frame < 168; ++frame) {
        // 168 frames at 60 a second are 2.8 s, twice 1.4 s. The boxes are compared before each
        // step, so the very first frame is covered too.
        SCOPED_TRACE(frame);
        ASSERT_FALSE(menu->play_button->world_bounding_box().intersects_rect(
            menu->language_button->world_bounding_box()));
        game.step_frames(1);
    }
}

TEST(MainMenu, WithABannerATouchLandsOnThePlayButtonDrawnUnderIt) {
    GameHarness game;
    globals::scale_view = 0.9f;
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    // Longer than the half second the shrink takes, so the button's box is read when the menu has
    // stopped moving.
    game.step_seconds(0.6);
    ASSERT_EQ(menu->scale_y(), 0.9f);
    // Just above Play as it is drawn, near its left edge, clear of the language button: a miss.
    const engine::Rect box = menu->play_button->world_bounding_box();
    // World y grows upward, so max_y + 10 lies above the drawn button and min_y + 10 lies inside
    // it.
    game.tap({box.min_x() + 5, box.max_y() + 10});
    game.step_frames(1);
    ASSERT_EQ(game.screen<HelloWorld>(), menu);
    // The miss must leave no sound behind, because the final check compares the whole list of
    // effects with a single entry.
    ASSERT_TRUE(game.sound().effects().empty());

    // Just inside its drawn bottom edge: Play.
    game.tap({box.min_x() + 5, box.min_y() + 10});
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"play_btn.mp3"});
}

TEST(MainMenu, ShrinksTowardItsTopOverHalfASecondOnceTheHostReportsABanner) {
    GameHarness game;
    globals::scale_view = 0.9f;
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    // Halfway through the shrink the scale must lie strictly between its two ends, which rules out
    // a jump. The next step brings the total to 0.55 s, just past the end.
    game.step_seconds(0.25);
    EXPECT_LT(menu->scale_y(), 1.0f);
    EXPECT_GT(menu->scale_y(), 0.9f);
    game.step_seconds(0.3);
    EXPECT_EQ(menu->scale_y(), menu->factor_y * 0.9f);
    // Only the height shrinks; the width keeps its factor. With the anchor at the top centre, the
    // top edge stays where it is and the free strip appears at the bottom.
    EXPECT_EQ(menu->scale_x(), menu->factor_x);
    EXPECT_EQ(menu->anchor_point(), (engine::Vec2{0.5f, 1.0f}));
    // The count is exactly one although many frames have passed, so the scale is not reported anew
    // on every frame.
    EXPECT_EQ(game.log().count("karvel_VIEW_SCALE= 0.900000"), 1);
}

TEST(MainMenu, AsksForMoreGamesOneSecondAfterEachEntry) {
    GameHarness game;
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_NE(game.enter<HelloWorld>(), nullptr);
        game.step_seconds(0.95);
        // Host calls add up across both entries. On the second entry the count is still 1 at 0.95
        // s, becomes 2 at 1.05 s and stays 2 afterwards, so the request neither comes early nor
        // repeats.
        EXPECT_EQ(game.host().count("moreGames"), entry - 1);
        game.step_seconds(0.1);
        EXPECT_EQ(game.host().count("moreGames"), entry);
        game.step_seconds(2);
        EXPECT_EQ(game.host().count("moreGames"), entry);
    }
}

TEST(MainMenu, BackKeyReachesTheExitDialogOnlyAfterOneSecond) {
    GameHarness game;
    ASSERT_NE(game.enter<HelloWorld>(), nullptr);
    game.step_seconds(0.5);
    game.key_back();
    EXPECT_EQ(game.host().count("extiDialog"), 0);
    EXPECT_FALSE(game.log().contains("You pressed back button"));

    // Now 1.1 s after entry. A count of exactly one also shows that the early key press was
    // dropped, not kept and delivered later.
    game.step_seconds(0.6);
    game.key_back();
    EXPECT_EQ(game.host().count("extiDialog"), 1);
    EXPECT_TRUE(game.log().contains("You pressed back button"));
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
}

TEST(MainMenu, LanguageButtonOpensThePopupAboveEverything) {
    GameHarness game;
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    game.tap_node(menu->language_button);

    const LanguageSelection* popup = nullptr;
    // The popup is found by type among the menu's direct children; the pointer stays null if the
    // tap opened none.
    for (const auto& child : menu->children()) {
        if (auto* found = dynamic_cast<const LanguageSelection*>(child.get())) {
            popup = found;
        }
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->z_order(), 5000);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});
}

}  // namespace

/*
 * Checks the description screen: when it asks for its advert, how its text is laid out, how it
 * takes input and how it ignores the banner scale. Most tests arrive through the main menu's
 * button; the others enter or build the screen directly to control what happens before it is
 * ready. Results are read from the recorded host calls, sounds and log, which are cleared at the
 * point from which a test wants to count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layer.h"
#include "game/screens/Description_screen.h"
#include "game/screens/HelloWorld.h"
#include "game/state/globals.h"
#include "game_harness.h"

namespace {

// Returns null if either screen fails to appear, so callers assert on it. A frame is stepped
// before the lookup to let the change of screen take place.
Description_screen* visit_from_main_menu(GameHarness& game) {
    HelloWorld* menu = game.enter<HelloWorld>();
    if (menu == nullptr) {
        return nullptr;
    }
    // The menu keeps this button far outside the screen, so it is pressed directly.
    menu->description_button->activate();
    game.step_frames(1);
    return game.screen<Description_screen>();
}

TEST(DescriptionScreen, AsksForTheFullScreenAdvertBeforeBuildingAnything) {
    GameHarness game;
    auto screen = std::make_unique<Description_screen>();
    std::vector<std::size_t> children_at_call;
    // The observer runs during the host call itself, so it sees how many children the screen has
    // at that moment, which can't be learnt after init() returns.
    game.host().observer = [&](const engine::headless::ScriptedHost::Call& call) {
        if (call.method == "AppLovin_FullAd") {
            children_at_call.push_back(screen->children().size());
        }
    };
    ASSERT_TRUE(screen->init());
    // The observer refers to locals that are destroyed before the harness, so it is removed as
    // soon as init() is done.
    game.host().observer = nullptr;

    // A single 0 proves two things: one request was made, and it came before the first child was
    // added.
    EXPECT_EQ(children_at_call, std::vector<std::size_t>{0});
    EXPECT_GT(screen->children().size(), 0u);
}

TEST(DescriptionScreen, EachVisitShowsOneAdvert) {
    GameHarness game;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        game.sound().clear();
        ASSERT_NE(visit_from_main_menu(game), nullptr);
        EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"play_btn.mp3"});
        game.step_seconds(1);
        // The host's record is not cleared between visits, so the total grows with them: 1 after
        // the first, 2 after the second.
        EXPECT_EQ(game.host().count("AppLovin_FullAd"), visit);
    }
}

TEST(DescriptionScreen, NineWhiteLinesDownTheScreenWithTheSeventhOnePointSmaller) {
    GameHarness game;
    Description_screen* screen = visit_from_main_menu(game);
    ASSERT_NE(screen, nullptr);
    for (std::size_t i = 0; i < screen->text_lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const engine::Label* line = screen->text_lines[i];
        ASSERT_NE(line, nullptr);
        // The index counts from zero, so 6 is the seventh line.
        EXPECT_EQ(line->font_size(), i == 6 ? 44.0f : 45.0f);
        EXPECT_EQ(line->font_file(), "fonts/Marker Felt.ttf");
        EXPECT_EQ(line->h_align(), engine::HAlign::left);
        EXPECT_EQ(line->v_align(), engine::VAlign::top);
        EXPECT_EQ(line->color(), (engine::Color3B{255, 255, 255}));
        // Lines go down in steps of 70: the first at 750, the seventh at 750 - 420 = 330.
        EXPECT_EQ(line->position(),
                  (engine::Vec2{375.014343f, 750.0f - 70.0f * static_cast<float>(i)}));
        EXPECT_EQ(line->scale_x(), 1.0f);
        EXPECT_FALSE(line->string().empty());
    }
}

TEST(DescriptionScreen, TakesInputAgainAfterALockLeftOnByThePreviousScreen) {
    GameHarness game;
    // Input is switched off before the screen exists, so only the act of entering it can switch it
    // on again.
    game.engine().dispatcher().set_enabled(false);
    Description_screen* screen = game.enter<Description_screen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(game.engine().dispatcher().enabled());

    game.sound().clear();
    // A tap away from the home button must neither leave the screen nor make a sound.
    game.tap({384, 512});
    game.step_frames(1);
    EXPECT_EQ(game.screen<Description_screen>(), screen);
    EXPECT_TRUE(game.sound().effects().empty());

    game.tap_node(screen->home_button);
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"play_btn.mp3"});
}

TEST(DescriptionScreen, NeitherAsksForNorTakesTheBannerScale) {
    GameHarness game;
    Description_screen* screen = visit_from_main_menu(game);
    ASSERT_NE(screen, nullptr);
    // Forgets the calls made while opening, so the count covers only the idle second that follows.
    game.host().clear();
    game.step_seconds(1);
    EXPECT_EQ(game.host().count("getScaleLevel"), 0);

    globals::scale_view = 0.9f;
    game.step_seconds(1);
    EXPECT_EQ(screen->scale_y(), 1.0f);
    EXPECT_FALSE(game.log().contains("not zero call= 0.900000"));
    // A freshly created layer supplies the default anchor, which shows that the screen's own was
    // never moved for a banner.
    EXPECT_EQ(screen->anchor_point(), engine::Layer::create()->anchor_point());
}

TEST(DescriptionScreen, BackKeyReturnsToTheMainMenu) {
    GameHarness game;
    ASSERT_NE(visit_from_main_menu(game), nullptr);
    game.key_back();
    game.step_frames(1);
    EXPECT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_TRUE(game.log().contains("You pressed back button"));
}

}  // namespace

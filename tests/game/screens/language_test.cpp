#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/texture.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game/state/languages.h"
#include "game_harness.h"

namespace {

class LanguagePopup : public testing::Test {
  protected:
    void SetUp() override {
        menu = game.enter<HelloWorld>();
        ASSERT_NE(menu, nullptr);
        popup = open_popup();
        ASSERT_NE(popup, nullptr);
    }

    // Taps the language button and waits until the buttons and the close button are shown.
    LanguageSelection* open_popup() {
        game.tap_node(menu->language_button);
        // The language buttons appear after 1 s and the close button takes taps after 2 s, so 2.1
        // s covers both.
        game.step_seconds(2.1);
        const std::vector<LanguageSelection*> popups = children_of<LanguageSelection>(*menu);
        return popups.empty() ? nullptr : popups.back();
    }

    GameHarness game;
    HelloWorld* menu = nullptr;
    LanguageSelection* popup = nullptr;
};

// A button for each of the game's languages, in the table's order: its own picture at its own
// spot, shown on the panel and clear of every other button.
TEST_F(LanguagePopup, ShowsAButtonForEveryLanguageOnThePanel) {
    const std::span<const languages::Language> rows = languages::all();
    ASSERT_EQ(popup->language_buttons.size(), rows.size());
    const engine::Rect panel = popup->popup->world_bounding_box();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(std::string(rows[k].code));
        const engine::ImageButton* button = popup->language_buttons[k];
        EXPECT_EQ(button->image()->name, languages::button_image(rows[k]));
        EXPECT_TRUE(button->shown());
        EXPECT_EQ(popup->language_menus[k]->position(), popup->at(rows[k].popup_spot));
        const engine::Rect box = button->world_bounding_box();
        EXPECT_TRUE(panel.contains_point({box.min_x(), box.min_y()}) &&
                    panel.contains_point({box.max_x(), box.max_y()}));
        for (std::size_t other = 0; other < k; ++other) {
            EXPECT_FALSE(box.intersects_rect(popup->language_buttons[other]->world_bounding_box()))
                << rows[other].code;
        }
    }
}

// The parameter is the button's index, counted from 0.
class LanguageChoice : public LanguagePopup, public testing::WithParamInterface<int> {};

TEST_P(LanguageChoice, StoresTheChoiceAndRebuildsTheMenuInThatLanguage) {
    const int k = GetParam();
    const std::string_view code = languages::all()[static_cast<std::size_t>(k)].code;
    const std::string title = "Language_title_" + std::to_string(k + 1) + "_moonpetal.png";
    game.sound().clear();
    game.tap_node(popup->language_buttons[static_cast<std::size_t>(k)]);
    game.step_frames(1);

    EXPECT_EQ(globals::LanguageID, k);
    EXPECT_TRUE(game.log().contains("lang_id" + std::to_string(k)));
    EXPECT_EQ(game.store().get_int(keys::set_language), k + 1);
    EXPECT_TRUE(game.sound().effects().empty());
    HelloWorld* rebuilt = game.screen<HelloWorld>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, menu);
    EXPECT_EQ(rebuilt->language_title->image()->name, title);
    // The words the game draws and the hosts write are in it from now on.
    EXPECT_EQ(game.engine().words().language(), code);

    // The choice was flushed: a new process shows the same title and speaks the same language.
    game.restart();
    game.step_seconds(10.1);
    ASSERT_NE(game.screen<HelloWorld>(), nullptr);
    EXPECT_EQ(game.screen<HelloWorld>()->language_title->image()->name, title);
    EXPECT_EQ(game.engine().words().language(), code);
}

INSTANTIATE_TEST_SUITE_P(EveryButton, LanguageChoice, testing::Range(0, 11),
                         [](const auto& info) { return "Button" + std::to_string(info.param); });

TEST_F(LanguagePopup, CloseParksThePopupAndReopeningAddsASecondOne) {
    game.sound().clear();
    game.tap_node(popup->close_button);
    // Closing changes the position only. The popup goes far outside the screen, where it no longer
    // covers the menu.
    EXPECT_EQ(popup->position(), (engine::Vec2{564654592.0f, 56456456.0f}));
    EXPECT_EQ(game.sound().effects(), std::vector<std::string>{"click.mp3"});

    LanguageSelection* second = open_popup();
    EXPECT_NE(second, popup);
    const std::vector<LanguageSelection*> popups = children_of<LanguageSelection>(*menu);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups.front()->position(), (engine::Vec2{564654592.0f, 56456456.0f}));
    EXPECT_EQ(second->position(), (engine::Vec2{0, 0}));

    // With both parked the main menu takes taps again.
    game.tap_node(second->close_button);
    // Play works only if neither popup still catches taps, so this also shows that the second one
    // was moved away.
    game.tap_node(menu->play_button);
    game.step_frames(1);
    EXPECT_NE(game.screen<level_screen>(), nullptr);
}

TEST_F(LanguagePopup, BackdropKeepsTapsFromTheMainMenu) {
    game.sound().clear();
    // Play, the language button and the settings button of the main menu, clear of the popup's
    // own buttons; then an empty spot.
    const engine::Vec2 taps[] = {{730, 300}, {720, 620}, {700, 150}, {60, 60}};
    for (const engine::Vec2 point : taps) {
        game.tap(point);
    }
    // Had a tap passed through the backdrop, it would have led to another screen, added a second
    // popup, made a sound or stored a language.
    game.step_frames(2);
    EXPECT_EQ(game.screen<HelloWorld>(), menu);
    EXPECT_EQ(children_of<LanguageSelection>(*menu).size(), 1u);
    EXPECT_TRUE(game.sound().effects().empty());
    EXPECT_EQ(game.store().get_int(keys::set_language), 0);
}

TEST_F(LanguagePopup, CloseButtonArrivesAfterOneSecondAndTakesTapsAfterTwo) {
    // The fixture's popup is past its timers, so it is closed and a fresh one opened. open_popup
    // is not used here because it would wait out the very delay under test.
    game.tap_node(popup->close_button);
    game.tap_node(menu->language_button);
    LanguageSelection* late = children_of<LanguageSelection>(*menu).back();
    ASSERT_NE(late, popup);

    game.step_seconds(1.5);
    // Between 1 s and 2 s the close button is already at its place but invisible, and a tap on it
    // leaves the popup where it is.
    EXPECT_EQ(late->close_menu->position(), (engine::Vec2{670, 860}));
    EXPECT_FALSE(late->close_menu->visible());
    game.tap_node(late->close_button);
    EXPECT_EQ(late->position(), (engine::Vec2{0, 0}));

    // This brings the total to 2 s since opening, when the same tap closes the popup.
    game.step_seconds(0.5);
    game.tap_node(late->close_button);
    EXPECT_EQ(late->position(), (engine::Vec2{564654592.0f, 56456456.0f}));
}

TEST_F(LanguagePopup, CloseButtonStaysClearOfTheLanguageButtonsWhilePulsing) {
    // The close button pulses with a period of 2 s, the language buttons too.
    for (int frame = 0; frame < 240; ++frame) {
        SCOPED_TRACE(frame);
        const engine::Rect close = popup->close_button->world_bounding_box();
        for (const engine::ImageButton* language : popup->language_buttons) {
            ASSERT_FALSE(close.intersects_rect(language->world_bounding_box()));
        }
        game.step_frames(1);
    }
}

// Both screens hear the banner's answer, but only the main menu shrinks, over half a second;
// the popup inside it shrinks with it and keeps its own scale.
TEST_F(LanguagePopup, ShrinksWithTheMainMenuWhenTheHostReportsABanner) {
    globals::scale_view = 0.9f;
    game.step_frames(3);
    EXPECT_EQ(popup->scale_y(), popup->factor_y);
    EXPECT_EQ(popup->anchor_point(), (engine::Vec2{0.5f, 1.0f}));
    EXPECT_GT(menu->scale_y(), 0.9f);
    EXPECT_EQ(game.log().count("karvel_VIEW_SCALE= 0.900000"), 2);

    game.step_seconds(0.5);
    EXPECT_EQ(menu->scale_y(), menu->factor_y * 0.9f);
    EXPECT_EQ(popup->scale_y(), popup->factor_y);
    EXPECT_EQ(popup->scale_x(), popup->factor_x);
}

TEST_F(LanguagePopup, LanguageButtonsTakeNoTapsUntilShownAfterOneSecond) {
    game.tap_node(popup->close_button);
    game.tap_node(menu->language_button);
    LanguageSelection* late = children_of<LanguageSelection>(*menu).back();
    ASSERT_NE(late, popup);
    ASSERT_FALSE(late->language_buttons[0]->visible());

    // The tap lands where the hidden button stands. The menu must stay and the store must keep its
    // 0.
    game.tap_node(late->language_buttons[0]);
    game.step_frames(1);
    EXPECT_EQ(game.screen<HelloWorld>(), menu);
    EXPECT_EQ(game.store().get_int(keys::set_language), 0);

    game.step_seconds(1);
    game.tap_node(late->language_buttons[0]);
    // The choice is in the store as soon as the tap returns, with no further frame; button 0 is
    // stored as 1.
    EXPECT_EQ(game.store().get_int(keys::set_language), 1);
}

}  // namespace

namespace {

// The drawing of the node's image, as the players draw it.
std::string drawn_svg(engine::Engine& engine, const engine::Node* node) {
    std::string error;
    const auto picture = engine.textures().art().picture(node->image()->look, 260, 130, error);
    return picture ? picture->svg : "(not drawn: " + error + ")";
}

TEST(LanguagePopupMark, MarksTheLanguageTheGameSpeaksAndOnlyThatOne) {
    // Button k names the language of "Language_<k+1>_moonpetal.png".
    const std::pair<std::string, int> cases[] = {{"en", 2},  {"ar", 0}, {"ja", 7},
                                                 {"es", 10}, {"ru", 9}, {"sv", -1}};
    for (const auto& [code, marked] : cases) {
        GameHarness game;
        game.engine().words().set_language(code);
        HelloWorld* menu = game.enter<HelloWorld>();
        ASSERT_NE(menu, nullptr);
        game.tap_node(menu->language_button);
        game.step_seconds(2.1);
        const std::vector<LanguageSelection*> popups = children_of<LanguageSelection>(*menu);
        ASSERT_FALSE(popups.empty());
        const LanguageSelection& popup = *popups.back();
        for (int k = 0; k < static_cast<int>(popup.language_buttons.size()); ++k) {
            const engine::ImageButton* button = popup.language_buttons[static_cast<std::size_t>(k)];
            const std::string svg = drawn_svg(game.engine(), button);
            EXPECT_EQ(button->image()->look.in_use, k == marked) << code << " button " << k;
            EXPECT_EQ(svg.find("#ffb300") != std::string::npos, k == marked)
                << code << " button " << k;
        }
        // Another language moves the mark with it, on the same pictures.
        const std::string language = code == "fr" ? "de" : "fr";
        game.engine().words().set_language(language);
        const engine::Texture& french = game.engine().textures().get("Language_4_moonpetal.png");
        EXPECT_EQ(french.look.in_use, language == "fr") << code;
        EXPECT_EQ(popup.language_buttons[3]->image(), &french) << code;
    }
}

}  // namespace

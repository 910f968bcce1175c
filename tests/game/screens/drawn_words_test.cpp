// The words the game's drawn art writes for a grown-up, in the game's language: the rate-us
// popup (its title, its two lines and its buttons) and the language popup's title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/texture.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/Rate_Us_Popup_screen.h"
#include "game/screens/level_screen.h"
#include "game/state/languages.h"
#include "game_harness.h"

namespace {

struct Expected {
    std::string language;
    std::string title;   // the rate-us popup's banner
    std::string unlock;  // its first line
    std::string ask;     // its second line
    std::string rate;
    std::string close;
    std::string choose;  // the language popup's title
};

const Expected kCases[] = {
    {"ar", "قيّمنا", "لفتح هذه الغرفة،", "قيّم لعبتنا!", "قيّم", "إغلاق", "اختر لغة"},
    {"ja", "評価してね", "このお部屋をひらくには", "ゲームを評価してね！", "評価する", "閉じる",
     "言語を選んでね"},
    {"fr", "Notez-nous", "Pour ouvrir cette pièce,", "notez notre jeu !", "Noter", "Fermer",
     "Choisissez une langue"},
    {"en", "Rate us", "To unlock this room,", "please rate our game!", "Rate", "Close",
     "Choose a language"},
};

// The words drawn into the image's picture, and the language that picks their face.
std::pair<std::string, std::string> drawn(engine::Engine& engine, const engine::Node* node) {
    const engine::Texture* texture = node->image();
    std::string error;
    const auto picture = engine.textures().art().picture(texture->look, 10, 10, error);
    if (!picture || !picture->text) {
        return {"(no words: " + error + ")", ""};
    }
    return {picture->text->text, picture->text->language};
}

class DrawnWords : public testing::TestWithParam<Expected> {
  protected:
    void SetUp() override { game.engine().words().set_language(GetParam().language); }

    GameHarness game;
};

TEST_P(DrawnWords, TheRateUsPopupSpeaksTheGamesLanguage) {
    const Expected& e = GetParam();
    level_screen* hub = game.enter<level_screen>();
    ASSERT_NE(hub, nullptr);
    game.tap(centre(hub->dress_tile));
    const std::vector<Rate_Us_Popup_screen*> shown = children_of<Rate_Us_Popup_screen>(*hub);
    ASSERT_FALSE(shown.empty());
    const Rate_Us_Popup_screen& popup = *shown.back();

    EXPECT_EQ(popup.unlock_label->string(), e.unlock);
    EXPECT_EQ(popup.rate_label->string(), e.ask);
    using Words = std::pair<std::string, std::string>;
    EXPECT_EQ(drawn(game.engine(), popup.popup_title), (Words{e.title, e.language}));
    EXPECT_EQ(drawn(game.engine(), popup.rate_button), (Words{e.rate, e.language}));
    EXPECT_EQ(drawn(game.engine(), popup.close_button), (Words{e.close, e.language}));
}

TEST_P(DrawnWords, TheLanguagePopupsTitleSpeaksTheGamesLanguage) {
    HelloWorld* menu = game.enter<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    game.tap_node(menu->language_button);
    game.step_seconds(2.1);
    const std::vector<LanguageSelection*> popups = children_of<LanguageSelection>(*menu);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(drawn(game.engine(), popups.back()->popup).first, GetParam().choose);
}

INSTANTIATE_TEST_SUITE_P(Languages, DrawnWords, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.language; });

// Each of the popup's two lines stays inside its dashed frame, clear of the dashes, in every
// language the game speaks; the two lines of its one sentence share a size, and no line is
// shrunk below a size a grown-up reads at a glance.
TEST(DrawnWordsFit, TheRateUsLinesStayInsideThePopupsFrameInEveryLanguage) {
    // The frame's dashed line, in the 560 x 480 popup art: 29 points in from each side.
    constexpr float kFrameInset = 29;
    constexpr float kClearOfTheDashes = 12;
    for (const languages::Language& row : languages::all()) {
        const std::string code(row.code);
        GameHarness game;
        game.engine().words().set_language(code);
        level_screen* hub = game.enter<level_screen>();
        ASSERT_NE(hub, nullptr);
        game.tap(centre(hub->dress_tile));
        const std::vector<Rate_Us_Popup_screen*> shown = children_of<Rate_Us_Popup_screen>(*hub);
        ASSERT_FALSE(shown.empty());
        const Rate_Us_Popup_screen& popup = *shown.back();
        const engine::Rect art = popup.popup_art->world_bounding_box();
        const float left = art.min_x() + kFrameInset + kClearOfTheDashes;
        const float right = art.max_x() - kFrameInset - kClearOfTheDashes;
        for (const engine::Label* line : {popup.unlock_label, popup.rate_label}) {
            const engine::Rect box = line->world_bounding_box();
            EXPECT_GE(box.min_x(), left) << code << ": " << line->string();
            EXPECT_LE(box.max_x(), right) << code << ": " << line->string();
            EXPECT_GE(line->font_size(), 26) << code << ": " << line->string();
        }
        EXPECT_EQ(popup.unlock_label->font_size(), popup.rate_label->font_size()) << code;
        EXPECT_LT(popup.rate_label->world_bounding_box().max_y(),
                  popup.unlock_label->world_bounding_box().min_y() + 1)
            << code;
    }
}

// A language without a table is written in English (a missing key likewise: see words_test).
TEST(DrawnWordsFallback, ALanguageWithoutATableIsWrittenInEnglish) {
    GameHarness game;
    game.engine().words().set_language("sv");
    EXPECT_EQ(game.engine().words().text("rate_unlock"), "To unlock this room,");
    EXPECT_EQ(game.engine().textures().get("rate_title.png").look.label, "Rate us");
    game.engine().words().set_language("fr");
    EXPECT_EQ(game.engine().textures().get("rate_title.png").look.label, "Notez-nous");
}

}  // namespace

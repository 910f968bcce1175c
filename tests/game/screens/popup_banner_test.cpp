// With a banner advert the screen below a popup shrinks toward its top edge, and the popup
// inside it with it. The popup must not shrink a second time: its backdrop has to cover the
// whole screen it sits on, so that no tap reaches a button, tile or panel below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/Rate_Us_Popup_screen.h"
#include "game/screens/level_screen.h"
#include "game/state/globals.h"
#include "game/state/keys.h"
#include "game_harness.h"

namespace {

constexpr float kBanner = 0.9f;
// Kept clear around the popup's own buttons, which pulse.
constexpr float kButtonMargin = 20;
// Finer across than along: the strip a popup shrunk twice left live is only 9 points high
// where the main menu's settings button is.
constexpr float kGridStepX = 32;
constexpr float kGridStepY = 8;

struct Opened {
    framework::Screen* below = nullptr;
    framework::Screen* popup = nullptr;
    const engine::Node* backdrop = nullptr;
    // The popup's buttons other than the backdrop, which act when tapped.
    std::vector<const engine::Node*> buttons;
};

// The rate-us popup over the activity selection: the locked dress-up tile opens it.
Opened open_rate_us(GameHarness& game) {
    Opened opened;
    level_screen* hub = game.enter<level_screen>();
    if (hub == nullptr) {
        return opened;
    }
    game.step_seconds(0.1);
    game.tap(centre(hub->dress_tile));
    const std::vector<Rate_Us_Popup_screen*> shown = children_of<Rate_Us_Popup_screen>(*hub);
    if (shown.size() != 1) {
        return opened;
    }
    Rate_Us_Popup_screen* popup = shown.front();
    opened.below = hub;
    opened.popup = popup;
    opened.backdrop = popup->backdrop_button;
    opened.buttons = {popup->rate_button, popup->close_button};
    return opened;
}

// The language popup over the main menu, once its buttons are shown.
Opened open_language(GameHarness& game) {
    Opened opened;
    HelloWorld* menu = game.enter<HelloWorld>();
    if (menu == nullptr) {
        return opened;
    }
    game.step_seconds(0.1);
    game.tap_node(menu->language_button);
    game.step_seconds(2.1);
    const std::vector<LanguageSelection*> shown = children_of<LanguageSelection>(*menu);
    if (shown.size() != 1) {
        return opened;
    }
    LanguageSelection* popup = shown.front();
    opened.below = menu;
    opened.popup = popup;
    opened.backdrop = popup->backdrop_button;
    opened.buttons.assign(popup->language_buttons.begin(), popup->language_buttons.end());
    opened.buttons.push_back(popup->close_button);
    return opened;
}

struct PopupCase {
    const char* name;
    std::function<Opened(GameHarness&)> open;
    bool banner_first;  // the host's answer comes before the popup opens, else after
};

void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupOverBanner : public testing::TestWithParam<PopupCase> {
  protected:
    void SetUp() override {
        if (GetParam().banner_first) {
            globals::scale_view = kBanner;
            opened = GetParam().open(game);
        } else {
            opened = GetParam().open(game);
            globals::scale_view = kBanner;
        }
        ASSERT_NE(opened.popup, nullptr);
        // The main menu takes half a second to shrink.
        game.step_seconds(0.6);
        ASSERT_EQ(opened.below->scale_y(), kBanner);
    }

    GameHarness game;
    Opened opened;
};

void expect_same_box(const engine::Rect& box, const engine::Rect& expected) {
    EXPECT_NEAR(box.min_x(), expected.min_x(), 1e-3);
    EXPECT_NEAR(box.max_x(), expected.max_x(), 1e-3);
    EXPECT_NEAR(box.min_y(), expected.min_y(), 1e-3);
    EXPECT_NEAR(box.max_y(), expected.max_y(), 1e-3);
}

TEST_P(PopupOverBanner, IsShrunkOnceWithTheScreenBelowAndItsBackdropCoversThatScreen) {
    EXPECT_EQ(opened.popup->scale_y(), 1.0f);
    EXPECT_EQ(opened.popup->scale_x(), 1.0f);
    expect_same_box(opened.backdrop->world_bounding_box(), opened.below->world_bounding_box());
    // Down to the banner strip.
    EXPECT_NEAR(opened.backdrop->world_bounding_box().min_y(), 1024 * (1 - kBanner), 1e-3);
    EXPECT_TRUE(game.log().contains("karvel_VIEW_SCALE= 0.900000"));
}

// A finger anywhere on the window, banner strip included, away from the popup's own buttons:
// nothing below answers, and nothing changes.
TEST_P(PopupOverBanner, TapsAnywhereOffItsButtonsReachNothingBelow) {
    std::vector<engine::Rect> buttons;
    for (const engine::Node* button : opened.buttons) {
        const engine::Rect box = button->world_bounding_box();
        buttons.push_back({box.min_x() - kButtonMargin, box.min_y() - kButtonMargin,
                           box.size.width + 2 * kButtonMargin,
                           box.size.height + 2 * kButtonMargin});
    }
    game.sound().clear();
    game.host().clear();
    const std::size_t popups_before = opened.below->children().size();
    int taps = 0;
    for (float y = kGridStepY / 2; y < 1024; y += kGridStepY) {
        for (float x = kGridStepX / 2; x < 768; x += kGridStepX) {
            const engine::Vec2 point{x, y};
            if (std::any_of(buttons.begin(), buttons.end(),
                            [&](const engine::Rect& box) { return box.contains_point(point); })) {
                continue;
            }
            SCOPED_TRACE("tap at " + std::to_string(x) + ", " + std::to_string(y));
            game.tap(point);
            ++taps;
            ASSERT_EQ(game.running_screen(), opened.below);
            ASSERT_TRUE(game.sound().effects().empty());
            ASSERT_TRUE(game.host().calls().empty());
            ASSERT_EQ(opened.below->children().size(), popups_before);
        }
    }
    EXPECT_GT(taps, 2000);
    game.step_seconds(3.5);
    EXPECT_EQ(game.running_screen(), opened.below);
    EXPECT_EQ(game.store().get_int(keys::set_language), 0);
    EXPECT_EQ(game.store().get_int(keys::chack_lock_level), 0);
    EXPECT_EQ(globals::get_rateus_item, globals::kNotRated);
}

INSTANTIATE_TEST_SUITE_P(EachPopup, PopupOverBanner,
                         testing::Values(PopupCase{"RateUsBannerFirst", open_rate_us, true},
                                         PopupCase{"RateUsBannerAfter", open_rate_us, false},
                                         PopupCase{"LanguageBannerFirst", open_language, true},
                                         PopupCase{"LanguageBannerAfter", open_language, false}),
                         [](const testing::TestParamInfo<PopupCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

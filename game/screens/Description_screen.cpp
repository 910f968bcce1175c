/*
 * Builds a page of text in a single pass through init() and then waits for its button. A table
 * supplies the wording and font size of each row, while the constants set the column and the row
 * spacing, so text can change without touching the layout code. The button's callback leads to
 * Home_clicked, which leaves for the main menu.
 */
#include "game/screens/Description_screen.h"

#include "engine/engine.h"
#include "engine/services.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Motion.h"
#include "game/screens/HelloWorld.h"

namespace {

struct Line {
    const char* text;
    float size;
};

// Listed from top to bottom. The array's size is kLineCount, so a shorter list would still compile
// and leave rows with null text.
constexpr std::array<Line, Description_screen::kLineCount> kLines{{
    {"Princess Is Waiting For you", 45},
    {"Dear Girls are you waiting for Lumira", 45},
    {"Everyone likes to dress,dressup,makeup", 45},
    {"Every girl like spa makeup and Dressup", 45},
    {"And Enjoy this Lumira Makeup", 45},
    {"Like Glowella and Dressupup", 45},
    {"With Amazing Christmas Accessories And", 44},
    {"Costumes And Ready to look like a", 45},
    {"Lumira", 45},
}};

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr float kLineX = 375.014343f;
constexpr float kFirstLineY = 750;
constexpr float kLineStep = 70;
constexpr engine::Color3B kLineColour{255, 255, 255};

constexpr engine::Vec2 kHomeButton{75.506287f, 940.273621f};
constexpr int kHomeMenuZ = 100;

}  // namespace

std::unique_ptr<Description_screen> Description_screen::create() {
    return framework::create_screen<Description_screen>();
}

std::unique_ptr<engine::Scene> Description_screen::createScene() {
    return framework::create_scene<Description_screen>();
}

bool Description_screen::init() {
    begin_build();
    AdmobHelper::AppLovin_FullAd();

    background = add_sprite_at("main_bg.png", framework::kDesignCentre);

    for (std::size_t i = 0; i < kLines.size(); ++i) {
        auto label = engine::Label::create_with_ttf(kLines[i].text, kFont, kLines[i].size, {},
                                                    engine::HAlign::left, engine::VAlign::top);
        label->set_color(kLineColour);
        // Row i sits 70 design units below row i - 1: the first is at 750 and the last, i = 8, at
        // 750 - 560 = 190.
        label->set_position(at({kLineX, kFirstLineY - kLineStep * static_cast<float>(i)}));
        // The label is moved from here, so its colour and position are set first; the array keeps
        // the pointer add_child returns.
        text_lines[i] = add_child(std::move(label));
    }

    const framework::MenuButton home = add_menu_button(
        "Description.png", [this](engine::Node* sender) { Home_clicked(sender); },
        framework::kDescriptionPulse, kHomeButton, kHomeMenuZ);
    home_button = home.item;
    home_menu = home.menu;

    register_touch_listener();
    return true;
}

void Description_screen::Home_clicked(engine::Node*) {
    engine::Engine::get().sound().play_effect("play_btn.mp3");
    framework::go_to<HelloWorld>();
}

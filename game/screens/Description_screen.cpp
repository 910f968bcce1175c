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

    background = add_child(engine::Sprite::create("main_bg.png"));
    background->set_position(at({384, 512}));
    background->set_scale(factor_x, factor_y);

    for (std::size_t i = 0; i < kLines.size(); ++i) {
        auto label = engine::Label::create_with_ttf(kLines[i].text, kFont, kLines[i].size, {},
                                                    engine::HAlign::left, engine::VAlign::top);
        label->set_color({255, 255, 255});
        label->set_position(at({kLineX, kFirstLineY - kLineStep * static_cast<float>(i)}));
        text_lines[i] = add_child(std::move(label));
    }

    auto home = engine::ImageButton::create("Description.png", "Description.png",
                                            [this](engine::Node* sender) { Home_clicked(sender); });
    home_button = home.get();
    home_button->set_scale(mean_factor());
    home_button->set_tag(1);
    home_button->run_action(framework::pulse(1.0f, 1.1f, 0.7));
    auto menu = engine::Menu::create(std::move(home));
    menu->set_position(at({75.506287f, 940.273621f}));
    home_menu = add_child(std::move(menu), 100);

    register_touch_listener();
    return true;
}

void Description_screen::Home_clicked(engine::Node*) {
    engine::Engine::get().sound().play_effect("play_btn.mp3");
    framework::go_to<HelloWorld>();
}

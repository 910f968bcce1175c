#include "game/screens/Loading_Screen.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "game/framework/Motion.h"
#include "game/screens/HelloWorld.h"

namespace {

struct Cloud {
    const char* image;
    engine::Vec2 start;
    engine::Vec2 end;
};

constexpr std::array<Cloud, 3> kClouds{{
    {"Cloud-1.png", {1000, 680}, {-200, 680}},
    {"Cloud-2.png", {-384, 830}, {850, 830}},
    {"Cloud-3.png", {1000, 950}, {-200, 950}},
}};

struct Tree {
    const char* image;
    engine::Vec2 position;
    float sway_a;
    float sway_b;
};

constexpr std::array<Tree, 3> kTrees{{
    {"Tree-1.png", {252.216f, 108.499f}, -2, 2},
    {"Tree-2.png", {396.978f, 135.454f}, 2, -2},
    {"Tree-3.png", {528.762f, 133.458f}, -2, 2},
}};

struct Bird {
    engine::Vec2 start;
    engine::Vec2 end;
    float flight;  // seconds
    engine::Vec2 jump;
};

constexpr std::array<Bird, 3> kBirds{{
    {{-30, 650.772f}, {770, 940}, 5.0f, {-210, 650}},
    {{-120, 700.772f}, {770, 740}, 5.5f, {-30, 650}},
    {{-210, 500.772f}, {770, 840}, 6.0f, {-120, 650}},
}};

// "boy%d.png" for 1..count, and the like.
std::vector<std::string> frames(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + std::to_string(i) + ".png");
    }
    return names;
}

// Hide, move to `point` in 0.1 s, show.
engine::ActionPtr hidden_jump(engine::Vec2 point) {
    return engine::sequence(engine::hide(), engine::move_to(0.1, point), engine::show());
}

}  // namespace

std::unique_ptr<Loading_Screen> Loading_Screen::create() {
    return framework::create_screen<Loading_Screen>();
}

std::unique_ptr<engine::Scene> Loading_Screen::createScene() {
    return framework::create_scene<Loading_Screen>();
}

bool Loading_Screen::init() {
    begin_build();

    background = add_child(engine::Sprite::create("Loading_Background.png"));
    background->set_position(at({384, 512}));
    background->set_scale(factor_x, factor_y);

    for (std::size_t i = 0; i < kClouds.size(); ++i) {
        const Cloud& cloud = kClouds[i];
        clouds[i] = add_child(engine::Sprite::create(cloud.image));
        clouds[i]->set_position(at(cloud.start));
        clouds[i]->set_scale(factor_x, factor_y);
        clouds[i]->run_action(engine::repeat_forever(
            engine::sequence(engine::move_to(12.0, at(cloud.end)), hidden_jump(at(cloud.start)))));
    }

    for (std::size_t i = 0; i < kTrees.size(); ++i) {
        const Tree& tree = kTrees[i];
        trees[i] = add_child(engine::Sprite::create(tree.image));
        trees[i]->set_anchor_point({0.5f, 0.0f});
        trees[i]->set_position(at(tree.position));
        trees[i]->set_scale(factor_x, factor_y);
        trees[i]->run_action(framework::rock(tree.sway_a, tree.sway_b, 1.0));
    }

    // A move-to takes its vector when it starts, so every flight after the first begins at
    // the jump point rather than at the bird's first start.
    for (std::size_t i = 0; i < kBirds.size(); ++i) {
        const Bird& bird = kBirds[i];
        birds[i] = add_child(engine::Sprite::create("Bird-1.png"));
        birds[i]->set_position(at(bird.start));
        birds[i]->set_scale(factor_x, factor_y);
        birds[i]->run_action(engine::repeat_forever(engine::animate(frames("Bird-", 5), 0.2)));
        birds[i]->run_action(engine::repeat_forever(engine::sequence(
            engine::move_to(bird.flight, at(bird.end)), hidden_jump(at(bird.jump)))));
    }

    title = add_child(engine::Sprite::create("Glimmerbay_Title.png"));
    title->set_position(at({384, 1500}));
    title->set_scale(factor_x, factor_y);
    title->run_action(engine::sequence(engine::delay(2.0), engine::move_to(2.0, at({384, 800}))));
    title->run_action(framework::rock(5, -5, 1.0));

    loading_sign = add_child(engine::Sprite::create("Loading-1.png"));
    loading_sign->set_position(at({384, 480}));
    loading_sign->set_scale(0);
    loading_sign->run_action(engine::sequence(engine::delay(3.0), engine::scale_to(3.0, 1.0f)));
    loading_sign->run_action(engine::repeat_forever(engine::animate(frames("Loading-", 4), 0.5)));

    boy = add_child(engine::Sprite::create("boy1.png"));
    boy->set_position(at({800, 175.553f}));
    boy->set_scale(factor_x, factor_y);
    boy->run_action(engine::move_to(2.0, at({642.575f, 225.553f})));
    boy->run_action(engine::repeat_forever(engine::animate(frames("boy", 10), 0.5)));

    girl = add_child(engine::Sprite::create("girl1.png"));
    girl->set_position(at({-200, 175.553f}));
    girl->set_scale(factor_x, factor_y);
    girl->run_action(
        engine::sequence(engine::delay(2.0), engine::move_to(2.0, at({135.414f, 210.553f}))));
    girl->run_action(engine::repeat_forever(engine::animate(frames("girl", 10), 0.5)));

    start_view_scale_chain();
    schedule_once(&Loading_Screen::Replace_scene, 10.0f);

    register_touch_listener();
    return true;
}

void Loading_Screen::Replace_scene(float) {
    framework::go_to<HelloWorld>();
}

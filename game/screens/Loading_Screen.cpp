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

constexpr std::array<Cloud, Loading_Screen::kCloudCount> kClouds{{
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

constexpr std::array<Tree, Loading_Screen::kTreeCount> kTrees{{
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

constexpr std::array<Bird, Loading_Screen::kBirdCount> kBirds{{
    {{-30, 650.772f}, {770, 940}, 5.0f, {-210, 650}},
    {{-120, 700.772f}, {770, 740}, 5.5f, {-30, 650}},
    {{-210, 500.772f}, {770, 840}, 6.0f, {-120, 650}},
}};

// A tree stands on the middle of its bottom edge.
constexpr engine::Vec2 kBottomCentre{0.5f, 0.0f};
// Seconds: a cloud's crossing, each way of a tree's sway and of the title's rock.
constexpr double kCloudCrossing = 12.0;
constexpr double kSway = 1.0;
// The title waits, then drops from above the screen onto its place.
constexpr engine::Vec2 kTitleStart{384, 1500};
constexpr engine::Vec2 kTitle{384, 800};
constexpr double kTitleWait = 2.0;
constexpr double kTitleDrop = 2.0;
constexpr float kTitleRockAngle = 5;
// The loading sign grows from nothing after a wait.
constexpr engine::Vec2 kLoadingSign{384, 480};
constexpr double kSignWait = 3.0;
constexpr double kSignGrowth = 3.0;
// The children walk in: the boy at once, the girl after a wait.
constexpr engine::Vec2 kBoyStart{800, 175.553f};
constexpr engine::Vec2 kBoy{642.575f, 225.553f};
constexpr engine::Vec2 kGirlStart{-200, 175.553f};
constexpr engine::Vec2 kGirl{135.414f, 210.553f};
constexpr double kWalk = 2.0;
constexpr double kGirlWait = 2.0;
// Frame counts and seconds per frame of the animations.
constexpr int kBirdFrames = 5;
constexpr double kBirdFrameTime = 0.2;
constexpr int kSignFrames = 4;
constexpr int kChildFrames = 10;
constexpr double kFrameTime = 0.5;
// Seconds on this screen before the main menu.
constexpr float kLoadingTime = 10.0f;
// Seconds a hidden jump takes.
constexpr double kJumpTime = 0.1;

// "boy%d.png" for 1..count, and the like.
std::vector<std::string> frames(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + std::to_string(i) + ".png");
    }
    return names;
}

// Hide, move to `point` in kJumpTime, show.
engine::ActionPtr hidden_jump(engine::Vec2 point) {
    return engine::sequence(engine::hide(), engine::move_to(kJumpTime, point), engine::show());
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

    background = add_sprite_at("Loading_Background.png", framework::kDesignCentre);

    for (std::size_t i = 0; i < kClouds.size(); ++i) {
        const Cloud& cloud = kClouds[i];
        clouds[i] = add_sprite_at(cloud.image, cloud.start);
        clouds[i]->run_action(engine::repeat_forever(engine::sequence(
            engine::move_to(kCloudCrossing, at(cloud.end)), hidden_jump(at(cloud.start)))));
    }

    for (std::size_t i = 0; i < kTrees.size(); ++i) {
        const Tree& tree = kTrees[i];
        trees[i] = add_sprite_at(tree.image, tree.position);
        trees[i]->set_anchor_point(kBottomCentre);
        trees[i]->run_action(framework::rock(tree.sway_a, tree.sway_b, kSway));
    }

    // A move-to takes its vector when it starts, so every flight after the first begins at
    // the jump point rather than at the bird's first start.
    for (std::size_t i = 0; i < kBirds.size(); ++i) {
        const Bird& bird = kBirds[i];
        birds[i] = add_sprite_at("Bird-1.png", bird.start);
        birds[i]->run_action(
            engine::repeat_forever(engine::animate(frames("Bird-", kBirdFrames), kBirdFrameTime)));
        birds[i]->run_action(engine::repeat_forever(engine::sequence(
            engine::move_to(bird.flight, at(bird.end)), hidden_jump(at(bird.jump)))));
    }

    title = add_sprite_at("Glimmerbay_Title.png", kTitleStart);
    title->run_action(
        engine::sequence(engine::delay(kTitleWait), engine::move_to(kTitleDrop, at(kTitle))));
    title->run_action(framework::rock(kTitleRockAngle, -kTitleRockAngle, kSway));

    loading_sign = add_child(engine::Sprite::create("Loading-1.png"));
    loading_sign->set_position(at(kLoadingSign));
    loading_sign->set_scale(0);
    loading_sign->run_action(
        engine::sequence(engine::delay(kSignWait), engine::scale_to(kSignGrowth, 1.0f)));
    loading_sign->run_action(
        engine::repeat_forever(engine::animate(frames("Loading-", kSignFrames), kFrameTime)));

    boy = add_sprite_at("boy1.png", kBoyStart);
    boy->run_action(engine::move_to(kWalk, at(kBoy)));
    boy->run_action(
        engine::repeat_forever(engine::animate(frames("boy", kChildFrames), kFrameTime)));

    girl = add_sprite_at("girl1.png", kGirlStart);
    girl->run_action(engine::sequence(engine::delay(kGirlWait), engine::move_to(kWalk, at(kGirl))));
    girl->run_action(
        engine::repeat_forever(engine::animate(frames("girl", kChildFrames), kFrameTime)));

    start_view_scale_chain();
    schedule_once(&Loading_Screen::Replace_scene, kLoadingTime);

    register_touch_listener();
    return true;
}

void Loading_Screen::Replace_scene(float) {
    framework::go_to<HelloWorld>();
}

// The first scene: a ten-second animated landscape (clouds, trees, birds, the boy and the
// girl, the studio title and the loading sign), then the main menu. Touches do nothing; the
// back key asks the host for its exit dialog.
#pragma once

#include <array>
#include <memory>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class Loading_Screen : public framework::Screen {
  public:
    static constexpr std::size_t kCloudCount = 3;
    static constexpr std::size_t kTreeCount = 3;
    static constexpr std::size_t kBirdCount = 3;

    Loading_Screen() : framework::Screen(variants::Loading_Screen) {}

    [[nodiscard]] static std::unique_ptr<Loading_Screen> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // Replaces the scene with the main menu; fires once, 10 s after the build.
    void Replace_scene(float dt);

    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, kCloudCount> clouds{};
    std::array<engine::Sprite*, kTreeCount> trees{};
    std::array<engine::Sprite*, kBirdCount> birds{};
    engine::Sprite* title = nullptr;
    engine::Sprite* loading_sign = nullptr;
    engine::Sprite* boy = nullptr;
    engine::Sprite* girl = nullptr;
};

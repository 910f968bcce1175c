// The activity selection screen: three bouncing tiles (spa, makeup, dress-up), a Home button,
// a video-advert button and a button to the games-link screen. A tile touch plays a sound,
// bursts a particle effect at the touch and changes to the activity a moment later; the first
// tile touched chooses it, and later touches neither change nor delay it. The
// dress-up tile stays dimmed and locked until "chack_lock_level" holds 2; touching it while
// locked opens the rate-us popup above this screen.
#pragma once

#include <memory>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class level_screen : public framework::Screen {
  public:
    level_screen() : framework::Screen(variants::level_screen) {}

    [[nodiscard]] static std::unique_ptr<level_screen> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    void Home_clicked(engine::Node* sender);
    // Every frame: unlocks the dress-up tile once the store holds the rate-us key.
    void lockopen(float dt);
    // The burst of the chosen tile at the touch point.
    void particle(float dt);
    void spa_replace(float dt);
    void makeup_replace(float dt);
    void dress_replace(float dt);

    engine::Vec2 touch_point;
    engine::Sprite* background = nullptr;
    // Transparent, unscaled and at the origin: the space in which the tiles are hit-tested.
    engine::ColorLayer* hit_layer = nullptr;
    engine::Sprite* spa_tile = nullptr;
    engine::Sprite* makeup_tile = nullptr;
    engine::Sprite* dress_tile = nullptr;
    engine::Sprite* dress_lock = nullptr;
    engine::Sprite* video_button = nullptr;
    engine::Sprite* next_button = nullptr;
    // The photo album's button, where no tile is; null when the game keeps no album.
    engine::Sprite* album_button = nullptr;
    engine::ImageButton* home_button = nullptr;
    engine::Menu* home_menu = nullptr;
    engine::ParticleEffect* burst = nullptr;
    // The tile the last touch chose, which selects the burst.
    static constexpr int kNoTile = 0;
    static constexpr int kSpaTile = 1;
    static constexpr int kMakeupTile = 2;
    static constexpr int kDressTile = 3;
    int chosen_tile = kNoTile;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

  private:
    // Full opacity, lock parked far off-screen and hidden.
    void show_dress_unlocked();
    // Whether a tile's activity is on its way.
    [[nodiscard]] bool start_pending() const;
    // Starts the activity after `delay` seconds, unless a tile's start is already pending.
    void start_after(void (level_screen::*start)(float), float delay);
};

// The common screen pattern, written once. A screen is a layer that
//   - reads the window size and its factors, enables the event dispatcher and (most screens)
//     takes the top-centre anchor at the start of its build (begin_build);
//   - turns touches into points of its own space, through the inverse of the transform that
//     draws it, so that a touch lands on what is drawn under the finger, banner or not;
//   - handles the back key by its variant;
//   - locks input for a moment after an action (lock_touch / set_touch_enable);
//   - polls the host for the banner scale and shrinks itself toward its top edge
//     (delay_5_second → getscale_method → view_scale); a screen shown as a popup inside
//     another screen is shrunk with that one and keeps its own scale.
//
// Every screen enables the dispatcher at build (and the engine again when the scene becomes the
// running one): a touch lock whose timer dies with a replaced scene would otherwise leave the
// game without input.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "engine/layer.h"
#include "game/framework/ScreenVariant.h"

namespace engine {
class ImageButton;
class Menu;
class Sprite;
}  // namespace engine

namespace framework {

struct CheerVariant;

// Where a screen puts a node it hides without removing it, in window points: far beyond the
// top-right corner of any window.
inline constexpr engine::Vec2 kOutOfSight{2000, 2000};

// The middle of the design space, where every full-screen background goes.
inline constexpr engine::Vec2 kDesignCentre{engine::kDesignSize.width / 2,
                                            engine::kDesignSize.height / 2};

// The anchor of a node hung from the middle of its top edge.
inline constexpr engine::Vec2 kTopCentre{0.5f, 1.0f};

// The tag of a screen's own menu buttons (video advert, Home, Description).
inline constexpr int kMenuButtonTag = 1;

// A button in a menu of its own: the image button and the menu holding it.
struct MenuButton {
    engine::ImageButton* item = nullptr;
    engine::Menu* menu = nullptr;
};

struct PulseShape;

class Screen : public engine::Layer {
  public:
    explicit Screen(const ScreenVariant& variant) : variant_(variant) {}

    [[nodiscard]] std::string_view class_name() const override { return variant_.name; }
    [[nodiscard]] const ScreenVariant& variant() const { return variant_; }

    // Timer callbacks of the pattern.
    void set_touch_enable(float dt);
    void delay_5_second(float dt);
    void getscale_method(float dt);
    void view_scale(float dt);

    // The video-advert button of the activities and the hub: sound, advert, 0.8 s lock.
    void VideoADS_clicked();

    // A point of the 768 × 1024 design space in this screen's window points.
    [[nodiscard]] engine::Vec2 at(engine::Vec2 design) const {
        return {design.x * factor_x, design.y * factor_y};
    }
    // The scale of a button or thumbnail that keeps its shape: the mean of the two factors.
    [[nodiscard]] float mean_factor() const { return (factor_x + factor_y) / 2; }

    engine::Size win_size;
    float factor_x = 0;
    float factor_y = 0;

  protected:
    // Build step 1 of every screen: dispatcher on, window size and factors, top-centre anchor
    // when the variant has it, key events when the variant takes them at build.
    void begin_build();
    // Schedules delay_5_second after the variant's first-poll delay.
    void start_view_scale_chain();
    // Registers the one-touch listener calling the three handlers below (does not swallow).
    void register_touch_listener();
    // Registers the key listener calling onKeyReleased (once; later calls do nothing).
    void enable_key_events();

    // A sprite of `image` at the design point, scaled by the two factors, at z-order `z`.
    engine::Sprite* add_sprite_at(std::string_view image, engine::Vec2 design, int z = 0);

    // A pulsing button of `image` (both states) in a menu of its own at the design point, at
    // z-order `z`: tag kMenuButtonTag, scaled by the mean factor; a tap calls `clicked`.
    MenuButton add_menu_button(std::string_view image,
                               std::function<void(engine::Node* sender)> clicked,
                               const PulseShape& pulse, engine::Vec2 design, int z);

    // Adds the video-advert button at the design point, at z-order `z`: a menu button pulsing
    // with kButtonPulse that calls VideoADS_clicked.
    MenuButton add_video_advert(engine::Vec2 design, int z);

    // Disables the dispatcher and schedules set_touch_enable after `seconds`.
    void lock_touch(float seconds);

    // The touch in the screen's own space, where its children's boxes are: the world point put
    // through the inverse of the screen's transform, which the banner's view scale shrinks.
    [[nodiscard]] engine::Vec2 screen_point(const engine::Touch& touch) const;
    [[nodiscard]] static engine::Vec2 world_point(const engine::Touch& touch);

    // Default handlers: began claims, moved does nothing, ended writes "x= %f  y = %f".
    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    // Default: the back key writes "You pressed back button" and does the variant's back action.
    virtual void onKeyReleased(int key_code);

  private:
    // Whether a screen is among this screen's ancestors: this screen is a popup above it.
    [[nodiscard]] bool inside_another_screen() const;

    // The cheer locks input like the screen's own actions do.
    friend engine::ParticleEffect* finel_particle(Screen& screen, const CheerVariant& variant,
                                                  engine::Vec2 position);

    const ScreenVariant& variant_;
    bool keys_enabled_ = false;
};

// The pattern's create: a zeroed screen, built; null when the build fails.
template <class T>
std::unique_ptr<T> create_screen() {
    auto screen = std::make_unique<T>();
    if (!screen->init()) {
        return nullptr;
    }
    return screen;
}

// The pattern's createScene: a new scene holding a new screen as its only child.
template <class T>
std::unique_ptr<engine::Scene> create_scene() {
    auto scene = engine::Scene::create();
    scene->add_child(T::create());
    return scene;
}

// Replaces the running scene with a new scene of T. The first change of a frame wins: while one
// is pending, T is not built at all, so none of its build's side effects (adverts, sounds,
// stored keys) happen for a screen that would never show.
template <class T>
void go_to() {
    engine::Engine& engine = engine::Engine::get();
    if (engine.scene_change_pending()) {
        return;
    }
    engine.replace_scene(T::createScene());
}

}  // namespace framework

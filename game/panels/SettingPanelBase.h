// The fold-out row of the two settings panels: a settings button over four buttons in a stack;
// the settings button slides the others out in a row and back. Sound, share and more games
// work the same on both panels; the tag-2 button, the pulses, the row's direction and the
// settings button's turn are what the twins set apart (Style and the two virtuals).
//
// The panels keep no window size of their own: the factors are read from the engine at each use.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/menu.h"

class SettingPanelBase : public engine::Layer {
  public:
    static constexpr int kButtonCount = 5;
    static constexpr int kToggleTag = 1;
    static constexpr int kTag2 = 2;
    static constexpr int kSoundTag = 3;
    static constexpr int kShareTag = 4;
    static constexpr int kMoreTag = 5;

    // One scale-to of a button pulse: `of_m` times the panel's button scale.
    struct PulseStep {
        double seconds;
        float of_m;
    };
    using Pulse = std::span<const PulseStep>;
    // The share button's pulse on both panels.
    static constexpr std::array<PulseStep, 2> kSharePulse{{{0.2, 0.5f}, {0.2, 1.0f}}};

    struct Style {
        std::string_view name;
        std::string_view tag2_image;
        engine::Vec2 design_position;  // of all five menus, in the panel layer
        bool toggle_turns;             // the settings button turns half a circle as it folds
        bool share_taps_twice;
        Pulse tag2_pulse;
        Pulse sound_pulse;
        Pulse share_pulse;
        Pulse more_pulse;
    };

    explicit SettingPanelBase(const Style& style) : style_(style) {}

    [[nodiscard]] std::string_view class_name() const override { return style_.name; }

    // The one handler of all five buttons, by the sender's tag.
    void panel_clicked(engine::Node* button);
    void panel_desable(float dt);
    void panel_enable(float dt);

    engine::ImageButton* toggle_button = nullptr;
    engine::ImageButton* sound_button = nullptr;
    // Settings, tag 2, sound, share, more games: the fold-out moves menu k by 120·(k−1).
    std::array<engine::Menu*, kButtonCount> button_menus{};
    int button_count = 0;
    bool panel_open = false;

  protected:
    // The common build: the five buttons in their menus, the sound state, the layer's touch.
    void build_panel();

    // A panel_fold way: kFoldRight or kFoldLeft; any other value leaves the row where it is.
    [[nodiscard]] virtual int fold_direction() const = 0;
    // What the tag-2 button does after its pulse.
    virtual void tag2_clicked() = 0;

    // (factor_x + factor_y) / 2 of the current window.
    [[nodiscard]] static float button_scale();

  private:
    void fold();
    void toggle_sound();
    void run_pulse(engine::Node& button, Pulse pulse) const;

    const Style& style_;
};

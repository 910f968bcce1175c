// The seventeen tool steps of the spa as one table: where each step's slot sits on the strip,
// the tool that follows the finger and where it waits before that, the marker and effect that
// follow the tool, the box that is the working area and what it works on, the sounds, the
// strip's cues, and what the touch end does. What each rule does with its steps (cream,
// shower, towel, ...) is in its one place, spa_tool_rule.h.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "game/activities/spa/spa_screen_playarea.h"

namespace spa {

enum class Rule {
    cream,
    shower,
    towel,
    cucumber,
    remover,
    tweezers,
    dark_remover,
    lotion,
    steamer
};

using SpriteField = engine::Sprite* spa_screen_playarea::*;
using EffectField = engine::ParticleEffect* spa_screen_playarea::*;
using SixField = std::array<engine::Sprite*, spa_screen_playarea::kPimples> spa_screen_playarea::*;
using TimerField = void (spa_screen_playarea::*)(float);

// The z-orders of the tools: over the face and the strip, the cucumber slices under the strip.
inline constexpr int kToolZ = 500;
inline constexpr int kCucumberInHandZ = 101;

// Where the tools wait, below the screen, when they are not in hand (design points): the build
// puts them there and a touch end takes the held tool back to its step's `park`.
inline constexpr engine::Vec2 kParkLeft{154.38f, -2000};
inline constexpr engine::Vec2 kParkMiddle{414.95f, -2000};
inline constexpr engine::Vec2 kParkRight{665.54f, -2000};
inline constexpr engine::Vec2 kParkLotion{190.95f, -2000};

// The steps that the code names outside the table (1..17 in taking order).
inline constexpr int kCreamStep = 1;
inline constexpr int kRightCucumberStep = 8;
inline constexpr int kThirdShowerStep = 9;
inline constexpr int kLotionStep = 15;
inline constexpr int kSteamerStep = 16;

// loop_sound_state: the held tool's loop may start at the next move, or has started.
inline constexpr int kLoopReady = 1;
inline constexpr int kLoopPlaying = 2;

// The tool strip turns a page of one design width in kStripSlide seconds.
inline constexpr float kStripPage = engine::kDesignSize.width;
inline constexpr double kStripSlide = 1.0;
// Seconds of the touch lock that a towel's completion and an advancing touch end start.
inline constexpr float kEndLock = 0.8f;

// A slot's place on the strip: x = scaled_x · factor_x + fixed_x, y = y · factor_y.
struct SlotPlace {
    float scaled_x;
    float fixed_x;
    float y;
};

// A press on the next arrow that turns the strip to `page` while the step is current: the
// slots of the tools to come pulse, and a full-screen advert may show.
struct ArrowCue {
    int page = 0;  // 0: no cue
    std::array<SpriteField, 2> pulses{};
    bool advert = false;
};

struct ToolStep {
    int step;
    Rule rule;
    // ---- the slot ----
    SpriteField slot;
    const char* slot_image;
    SlotPlace slot_place;
    float slot_scale;
    bool lays_plate = false;  // the cucumber plate goes on the strip just before this slot
    // ---- in hand, and where the build leaves it waiting (design points) ----
    SpriteField held;
    const char* held_image;
    engine::Vec2 held_waits;
    int held_z = kToolZ;
    SpriteField marker = nullptr;  // follows the held tool at marker_offset (unscaled)
    engine::Vec2 marker_offset{};
    float marker_scale = 0;
    engine::Vec2 marker_waits{};
    int marker_z = 0;
    EffectField effect = nullptr;  // follows the held tool at effect_offset (unscaled)
    engine::Vec2 effect_offset{};
    const char* effect_file = nullptr;
    engine::Vec2 effect_waits{};
    int effect_z = kToolZ;
    // ---- pick-up: where the marker and effect jump, from the tool (unscaled) ----
    bool pick_up_resets = true;  // the slot's pulse stops and the loop is ready again
    std::optional<engine::Vec2> pick_up_marker{};
    std::optional<engine::Vec2> pick_up_effect{};
    // ---- working area: the box of `area` against the step's targets ----
    SpriteField area = nullptr;
    SpriteField mask = nullptr;        // creams and the first two showers
    const char* mask_image = nullptr;  // a mask the build makes with the step (transparent)
    engine::Vec2 mask_point{};         //   at this design point
    SixField targets = nullptr;        // removers and tweezers
    SpriteField placed = nullptr;      // cucumbers: the slice's place on the eye (hidden),
    engine::Vec2 placed_point{};       //   the held image at this design point
    std::optional<framework::Happening> on_placed{};  // what she feels when it is placed
    // ---- sounds and cues ----
    const char* loop_sound = nullptr;
    const char* done_sound = nullptr;  // when the step completes
    SpriteField next_slot = nullptr;   // pulses when the step completes
    bool page_end = false;             // the strip slides on when the step completes or ends
    ArrowCue arrow_cue{};
    TimerField timer = nullptr;  // ends a step that does not complete: a slice placed, the lotion
    float timer_after = 0;       //   this many seconds after the slice or the first pick-up
    bool ends_spa = false;       // its completion opens the settings panel and the finale
    // ---- touch end ----
    bool end_resets_loop = false;  // loop_sound_state back to kLoopReady
    engine::Vec2 park{};           // design point where the held tool and its marker go
    std::optional<engine::Vec2> effect_park{};  // where the effect goes, when not to `park`
    float end_marker_below = 0;       // the touch end puts the marker this far below `park`
    const char* end_sound = nullptr;  // when the touch end advances the step
    bool end_stops_again = false;     // stops the effects once more before that sound
    bool end_locks = false;           // the advancing touch end locks touch for kEndLock
};

[[nodiscard]] std::span<const ToolStep, spa_screen_playarea::kSteps> tool_steps();
// Step 1..17.
[[nodiscard]] const ToolStep& tool_step(int step);
// The steps in the order the build makes their tools: among equal z-orders that is the order
// the tools are drawn in, so it stays the order the game has always had.
[[nodiscard]] std::span<const int, spa_screen_playarea::kSteps> build_order();

}  // namespace spa

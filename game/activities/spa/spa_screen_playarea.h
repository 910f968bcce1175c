// The spa activity: the princess's face in close-up and seventeen tool steps taken in a fixed
// order from a sliding tool strip (creams, showers, towels, cucumber slices, pimple, dot and
// dark-part removers, tweezers, face lotion, steamer). The last step opens the in-play settings
// panel, from which (or with the back key) the player leaves; nothing of the spa is kept.
//
// One class in several files: the build and state (spa_screen_playarea.cpp), the tool strip and
// pick-up (spa_tool_strip.cpp), the touch flow that every step shares (spa_tool_flow.cpp, over
// the step table of spa_tool_steps.h), each rule of the steps in its own file (spa_rule_*.cpp,
// listed by the table of spa_rule_table.cpp), completion and locks (spa_completion.cpp), the
// finale (spa_finale.cpp) and the heroine's reactions (spa_heroine.cpp).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/framework/Heroine.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"
#include "game/framework/StepProgress.h"

namespace spa {
struct ToolStep;
struct ToolRule;
enum class Rule;
}  // namespace spa

class spa_screen_playarea : public framework::Screen, public framework::StepProgress {
  public:
    static constexpr int kSteps = 17;
    static constexpr int kFinished = 18;
    // tool_using when no tool is in hand.
    static constexpr int kNoTool = 500;
    static constexpr int kDrops = 10;
    static constexpr int kPimples = 6;
    static constexpr int kHairs = 6;

    spa_screen_playarea() : framework::Screen(variants::spa_screen_playarea) {}

    [[nodiscard]] static std::unique_ptr<spa_screen_playarea> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // Builds tool_strip and its slots; the argument is not used.
    void TOOL_PANEL(float dt);
    // The cheer of a finished step: a sound and a star burst over the face.
    void complition_particle();

    // tool_needto_use, and the seventeen steps.
    [[nodiscard]] int step_reached() const override { return tool_needto_use; }
    [[nodiscard]] int steps_total() const override { return kSteps; }

    // What each rule does, from the one table of the rules (spa_rule_table.cpp).
    [[nodiscard]] static const spa::ToolRule& rule_of(spa::Rule rule);

    // Timer callbacks.
    void settouchenable_true(float dt);
    void cucumber_method(float dt);   // spa_rule_cucumber.cpp
    void cucumber_method2(float dt);  // spa_rule_cucumber.cpp
    void finel_change_var(float dt);  // spa_rule_lotion.cpp
    // Every frame: completes a step whose goal came true without a move, and runs the touch end
    // that a completion's lock kept from the screen once the finger is up.
    void watch_step(float dt);

    // ---- state ----
    int tool_needto_use = 0;   // the current step, 1..17; 18 once all are done
    int tool_using = 0;        // the step whose tool is in hand; kNoTool for none
    int loop_sound_state = 1;  // 1: the held tool's loop may start at the next move; 2: started
    int panel_page = 0;        // counted by the arrows only
    float touch_unlock_delay = 0;
    int completed_step = 0;  // the last step whose completion (sound, cheer, lock) has run

    // ---- face and scenery ----
    engine::Sprite* background = nullptr;
    engine::ParticleEffect* finale_burst = nullptr;  // null until the last step is done
    engine::Sprite* eye_white_layer = nullptr;
    engine::Sprite* left_eyeball = nullptr;
    engine::Sprite* right_eyeball = nullptr;
    engine::Sprite* character_body = nullptr;
    engine::Sprite* head_towel = nullptr;
    engine::Sprite* lips_layer = nullptr;
    engine::Sprite* bottom_panel_low = nullptr;
    engine::Sprite* bottom_panel_high = nullptr;
    engine::Sprite* dirt_layer = nullptr;
    std::array<engine::Sprite*, kHairs> brow_hairs{};
    std::array<engine::Sprite*, kPimples> pimple_dots{};
    std::array<engine::Sprite*, kPimples> pimples{};
    engine::Sprite* left_eye_dark = nullptr;
    engine::Sprite* right_eye_dark = nullptr;
    engine::Sprite* tool_next_button = nullptr;
    engine::Sprite* tool_back_button = nullptr;
    engine::Sprite* face_mask = nullptr;

    // ---- held tools, their markers (hidden; their boxes are the working areas) and effects ----
    engine::Sprite* cream_point = nullptr;
    engine::Sprite* cream_applier = nullptr;
    std::array<engine::Sprite*, kDrops> water_drops{};
    engine::Sprite* spray_point_1 = nullptr;
    engine::ParticleEffect* spray_1 = nullptr;
    engine::Sprite* shower_1 = nullptr;
    engine::Sprite* towel_1 = nullptr;
    engine::Sprite* dark_point = nullptr;
    engine::Sprite* dark_remover = nullptr;
    engine::Sprite* dot_point = nullptr;
    engine::Sprite* dot_remover = nullptr;
    engine::Sprite* pimple_point = nullptr;
    engine::Sprite* pimple_remover = nullptr;
    engine::Sprite* tweezers_point = nullptr;
    engine::Sprite* tweezers = nullptr;
    engine::Sprite* steamer = nullptr;
    engine::ParticleEffect* steam_effect = nullptr;
    engine::Sprite* towel_4 = nullptr;
    engine::Sprite* placed_left_cucumber = nullptr;
    engine::Sprite* placed_right_cucumber = nullptr;
    engine::Sprite* left_cucumber = nullptr;
    engine::Sprite* right_cucumber = nullptr;
    engine::Sprite* spray_point_3 = nullptr;
    engine::ParticleEffect* spray_3 = nullptr;
    engine::Sprite* shower_3 = nullptr;
    engine::Sprite* towel_3 = nullptr;
    engine::Sprite* cream2_mask = nullptr;
    engine::Sprite* cream2_point = nullptr;
    engine::Sprite* cream2_applier = nullptr;
    engine::Sprite* spray_point_2 = nullptr;
    engine::ParticleEffect* spray_2 = nullptr;
    engine::Sprite* shower_2 = nullptr;
    engine::Sprite* towel_2 = nullptr;
    engine::ParticleEffect* lotion_sparkle = nullptr;
    engine::Sprite* lotion_applier = nullptr;

    // ---- buttons ----
    engine::ImageButton* video_ad_item = nullptr;
    engine::Menu* video_ad_menu = nullptr;

    // ---- the tool strip: one slot per step, six pages of 768 ----
    engine::ColorLayer* tool_strip = nullptr;
    engine::Sprite* cream_slot = nullptr;
    engine::Sprite* shower_slot_1 = nullptr;
    engine::Sprite* towel_slot_1 = nullptr;
    engine::Sprite* cream2_slot = nullptr;
    engine::Sprite* shower_slot_2 = nullptr;
    engine::Sprite* towel_slot_2 = nullptr;
    engine::Sprite* cucumber_plate = nullptr;
    engine::Sprite* left_cucumber_slot = nullptr;
    engine::Sprite* right_cucumber_slot = nullptr;
    engine::Sprite* shower_slot_3 = nullptr;
    engine::Sprite* towel_slot_3 = nullptr;
    engine::Sprite* pimple_remover_slot = nullptr;
    engine::Sprite* dot_remover_slot = nullptr;
    engine::Sprite* tweezers_slot = nullptr;
    engine::Sprite* dark_remover_slot = nullptr;
    engine::Sprite* lotion_slot = nullptr;
    engine::Sprite* steamer_slot = nullptr;
    engine::Sprite* towel_slot_4 = nullptr;

    // ---- effects added on the way ----
    engine::ParticleEffect* completion_effect = nullptr;
    engine::ParticleEffect* pluck_effect = nullptr;

    // Her expression and voice (spa_heroine.cpp).
    framework::Heroine heroine;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    // Leaving the spa stops its sounds, the held tool's loop among them.
    void on_exit() override;

  private:
    // ---- build (spa_screen_playarea.cpp) ----
    engine::Sprite* add_sprite(const char* image, engine::Vec2 position, float scale = 1,
                               int z = 0);
    engine::Sprite* add_marker(engine::Vec2 position, float scale, int z);
    engine::ParticleEffect* add_effect(const char* file, engine::Vec2 position, int z);
    void build_face();
    void build_tools();
    // The step's tool, marker and effect, waiting; the mask or slice place it brings.
    void build_tool(const spa::ToolStep& step);
    void build_video_button();

    // ---- strip and pick-up (spa_tool_strip.cpp) ----
    void next_arrow_pressed();
    void back_arrow_pressed();
    void pick_up(const spa::ToolStep& step);
    // The slot of a step back on its place in the strip.
    void put_slot_back(const spa::ToolStep& step);
    void pulse(engine::Sprite* slot);

    // ---- the touch flow of every step (spa_tool_flow.cpp) ----
    void follow(const spa::ToolStep& step, engine::Vec2 point);
    // The completion of a step whose goal is met: the rule's completion, then the spa's end
    // after the last step. Once.
    void complete(const spa::ToolStep& step);
    [[nodiscard]] bool goal_met(const spa::ToolStep& step) const;
    // The end blocks of a touch end, in ascending order.
    void run_end_blocks();
    [[nodiscard]] bool step_done(const spa::ToolStep& step) const;
    // The held tool and its marker and effect parked at the step's parking place.
    void park(const spa::ToolStep& step);
    // The tool's slot back, no tool in hand, the next slot pulsing.
    void hand_back(const spa::ToolStep& step);
    void start_loop(const char* sound, bool stop_first);
    [[nodiscard]] bool targets_gone(const spa::ToolStep& step) const;
    // The completion and the touch end that most rules share.
    void complete_tool(const spa::ToolStep& step);
    void end_tool(const spa::ToolStep& step);

    // ---- the rules, one file each (spa_rule_*.cpp) ----
    void move_cream(const spa::ToolStep& step);
    [[nodiscard]] bool cream_done(const spa::ToolStep& step) const;

    void move_shower(const spa::ToolStep& step);
    void react_to_shower(const spa::ToolStep& step);
    [[nodiscard]] bool shower_goal(const spa::ToolStep& step) const;
    void complete_shower(const spa::ToolStep& step);
    [[nodiscard]] bool shower_done(const spa::ToolStep& step) const;

    void move_towel(const spa::ToolStep& step);
    void react_to_towel(const spa::ToolStep& step);
    [[nodiscard]] bool towel_done(const spa::ToolStep& step) const;
    void complete_towel(const spa::ToolStep& step);

    void move_cucumber(const spa::ToolStep& step);
    void end_cucumber(const spa::ToolStep& step);

    void move_remover(const spa::ToolStep& step);

    void move_tweezers(const spa::ToolStep& step);
    void complete_tweezers(const spa::ToolStep& step);

    void move_dark_remover(const spa::ToolStep& step);
    [[nodiscard]] bool dark_done(const spa::ToolStep& step) const;
    void complete_dark_remover(const spa::ToolStep& step);

    void pick_up_lotion(const spa::ToolStep& step);
    void end_lotion(const spa::ToolStep& step);

    void move_steamer(const spa::ToolStep& step);
    void react_to_steam(const spa::ToolStep& step);
    [[nodiscard]] bool steamer_done(const spa::ToolStep& step) const;
    void complete_steamer(const spa::ToolStep& step);

    // ---- completion and locks (spa_completion.cpp) ----
    // Disable input; touch returns touch_unlock_delay later (a pending unlock is re-armed).
    void lock();
    // Disable input; touch returns `seconds` later.
    void lock_for(float seconds);
    // A completed step whose touch end the lock swallowed: once input is back and no finger is
    // down, its end blocks run as that touch end would have.
    void end_swallowed_touch();
    // The strip moves on by one page after half a second; panel_page stays.
    void slide_strip();
    // The last towel: opens (or, if the player opened it, closes) the in-play settings panel.
    void open_settings_panel();

    // ---- the finale (spa_finale.cpp) ----
    // After the last step: the burst, the fanfare and a photo for the album.
    void finale();
    // The room and her face, in drawing order: what the finale's photo shows.
    [[nodiscard]] std::vector<const engine::Node*> figure() const;
    [[nodiscard]] bool all_drops(float scale) const;

    // ---- the heroine's reactions (spa_heroine.cpp) ----
    // What a move may change that she feels: the targets still on her face, a slice placed.
    struct FaceWatch {
        int targets_left = 0;
        bool placed = false;
    };
    void attach_heroine();
    [[nodiscard]] FaceWatch watch_face(const spa::ToolStep& step) const;
    // After a move's rule: what it did to her face, against `before` the rule ran.
    void react_to_move(const spa::ToolStep& step, FaceWatch before);
};

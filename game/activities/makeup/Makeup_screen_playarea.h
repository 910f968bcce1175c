// The makeup activity: the princess's face and shoulders in close-up. A paged tool bar at the
// bottom holds eight category tools (lens, hair, eye lash, eye shadow, lips, blusher, earring,
// necklace) on three pages; touching a tool opens its category in the item panel on the right,
// five thumbnails a page, and touching a thumbnail puts that item on the princess's layer with
// a bounce, a sound and a cheer. Nothing of a visit outlives the screen.
//
// The build is in Makeup_screen_playarea.cpp, the touch handling in Makeup_touch.cpp, the
// category rules (opening, choosing) in Makeup_categories.cpp and the two paged strips in
// Makeup_paging.cpp.
#pragma once

#include <memory>
#include <vector>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/framework/Camera.h"
#include "game/framework/Heroine.h"
#include "game/framework/ItemPanel.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

struct MakeupCategory;

class Makeup_screen_playarea : public framework::Screen {
  public:
    Makeup_screen_playarea() : framework::Screen(variants::Makeup_screen_playarea) {}

    [[nodiscard]] static std::unique_ptr<Makeup_screen_playarea> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // The cheer after a choice; dt is not used.
    void finel_particle(float dt);

    int loop_index = 0;
    int lens_selected = 0;
    int eye_lash_selected = 0;
    int eye_shadow_selected = 0;
    int hair_selected = 0;
    int lips_selected = 0;
    int blusher_selected = 0;
    int earring_selected = 0;
    int necklace_selected = 0;
    int item_page = 0;
    int tool_page = 0;

    engine::ImageButton* video_ad_item = nullptr;
    engine::Menu* video_ad_menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* bottom_panel_high = nullptr;
    engine::Sprite* bottom_panel_low = nullptr;
    engine::Sprite* lens_tool = nullptr;
    engine::Sprite* eye_lash_tool = nullptr;
    engine::Sprite* eye_shadow_tool = nullptr;
    engine::Sprite* comb_tool = nullptr;
    engine::Sprite* necklace_tool = nullptr;
    engine::Sprite* earring_tool = nullptr;
    engine::Sprite* lipstick_tool = nullptr;
    engine::Sprite* blusher_tool = nullptr;
    engine::Sprite* tool_next_button = nullptr;
    engine::Sprite* tool_back_button = nullptr;
    engine::Sprite* lips_layer = nullptr;
    engine::Sprite* eye_shadow_layer = nullptr;
    engine::Sprite* blusher_layer = nullptr;
    engine::Sprite* eye_white_layer = nullptr;
    engine::Sprite* character_body = nullptr;
    engine::Sprite* lens_layer = nullptr;
    engine::Sprite* eye_lash_layer = nullptr;
    engine::Sprite* hair_layer = nullptr;
    engine::Sprite* earring_layer = nullptr;
    engine::Sprite* necklace_layer = nullptr;
    engine::Sprite* side_panel = nullptr;
    engine::Sprite* item_next_button = nullptr;
    engine::Sprite* item_back_button = nullptr;
    framework::Thumbnails lens_items;
    framework::Thumbnails eye_lash_items;
    framework::Thumbnails eye_shadow_items;
    framework::Thumbnails hair_items;
    framework::Thumbnails earring_items;
    framework::Thumbnails necklace_items;
    framework::Thumbnails lips_items;
    framework::Thumbnails blusher_items;
    engine::ParticleEffect* cheer_particle = nullptr;
    // Her expression and voice: she blinks, and lights up at every item put on.
    framework::Heroine heroine;
    framework::Camera camera;
    // The room and the layers of her look, in drawing order: what a photo shows.
    [[nodiscard]] std::vector<const engine::Node*> figure() const;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;

  private:
    // The item panel's slides: one at a time on each thumbnail, arrow and the panel itself.
    framework::Slides slides;

    // A layer of the princess showing the category's start item, at design `at`.
    engine::Sprite* add_layer(const MakeupCategory& category, engine::Vec2 at, int z = 0);

    void open_category(const MakeupCategory& category);
    void choose_item(const MakeupCategory& category, int k);
    // The category whose flag is 1, or null before the first opening.
    [[nodiscard]] const MakeupCategory* opened_category() const;

    void page_tool_bar(framework::PageArrow arrow);
    void page_items(framework::PageArrow arrow);
};

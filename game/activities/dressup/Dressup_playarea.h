// The dress-up activity: the princess stands in a room, a column of nine category buttons
// slides in from the left, a category opens its item panel on the right with five of its ten
// thumbnails (the arrows turn to the other five), and a thumbnail puts that item on her, with a
// cheer where the item is worn. Every visit starts from the same look; nothing is kept.
//
// The build is in Dressup_playarea.cpp, the touch handling in Dressup_touch.cpp and the
// category rules (opening a category, choosing an item) in Dressup_categories.cpp, walking the
// table of DressupCategory.h.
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

struct DressupCategory;

class Dressup_playarea : public framework::Screen {
  public:
    Dressup_playarea() : framework::Screen(variants::Dressup_playarea) {}

    [[nodiscard]] static std::unique_ptr<Dressup_playarea> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // The cheer after a choice, at (cheer_x, cheer_y); the argument is not used.
    void finel_particle(float dt);

    int loop_index = 0;

    // Which category's item panel is open: at most one is 1.
    int hair_selected = 0;
    int earring_selected = 0;
    int necklace_selected = 0;
    int dress_selected = 0;
    int bracelet_selected = 0;
    int shoes_selected = 0;
    int dress_down_selected = 0;
    int gloves_selected = 0;
    int purse_selected = 0;
    // 0 shows items 1-5 of the open category, 1 items 6-10.
    int item_page = 0;

    engine::Sprite* background = nullptr;
    engine::Sprite* hair_button = nullptr;
    engine::Sprite* earring_button = nullptr;
    engine::Sprite* necklace_button = nullptr;
    engine::Sprite* dress_button = nullptr;
    engine::Sprite* dress_down_button = nullptr;
    engine::Sprite* gloves_button = nullptr;
    engine::Sprite* purse_button = nullptr;
    engine::Sprite* bracelet_button = nullptr;
    engine::Sprite* shoes_button = nullptr;
    engine::ImageButton* video_ad_item = nullptr;
    engine::Menu* video_ad_menu = nullptr;

    // The princess's body and the face layers, which never change here.
    engine::Sprite* eye_lash_layer = nullptr;
    engine::Sprite* lips_layer = nullptr;
    engine::Sprite* eye_shadow_layer = nullptr;
    engine::Sprite* blusher_layer = nullptr;
    engine::Sprite* eye_white_layer = nullptr;
    engine::Sprite* left_eyeball_layer = nullptr;
    engine::Sprite* right_eyeball_layer = nullptr;
    engine::Sprite* character_body = nullptr;

    // The hand and the nine worn layers the player changes.
    engine::Sprite* hand_layer = nullptr;
    engine::Sprite* hair_layer = nullptr;
    engine::Sprite* earring_layer = nullptr;
    engine::Sprite* necklace_layer = nullptr;
    engine::Sprite* dress_layer = nullptr;
    engine::Sprite* dress_down_layer = nullptr;
    engine::Sprite* gloves_layer = nullptr;
    engine::Sprite* purse_layer = nullptr;
    engine::Sprite* bracelet_layer = nullptr;
    engine::Sprite* shoes_layer = nullptr;

    engine::Sprite* side_panel = nullptr;
    engine::Sprite* item_next_button = nullptr;
    engine::Sprite* item_back_button = nullptr;

    framework::Thumbnails hair_items;
    framework::Thumbnails earring_items;
    framework::Thumbnails necklace_items;
    framework::Thumbnails dress_items;
    framework::Thumbnails dress_down_items;
    framework::Thumbnails gloves_items;
    framework::Thumbnails purse_items;
    framework::Thumbnails bracelet_items;
    framework::Thumbnails shoes_items;

    // Where the next cheer goes: the whole-point position of the worn layer changed last.
    int cheer_x = 0;
    int cheer_y = 0;
    engine::ParticleEffect* cheer_particle = nullptr;
    // Her expression and voice: she blinks, and lights up at every item put on.
    framework::Heroine heroine;
    framework::Camera camera;
    // The room and the layers of her look, in drawing order: what a photo shows.
    [[nodiscard]] std::vector<const engine::Node*> figure() const;

    // Number (1-10) of the item last chosen in each category; 0 until one is chosen.
    int dress_choice = 0;
    int hair_choice = 0;
    int necklace_choice = 0;
    int earring_choice = 0;
    int bracelet_choice = 0;
    int shoes_choice = 0;
    int dress_down_choice = 0;
    int gloves_choice = 0;
    int purse_choice = 0;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;

  private:
    // The item panel's slides: one at a time on each thumbnail, arrow and the panel itself.
    framework::Slides slides;

    void add_princess();
    void add_worn_layers();
    void add_category_column();
    void add_item_panel();
    void add_video_button();
    void add_settings_panel();

    void open_category(const DressupCategory& category);
    void choose_item(const DressupCategory& category, int k);
    // The category whose flag is 1, or null before the first opening.
    [[nodiscard]] const DressupCategory* opened_category() const;

    void page_items(framework::PageArrow arrow);
};

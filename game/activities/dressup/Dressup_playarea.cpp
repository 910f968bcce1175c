// The dress-up screen's build, in order: the room and the princess's face, the worn layers with
// the starting look, the category column, the parked item panel and thumbnails, the video-advert
// button, the in-play settings panel, then the view-scale chain and the touch listener.
#include "game/activities/dressup/Dressup_playarea.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "game/activities/dressup/DressupCategory.h"
#include "game/framework/Cheer.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"

namespace {

using D = Dressup_playarea;

// One sprite to build and the member that keeps it. Holding the member as a pointer lets the build
// and figure() walk the same tables, so a layer added to a table also appears in the figure.
struct LayerRow {
    const char* image;
    engine::Sprite* Dressup_playarea::*field;
    engine::Vec2 position;
    int z_order;
};

// Drawn in this order; the face layers never change on this screen.
constexpr LayerRow kRoomAndFace[] = {
    {"Dress_I Pad Size.png", &D::background, framework::kDesignCentre, 0},
    {"dress_Eye-White-Part.png", &D::eye_white_layer, {359.04f, 873.41f}, 0},
    {"dress_Character.png", &D::character_body, {384, 520}, 0},
    {"Eye-Shadow-8_Use.png", &D::eye_shadow_layer, {359.04f, 876.40f}, 0},
    {"Eye-Lash-1_Use.png", &D::eye_lash_layer, {359.04f, 872.41f}, 0},
    {"Blusher-1_Use.png", &D::blusher_layer, {397.98f, 890.38f}, 0},
    {"Left-Eye-Ball.png", &D::left_eyeball_layer, {336.08f, 872.41f}, 0},
    {"Right-Eye-Ball.png", &D::right_eyeball_layer, {381.00f, 871.41f}, 0},
    {"Lips-1_Use.png", &D::lips_layer, {359.04f, 835.47f}, 0},
};
// Multiplied by the screen factors in add_princess, so the eyeball stays at 95 percent on every
// screen size.
constexpr float kRightEyeballScale = 0.95f;

// The starting look; the bracelet at 500 lies over everything but the settings panel.
constexpr LayerRow kWorn[] = {
    {"Shoe 3_use.png", &D::shoes_layer, {427.93f, 165.57f}, 0},
    {"Dress-Down 1_Use.png", &D::dress_down_layer, {355.05f, 358.25f}, 5},
    {"Dress-up 1_Use.png", &D::dress_layer, {359.04f, 703.69f}, 5},
    {"Neckless-8_Use.png", &D::necklace_layer, {363.03f, 776.57f}, 5},
    {"Hair-8_Use.png", &D::hair_layer, {359.04f, 859.42f}, 6},
    {"Earing-4_Use.png", &D::earring_layer, {360.04f, 838.46f}, 10},
    {"Braclate 10_Use.png", &D::bracelet_layer, {259.20f, 636.80f}, 500},
    {"D-hand.png", &D::hand_layer, {363.03f, 612.83f}, 6},
    {"Gloves 1_use.png", &D::gloves_layer, {365.03f, 614.83f}, 6},
    {"Purse-1_Use.png", &D::purse_layer, {464.87f, 504.01f}, 6},
};

// Left of the screen. The start heights differ from the final ones, so the buttons slide in at a
// slant: hair goes from (-1500, 470) to (70, 738.63).
constexpr float kColumnStartX = -1500;
constexpr double kColumnSlide = 0.5;
// Above the dresses and necklace at 5, level with the hair, and below the bracelet at 500.
constexpr int kColumnZ = 6;

// Right of the screen, where the panel and both arrows wait until open_category slides them in.
constexpr engine::Vec2 kPanelParked{1500, 520};
constexpr float kPanelScaleY = 0.9f;
constexpr engine::Vec2 kNextArrowParked{1500, 150};
constexpr engine::Vec2 kBackArrowParked{1500, 905};

constexpr engine::Vec2 kVideoButton{200, 820};
constexpr int kVideoButtonZ = 100;

constexpr engine::Vec2 kSettingsPanel{650, 0};
// Higher than the bracelet's 500, so the settings panel covers it.
constexpr int kSettingsPanelZ = 550;

}  // namespace

std::unique_ptr<Dressup_playarea> Dressup_playarea::create() {
    return framework::create_screen<Dressup_playarea>();
}

std::unique_ptr<engine::Scene> Dressup_playarea::createScene() {
    return framework::create_scene<Dressup_playarea>();
}

// The order matters: heroine.attach needs the face sprites that add_princess creates, and the
// sprites are added from the back of the scene to the front. The buttons are still sliding in when
// this returns.
bool Dressup_playarea::init() {
    begin_build();
    engine::log("Main Dressup");
    add_princess();
    add_worn_layers();
    // Her eyes' looks lie over the right eyeball, the last layer of her eyes, in the lashes' box.
    heroine.attach(
        {.face = character_body, .eyes = right_eyeball_layer, .eyes_frame = eye_lash_layer},
        "dress");
    add_category_column();
    add_item_panel();
    add_video_button();
    add_settings_panel();
    start_view_scale_chain();
    register_touch_listener();
    camera.build(*this);
    return true;
}

// Lists the layers that make up the picture of the princess, leaving out buttons, panels and
// thumbnails. The pointers are borrowed from the screen and last only as long as its sprites do.
std::vector<const engine::Node*> Dressup_playarea::figure() const {
    std::vector<const engine::Node*> look;
    for (const LayerRow& row : kRoomAndFace) {
        look.push_back(this->*row.field);
    }
    for (const LayerRow& row : kWorn) {
        look.push_back(this->*row.field);
    }
    // The background goes first whatever its place among the children, so it cannot cover her.
    std::vector<const engine::Node*> out{background};
    // Walks the children rather than the tables, so the result follows the screen's own order of
    // layers; the tables only decide what belongs.
    for (const auto& child : children()) {
        // The background is already in the list and would otherwise be drawn a second time, over
        // nothing but itself or over her.
        if (child.get() != background &&
            std::find(look.begin(), look.end(), child.get()) != look.end()) {
            out.push_back(child.get());
        }
    }
    return out;
}

void Dressup_playarea::add_princess() {
    for (const LayerRow& row : kRoomAndFace) {
        if (row.field == &D::eye_lash_layer) {
            engine::log("Main lash");
        }
        this->*row.field = add_sprite_at(row.image, row.position, row.z_order);
    }
    // Runs after the loop, which is what fills right_eyeball_layer.
    right_eyeball_layer->set_scale(kRightEyeballScale * factor_x, kRightEyeballScale * factor_y);
}

void Dressup_playarea::add_worn_layers() {
    engine::log("Main useitem");
    for (const LayerRow& row : kWorn) {
        this->*row.field = add_sprite_at(row.image, row.position, row.z_order);
    }
}

void Dressup_playarea::add_category_column() {
    for (const DressupCategory* category : kDressupColumn) {
        engine::Sprite* button = add_sprite_at(category->button_image,
                                               {kColumnStartX, category->button_start_y}, kColumnZ);
        // The button is created at its start position and moved by an action, so its position is
        // not final until the slide has ended.
        button->run_action(engine::move_to(kColumnSlide, at(category->button_final)));
        // Stored in the member named by the row, through which open_category later finds the
        // button to pulse.
        this->*category->button = button;
    }
}

void Dressup_playarea::add_item_panel() {
    side_panel = add_sprite_at("Side-Penal.png", kPanelParked);
    // Squeezed to nine tenths in height only; the width keeps the plain screen factor.
    side_panel->set_scale(factor_x, kPanelScaleY * factor_y);
    item_next_button = add_sprite_at("dress_up_next_button.png", kNextArrowParked);
    item_back_button = add_sprite_at("dress_up_back_button.png", kBackArrowParked);

    engine::log("Main panel");
    for (const DressupCategory& category : kDressupCategories) {
        // All nine sets are built now and parked, so opening a category only has to slide
        // thumbnails, not load them.
        this->*category.items =
            framework::build_thumbnails(*this, slides, category.thumbnail_pattern,
                                        category.thumbnail_factor, kDressupParkingRows, loop_index);
    }
}

void Dressup_playarea::add_video_button() {
    const framework::MenuButton video = add_video_advert(kVideoButton, kVideoButtonZ);
    video_ad_item = video.item;
    video_ad_menu = video.menu;
}

void Dressup_playarea::add_settings_panel() {
    engine::log("Main Setting_Playarea");
    // A global, set first so that the mode is already in place when create() runs.
    globals::setting_panel_open_mode = panel_fold::kFoldLeft;
    auto panel = Setting_Playarea::create();
    panel->set_position(at(kSettingsPanel));
    // Ownership passes to the screen here, so the position has to be set beforehand; panel is
    // empty afterwards.
    add_child(std::move(panel), kSettingsPanelZ);
}

// The argument is ignored. The place comes from cheer_x and cheer_y, which choose_item sets just
// before the call.
void Dressup_playarea::finel_particle(float) {
    cheer_particle =
        framework::finel_particle(*this, framework::kDressupCheer,
                                  {static_cast<float>(cheer_x), static_cast<float>(cheer_y)});
}

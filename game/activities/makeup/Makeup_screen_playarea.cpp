/*
 * Builds the makeup screen and lists the nodes that make up a photo of it. The build runs from
 * back to front: the princess, the tool bar, the item panel with its thumbnails, then the settings
 * panel, the advert button and the camera. Positions are given in design units and converted on
 * the way. The category table supplies the images and says which member receives each worn layer
 * and thumbnail set, and the opening, choosing and paging routines later work on those same
 * members.
 */
#include <algorithm>

#include "game/activities/makeup/Makeup_screen_playarea.h"

#include "game/activities/makeup/MakeupCategory.h"
#include "game/panels/Setting_Playarea.h"
#include "game/state/globals.h"
#include "game/state/panel_fold.h"

namespace {

// Short names for the add_layer() calls in init(). They rely on makeup_row listing the rows in the
// table's order; if the two drifted apart, a layer would be built from another category's row.
const MakeupCategory& lens = kMakeupCategories[makeup_row::lens];
const MakeupCategory& hair = kMakeupCategories[makeup_row::hair];
const MakeupCategory& eye_lash = kMakeupCategories[makeup_row::eye_lash];
const MakeupCategory& eye_shadow = kMakeupCategories[makeup_row::eye_shadow];
const MakeupCategory& lips = kMakeupCategories[makeup_row::lips];
const MakeupCategory& blusher = kMakeupCategories[makeup_row::blusher];
const MakeupCategory& earring = kMakeupCategories[makeup_row::earring];
const MakeupCategory& necklace = kMakeupCategories[makeup_row::necklace];

// Lifts the earrings over the hair, which is added after them at the default z of 0.
constexpr int kEarringZ = 10;
constexpr int kSettingsPanelZ = 5;
constexpr engine::Vec2 kVideoButton{60.430603f, 850.25061f};
constexpr int kVideoButtonZ = 100;
constexpr float kSidePanelHeight = 0.8f;
// The tool bar opens on its first page.
constexpr int kFirstToolPage = 1;

}  // namespace

std::unique_ptr<Makeup_screen_playarea> Makeup_screen_playarea::create() {
    return framework::create_screen<Makeup_screen_playarea>();
}

std::unique_ptr<engine::Scene> Makeup_screen_playarea::createScene() {
    return framework::create_scene<Makeup_screen_playarea>();
}

// Creates the layer and stores it in the member that the row points to, so add_layer(lens, ...)
// sets lens_layer. The screen owns the sprite once it is moved into add_child(); the returned
// pointer is only borrowed.
engine::Sprite* Makeup_screen_playarea::add_layer(const MakeupCategory& category,
                                                  engine::Vec2 design, int z) {
    // For lens, whose start item is 5, this loads "Lence 5_Use.png".
    auto layer =
        engine::Sprite::create(framework::item_image(category.chosen_pattern, category.start_item));
    layer->set_position(at(design));
    layer->set_scale(factor_x, factor_y);
    return this->*category.layer = add_child(std::move(layer), z);
}

bool Makeup_screen_playarea::init() {
    begin_build();
    // page_tool_bar() adds or subtracts 1 and looks for a row with the resulting page. Starting at
    // 1, the first next arrow gives 2, which has a row; from 0 it would give 1, which has none for
    // that arrow.
    tool_page = kFirstToolPage;

    // The princess, then the tool bar; later nodes are drawn over earlier ones.
    background = add_sprite_at("makeup_I-Pad-Size.png", framework::kDesignCentre);
    // The eye white and the lens go in before the body so that it is drawn over them.
    eye_white_layer = add_sprite_at("Eye-White-Part.png", {362.035675f, 669.739319f});
    add_layer(lens, {361.035675f, 663.750732f});
    character_body = add_sprite_at("makeup_Character.png", {365, 523});
    add_layer(eye_shadow, {366.029114f, 670.739319f});
    add_layer(eye_lash, {362.035675f, 670.739319f});
    add_layer(necklace, {369.0242f, 234.45752f});
    add_layer(earring, {370.020905f, 516.991821f}, kEarringZ);
    add_layer(hair, {360.03894f, 667.742554f});
    add_layer(lips, {365.027466f, 524.978699f});
    add_layer(blusher, {371.020905f, 593.86554f});
    // Her eyes' looks lie over the lashes, the top layer of her eyes.
    heroine.attach({.face = character_body, .eyes = eye_lash_layer, .eyes_frame = eye_lash_layer},
                   "makeup");
    bottom_panel_low = add_sprite_at("Bottom-Penall.png", {384, 20.578857f});
    bottom_panel_high = add_sprite_at("Bottom-Penall.png", {384, 159.578857f});
    tool_next_button = add_sprite_at("down_panal_next_button.png", {735.422363f, 310.334534f});
    tool_back_button = add_sprite_at("down_panal_back_button.png", {-30, 310.334534f});
    // The first tool page holds these three; the other five tools wait at x = 1500 or beyond until
    // page_tool_bar() places them.
    lens_tool = add_sprite_at("Lence-Tool-Penal.png", {150, 190});
    eye_lash_tool = add_sprite_at("Eye-Lash-Tool-Penal.png", {370, 230});
    eye_shadow_tool = add_sprite_at("Eye-Shadow-Tool.png", {650, 200});
    comb_tool = add_sprite_at("Comb-Tool-penal.png", {1650, 200});
    lipstick_tool = add_sprite_at("Lipstick-Penal.png", {1500, 150});
    blusher_tool = add_sprite_at("Blusher-Tool-Penal.png", {1500, 150});
    earring_tool = add_sprite_at("Earing-Tool-Penal.png", {1500, 150});
    necklace_tool = add_sprite_at("Neckless-Tool-Penal.png", {1500, 150});
    // The panel and both arrows start off-screen on the right, and open_category() slides the
    // panel and the next arrow in.
    side_panel = add_sprite_at("Side-Penal.png", {1500, 520});
    side_panel->set_scale(factor_x, kSidePanelHeight * factor_y);
    item_next_button = add_sprite_at("dress_up_next_button.png", {1500, 140});
    item_back_button = add_sprite_at("dress_up_back_button.png", {1500, 905});

    // Coming after the side panel, the thumbnails are drawn over it.
    for (const MakeupCategory& category : kMakeupCategories) {
        this->*category.items =
            framework::build_thumbnails(*this, slides, category.thumbnail_pattern,
                                        category.thumbnail_factor, kMakeupParkingRows, loop_index);
    }

    globals::setting_panel_open_mode = panel_fold::kFoldRight;
    add_child(Setting_Playarea::create(), kSettingsPanelZ);

    start_view_scale_chain();
    register_touch_listener();

    const framework::MenuButton video = add_video_advert(kVideoButton, kVideoButtonZ);
    video_ad_item = video.item;
    video_ad_menu = video.menu;
    camera.build(*this);
    return true;
}

// Call it only after init(), which sets the pointers used here. They are borrowed from the
// screen's children.
std::vector<const engine::Node*> Makeup_screen_playarea::figure() const {
    // This array only says which nodes belong; their order in the result comes from children(). A
    // new worn layer has to be added here to appear in a photo.
    const engine::Node* look[] = {eye_white_layer, lens_layer,     character_body, eye_shadow_layer,
                                  eye_lash_layer,  necklace_layer, earring_layer,  hair_layer,
                                  lips_layer,      blusher_layer};
    std::vector<const engine::Node*> out{background};
    for (const auto& child : children()) {
        if (std::find(std::begin(look), std::end(look), child.get()) != std::end(look)) {
            out.push_back(child.get());
        }
    }
    return out;
}

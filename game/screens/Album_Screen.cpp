/*
 * Lays the album's photos out as a grid and lets one at a time be seen large and shared. init
 * fills cards and photos in step, so the index of a tapped card also finds its photo. From then on
 * large_card is the state: while it is set, touches and the back key serve the large view alone,
 * and once it is null they reach the grid again.
 */
#include "game/screens/Album_Screen.h"

#include "engine/album.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/framework/Camera.h"
#include "game/screens/level_screen.h"

namespace {

constexpr engine::Vec2 kBackButton{60, 958};
// The grid: the first card's middle, the steps between cards, the cards' scale.
constexpr engine::Vec2 kFirstCard{100, 820};
// The y step is negative because y grows upwards here, so later rows lie lower.
constexpr engine::Vec2 kCardStep{142, -172};
constexpr float kGridScale = 0.4f;
constexpr int kCardsZ = 10;
constexpr int kLargeZ = 100;
constexpr engine::Vec2 kLargeCard{384, 520};
constexpr float kLargeScale = 1.8f;
constexpr engine::Color4B kDimmed{40, 20, 50, 170};
constexpr engine::Vec2 kShareButton{384, 100};

void play(const char* sound) {
    engine::Engine::get().sound().play_effect(sound);
}

}  // namespace

std::unique_ptr<Album_Screen> Album_Screen::create() {
    return framework::create_screen<Album_Screen>();
}

std::unique_ptr<engine::Scene> Album_Screen::createScene() {
    return framework::create_scene<Album_Screen>();
}

bool Album_Screen::init() {
    begin_build();
    background = add_sprite_at("level_Background.png", framework::kDesignCentre);
    back_button = add_sprite_at("album_back.png", kBackButton);
    back_button->set_scale(mean_factor());
    engine::PhotoAlbum* album = engine::Engine::get().album();
    // Without an album the loop runs over an empty vector, and the screen still opens with its
    // back button.
    for (const std::string& name : album ? album->photos() : std::vector<std::string>{}) {
        // The cell comes from the cards placed so far, not from the photo's place in the album.
        // With seven placed, the next goes to column 2, row 1, at (384, 648).
        const int column = static_cast<int>(cards.size()) % kColumns;
        const int row = static_cast<int>(cards.size()) / kColumns;
        const engine::Vec2 design{kFirstCard.x + kCardStep.x * static_cast<float>(column),
                                  kFirstCard.y + kCardStep.y * static_cast<float>(row)};
        engine::Node* card =
            framework::add_photo_card(*this, *this, name, design, kGridScale, kCardsZ);
        // A photo that yields no card is skipped before either vector grows, so the next one takes
        // its cell and the grid has no gap.
        if (card == nullptr) {
            continue;
        }
        // Every other card leans a little, as photos laid on a table do.
        card->set_rotation(cards.size() % 2 == 0 ? -3.0f : 2.0f);
        cards.push_back(card);
        photos.push_back(name);
    }
    start_view_scale_chain();
    register_touch_listener();
    return true;
}

bool Album_Screen::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 point = screen_point(touch);
    // This test comes first so that the grid and the back button under the large view do not
    // react; a touch off the share button closes the view.
    if (large_card != nullptr) {
        if (share_button->bounding_box().contains_point(point)) {
            play("click.mp3");
            engine::Engine::get().album()->share(large_photo);
            return true;
        }
        close_large();
        return true;
    }
    if (back_button->bounding_box().contains_point(point)) {
        play("click.mp3");
        framework::go_to<level_screen>();
        return true;
    }
    for (std::size_t k = 0; k < cards.size(); ++k) {
        // The first card hit wins, and the loop stops there because show_large must run once per
        // touch: a second call would overwrite the pointers to the view just opened.
        if (cards[k]->bounding_box().contains_point(point)) {
            show_large(k);
            break;
        }
    }
    return true;
}

void Album_Screen::onKeyReleased(int key_code) {
    // The key is used up by closing the large view; otherwise the base screen handles it.
    if (key_code == engine::kKeyBack && large_card != nullptr) {
        close_large();
        return;
    }
    Screen::onKeyReleased(key_code);
}

void Album_Screen::show_large(std::size_t k) {
    play("tap_sound.mp3");
    // The backdrop at z 100 covers the cards at 10, and the large card and share button sit at
    // 101, clear of the dimming.
    large_backdrop = add_child(engine::ColorLayer::create(kDimmed, win_size), kLargeZ);
    large_card =
        framework::add_photo_card(*this, *this, photos[k], kLargeCard, kLargeScale, kLargeZ + 1);
    large_photo = photos[k];
    share_button = add_sprite_at("album_share.png", kShareButton, kLargeZ + 1);
    share_button->set_scale(mean_factor());
}

void Album_Screen::close_large() {
    large_card->remove_from_parent();
    large_backdrop->remove_from_parent();
    share_button->remove_from_parent();
    // The pointers must be cleared along with the removal, since a large_card left set would keep
    // touches and the back key in the closed view.
    large_card = nullptr;
    large_backdrop = nullptr;
    share_button = nullptr;
    large_photo.clear();
}

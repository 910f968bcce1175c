/*
 * Frames and takes a photo of her figure and shows it on a polaroid card. A touch passes from
 * touched() to take(), which has the engine's album take the picture, starts the flash and the
 * shutter sound, and hands the photo's name to fly_photo_card(). The card's own actions then carry
 * it in, hold it, fly it off and remove it. The card pointer links the two ends: while it is set
 * no further photo is taken, and the last step of the flight sets it back to null.
 */
#include "game/framework/Camera.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/album.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/framework/Screen.h"

namespace framework {

namespace {

constexpr double kPhotoAspect =
    static_cast<double>(engine::PhotoAlbum::kPhotoWidth) / engine::PhotoAlbum::kPhotoHeight;
constexpr double kFlash = 0.35;
// Where the photo lies in the card, from the card's bottom-left corner, and its size there.
constexpr engine::Vec2 kCardWindow{20 + 127, 380 - 20 - 159};
constexpr float kCardWindowWidth = 254;
constexpr engine::Vec2 kCardShown{384, 540};
constexpr engine::Vec2 kCardEnters{384, -260};
constexpr float kCardScale = 1.0f;
constexpr float kCardFlownScale = 0.15f;
constexpr int kCardZ = kCameraZ + 2;

}  // namespace

engine::Rect photo_frame(std::span<const engine::Node* const> figure) {
    bool any = false;
    float left = 0, bottom = 0, right = 0, top = 0;
    // Starts at 1 because node 0 is the room, which must not widen the box. An empty figure, or
    // the room alone, skips the loop.
    for (std::size_t i = 1; i < figure.size(); ++i) {
        if (!figure[i]->shown()) {
            continue;
        }
        const engine::Rect box = figure[i]->world_bounding_box();
        if (!any) {
            left = box.min_x(), bottom = box.min_y(), right = box.max_x(), top = box.max_y();
            any = true;
            continue;
        }
        left = std::min(left, box.min_x());
        bottom = std::min(bottom, box.min_y());
        right = std::max(right, box.max_x());
        top = std::max(top, box.max_y());
    }
    double width = right - left;
    double height = top - bottom;
    // With nothing shown all four edges are still 0 and the function ends here too, so the
    // division below never meets a height of 0.
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Only the side that is too short grows, so nothing of the figure is cut off. At 4:5 (0.8) a
    // box of 300 by 500 (0.6) becomes 400 by 500, and one of 500 by 500 (1.0) becomes 500 by 625.
    if (width / height < kPhotoAspect) {
        width = height * kPhotoAspect;
    } else {
        height = width / kPhotoAspect;
    }
    const double middle_x = (left + right) / 2.0;
    const double middle_y = (bottom + top) / 2.0;
    return engine::Rect{
        {static_cast<float>(middle_x - width / 2), static_cast<float>(middle_y - height / 2)},
        {static_cast<float>(width), static_cast<float>(height)}};
}

engine::Node* add_photo_card(Screen& screen, engine::Node& parent, const std::string& name,
                             engine::Vec2 design, float scale, int z) {
    engine::Engine& engine = engine::Engine::get();
    engine::PhotoAlbum* album = engine.album();
    const auto file = album ? album->file(name) : std::nullopt;
    if (!file) {
        return nullptr;
    }
    engine::Sprite* card = parent.add_child(engine::Sprite::create("photo_card.png"), z);
    card->set_position(screen.at(design));
    card->set_scale(scale * screen.mean_factor());
    // Fetched before the photo's sprite is made, since that sprite is created from the name alone.
    const engine::Texture& texture = engine.textures().get_photo(name, *file);
    engine::Sprite* photo = card->add_child(engine::Sprite::create(name));
    photo->set_position(kCardWindow);
    // Fits the photo's width to the window: a texture 508 wide is scaled by 0.5. The floor of 1
    // keeps a width of 0 out of the division.
    photo->set_scale(kCardWindowWidth / std::max(1.0f, texture.size.width));
    return card;
}

engine::Node* fly_photo_card(Screen& screen, const std::string& name, engine::Vec2 to,
                             std::function<void()> gone) {
    engine::Node* card = add_photo_card(screen, screen, name, kCardEnters, kCardScale, kCardZ);
    if (card == nullptr) {
        return nullptr;
    }
    // An offset, not a point, because move_by adds it to the place where the card rests.
    const engine::Vec2 flown_to = screen.at(to) - screen.at(kCardShown);
    card->run_action(engine::sequence(
        engine::ease_back_out(engine::move_to(kCardIn, screen.at(kCardShown))),
        engine::delay(kCardStay), engine::move_by(kCardOut, flown_to),
        // Taken out of the action first: removing the card ends the action holding it.
        engine::call([card, gone = std::move(gone)]() mutable {
            const std::function<void()> done = std::move(gone);
            card->remove_from_parent();
            if (done) {
                done();
            }
        })));
    // Runs beside the first action: it waits 0.3 + 0.85 = 1.15 s, so the shrinking starts with the
    // flight and lasts the same 0.35 s. The target is a share of the card's present scale, which
    // already holds the screen's factor.
    card->run_action(
        engine::sequence(engine::delay(kCardIn + kCardStay),
                         engine::scale_to(kCardOut, card->scale_x() * kCardFlownScale)));
    return card;
}

void Camera::build(Screen& screen) {
    if (engine::Engine::get().album() == nullptr) {
        return;
    }
    button = screen.add_child(engine::Sprite::create("camera_button.png"), kCameraZ);
    button->set_position(screen.at(kCameraButton));
    button->set_scale(screen.mean_factor());
}

bool Camera::touched(Screen& screen, engine::Vec2 point,
                     const std::function<std::vector<const engine::Node*>()>& figure, bool busy) {
    if (button == nullptr || !button->bounding_box().contains_point(point)) {
        return false;
    }
    // A tap while busy or with a card up is still swallowed: the result is true, but no photo is
    // taken.
    if (!busy && card == nullptr) {
        take(screen, figure());
    }
    return true;
}

// Reached only through the button, which build() adds only when there is an album, so album() is
// used here without a check.
void Camera::take(Screen& screen, std::span<const engine::Node* const> figure) {
    engine::Engine& engine = engine::Engine::get();
    const auto name = engine.album()->take(figure, photo_frame(figure));
    engine.sound().play_effect("shutter.mp3");
    auto flash = engine::ColorLayer::create({255, 255, 255, 255}, screen.win_size);
    engine::ColorLayer* shown = screen.add_child(std::move(flash), kCameraZ + 1);
    shown->run_action(engine::sequence(engine::fade_out(kFlash),
                                       engine::call([shown] { shown->remove_from_parent(); })));
    // The flash and the shutter come even when the album gives no name; card then stays null, so a
    // later tap can try again.
    if (!name) {
        return;
    }
    // The callback holds this Camera's address, so the Camera has to stay in place until the card
    // is gone.
    card = fly_photo_card(screen, *name, kCameraButton, [this] { card = nullptr; });
}

}  // namespace framework

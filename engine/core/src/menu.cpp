/*
 * Shows image buttons and turns touches on a menu into button presses. On entering the stage the
 * menu registers one touch listener: its began callback picks a button and keeps it in held_,
 * moved updates the pressed look, and ended activates the button if the finger is still on it.
 * held_ does not own the button, so the callbacks ask holds_child() before they follow a pointer
 * left from an earlier event.
 */
#include "engine/menu.h"

#include <algorithm>
#include <utility>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

std::unique_ptr<ImageButton> ImageButton::create(std::string_view normal, std::string_view pressed,
                                                 Callback callback) {
    if (normal.empty()) {
        warn("ImageButton::create: empty image name");
        return nullptr;
    }
    TextureCache& textures = Engine::get().textures();
    const Texture& normal_texture = textures.get(normal);
    // No pressed image: the button keeps its normal look while held.
    const Texture& pressed_texture = pressed.empty() ? normal_texture : textures.get(pressed);
    return std::make_unique<ImageButton>(normal_texture, pressed_texture, std::move(callback));
}

// Keeps the addresses of the textures, not copies, so both must outlive the button.
ImageButton::ImageButton(const Texture& normal, const Texture& pressed, Callback callback)
    : normal_(&normal), pressed_(&pressed), callback_(std::move(callback)) {
    set_anchor_point({0.5f, 0.5f});
    set_content_size(normal.size);
}

void ImageButton::set_normal_image(std::string_view image) {
    normal_ = &Engine::get().textures().get(image);
    set_content_size(normal_->size);
}

// The content size stays that of the normal image, so the pressed picture is drawn into the same
// box and the touch area does not change while the button is held.
void ImageButton::set_pressed_image(std::string_view image) {
    pressed_ = &Engine::get().textures().get(image);
}

void ImageButton::set_selected(bool selected) {
    selected_ = selected;
}

void ImageButton::activate() {
    if (!callback_) {
        return;
    }
    // Copy: the callback may replace this button's callback or remove the button.
    Callback callback = callback_;
    callback(this);
}

const Texture* ImageButton::image() const {
    return selected_ ? pressed_ : normal_;
}

void ImageButton::draw(Canvas& canvas, const Transform& world) const {
    canvas.draw_image(*image(), world, content_size(), opacity());
}

std::unique_ptr<Menu> Menu::create(std::vector<std::unique_ptr<ImageButton>> items) {
    auto menu = std::make_unique<Menu>();
    for (auto& item : items) {
        menu->add_child(std::move(item));
    }
    return menu;
}

std::unique_ptr<Menu> Menu::create(std::unique_ptr<ImageButton> item) {
    // A braced list would copy its elements, which unique_ptr forbids, so the single item is moved
    // in.
    std::vector<std::unique_ptr<ImageButton>> items;
    items.push_back(std::move(item));
    return create(std::move(items));
}

Menu::Menu() {
    set_position(0, 0);
}

void Menu::on_enter() {
    Layer::on_enter();
    // A menu that left the stage in mid-touch may still remember a button from that stay.
    held_ = nullptr;
    // Leaving the stage removed the listener; drop a stale id anyway so that the menu never
    // holds two.
    if (listener_ != 0) {
        Engine::get().dispatcher().remove_listener(listener_);
    }
    TouchListener listener;
    // A touch claimed by a button does not reach the listeners below the menu. When began returns
    // false the touch is not claimed: it travels on, and this menu gets no moved or ended for it.
    listener.swallow = true;
    listener.on_began = [this](const Touch& touch) {
        if (holds_child()) {
            held_->set_selected(false);  // the end of an earlier touch was dropped
        }
        if (!enabled_ || !shown()) {
            return false;
        }
        held_ = item_at(touch.location);
        if (held_ == nullptr) {
            return false;
        }
        held_->set_selected(true);
        return true;
    };
    listener.on_moved = [this](const Touch& touch) {
        if (!holds_child()) {
            return;
        }
        // Sliding off the button shows its normal look and sliding back presses it again. held_
        // stays the same, so the finger cannot slide over to a neighbouring button.
        held_->set_selected(contains(*held_, touch.location));
    };
    listener.on_ended = [this](const Touch& touch) {
        if (!holds_child()) {
            return;
        }
        // held_ is cleared before the button's callback runs, since that callback may remove the
        // button.
        ImageButton* item = std::exchange(held_, nullptr);
        item->set_selected(false);
        // Checked again because the button may have been disabled since the touch began.
        if (item->enabled() && contains(*item, touch.location)) {
            item->activate();
        }
    };
    listener_ = add_touch_listener(std::move(listener));
}

// A button's bounding box lies in the space of its parent, this menu, so the point is converted to
// the menu's space and not to the button's.
bool Menu::contains(const ImageButton& item, Vec2 world) const {
    return item.bounding_box().contains_point(convert_to_node_space(world));
}

bool Menu::holds_child() {
    // The held item may have been removed (and freed) since the touch began; compare addresses
    // only, never follow a pointer that is no longer one of ours.
    const auto& items = children();
    const bool found = std::any_of(items.begin(), items.end(),
                                   [this](const auto& child) { return child.get() == held_; });
    if (!found) {
        held_ = nullptr;
    }
    return found;
}

// Walks the children from last to first, so where buttons overlap the one drawn on top wins.
// Children that are not image buttons are passed over, as are disabled or hidden buttons, which
// lets a button beneath them take the touch.
ImageButton* Menu::item_at(Vec2 world) const {
    const Vec2 local = convert_to_node_space(world);
    const auto& items = children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<ImageButton*>(it->get());
        if (item != nullptr && item->enabled() && item->visible() &&
            item->bounding_box().contains_point(local)) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace engine

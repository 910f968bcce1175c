// Menus of image buttons.
//
// A menu claims and swallows a touch only when it begins on one of its items (the item's box in
// menu space), with the menu and all its ancestors visible and the menu and the item enabled.
// The item shows its pressed image while held and calls its callback when the touch ends inside
// it. A menu ignores the anchor for position, so an item at (0, 0) sits at the menu's position.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/layer.h"

namespace engine {

class ImageButton : public Node {
  public:
    using Callback = std::function<void(Node* sender)>;

    [[nodiscard]] static std::unique_ptr<ImageButton> create(std::string_view normal,
                                                             std::string_view pressed,
                                                             Callback callback);
    ImageButton(const Texture& normal, const Texture& pressed, Callback callback);

    void set_normal_image(std::string_view image);
    void set_pressed_image(std::string_view image);
    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool selected() const { return selected_; }
    void set_selected(bool selected);
    void activate();

    [[nodiscard]] const Texture* image() const override;
    [[nodiscard]] std::string_view kind() const override { return "button"; }

  protected:
    void draw(Canvas& canvas, const Transform& world) const override;

  private:
    const Texture* normal_;
    const Texture* pressed_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Layer {
  public:
    [[nodiscard]] static std::unique_ptr<Menu> create(
        std::vector<std::unique_ptr<ImageButton>> items);
    [[nodiscard]] static std::unique_ptr<Menu> create(std::unique_ptr<ImageButton> item);
    Menu();

    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] std::string_view kind() const override { return "menu"; }

  protected:
    void on_enter() override;

  private:
    [[nodiscard]] ImageButton* item_at(Vec2 world) const;
    [[nodiscard]] bool contains(const ImageButton& item, Vec2 world) const;
    // True while the held item is still one of this menu's children; forgets it otherwise.
    bool holds_child();

    bool enabled_ = true;
    ImageButton* held_ = nullptr;
    ListenerId listener_ = 0;
};

}  // namespace engine

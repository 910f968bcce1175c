// A node that shows one image from the texture cache; its content size is the image's size.
#pragma once

#include <memory>
#include <string_view>

#include "engine/node.h"

namespace engine {

class Sprite : public Node {
  public:
    // Null (with a warning) for an empty name; any other name gives a picture (see texture.h).
    [[nodiscard]] static std::unique_ptr<Sprite> create(std::string_view image);
    explicit Sprite(const Texture& texture);

    // Replaces the image through the texture cache: position, scale and z-order stay, the
    // content size becomes the new image's size.
    void set_image(std::string_view image);
    void set_texture(const Texture& texture);
    [[nodiscard]] const Texture* image() const override { return texture_; }
    // A second picture drawn over the image, stretched to `box` (in the sprite's own points,
    // from the bottom left of its content), at the sprite's opacity: a passing look of a face,
    // eyes shut or a laugh. Null for none. It is no part of image() and leaves the content size.
    void set_overlay(const Texture* overlay, Rect box) {
        overlay_ = overlay;
        overlay_box_ = box;
    }
    [[nodiscard]] const Texture* overlay() const { return overlay_; }
    [[nodiscard]] std::string_view kind() const override { return "sprite"; }

  protected:
    void draw(Canvas& canvas, const Transform& world) const override;

  private:
    const Texture* texture_;
    const Texture* overlay_ = nullptr;
    Rect overlay_box_;
};

}  // namespace engine

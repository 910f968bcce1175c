/*
 * Draws a texture with an optional overlay on top, and takes its content size from the texture.
 */
#include "engine/sprite.h"

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

// Returns null for an empty name, so callers have to check the result.
std::unique_ptr<Sprite> Sprite::create(std::string_view image) {
    if (image.empty()) {
        warn("Sprite::create: empty image name");
        return nullptr;
    }
    return std::make_unique<Sprite>(Engine::get().textures().get(image));
}

// Keeps only a pointer, so the texture must outlive the sprite.
Sprite::Sprite(const Texture& texture) : texture_(&texture) {
    set_anchor_point({0.5f, 0.5f});
    set_content_size(texture.size);
}

void Sprite::set_image(std::string_view image) {
    if (image.empty()) {
        warn("Sprite::set_image: empty image name; the image stays '%s'", texture_->name.c_str());
        return;
    }
    set_texture(Engine::get().textures().get(image));
}

// Also replaces the content size, including one that was set separately.
void Sprite::set_texture(const Texture& texture) {
    texture_ = &texture;
    set_content_size(texture.size);
}

void Sprite::draw(Canvas& canvas, const Transform& world) const {
    canvas.draw_image(*texture_, world, content_size(), opacity());
    if (overlay_) {
        // The overlay box is placed in the sprite's own coordinates, so it follows the sprite's
        // world transform.
        const Transform at =
            world * Transform::translation(overlay_box_.origin.x, overlay_box_.origin.y);
        canvas.draw_image(*overlay_, at, overlay_box_.size, opacity());
    }
}

}  // namespace engine

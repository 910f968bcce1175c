// Layers, scenes and colour layers. All three ignore the anchor for position (their position is
// their bottom-left corner), have the anchor (0.5, 0.5) as their pivot and the window size as
// their content size unless told otherwise.
#pragma once

#include <memory>

#include "engine/node.h"

namespace engine {

class Layer : public Node {
  public:
    [[nodiscard]] static std::unique_ptr<Layer> create();
    Layer();
    [[nodiscard]] std::string_view kind() const override { return "layer"; }
};

class Scene : public Node {
  public:
    [[nodiscard]] static std::unique_ptr<Scene> create();
    Scene();
    [[nodiscard]] std::string_view kind() const override { return "scene"; }
};

class ColorLayer : public Layer {
  public:
    [[nodiscard]] static std::unique_ptr<ColorLayer> create(Color4B color, Size size);
    ColorLayer(Color4B color, Size size);
    [[nodiscard]] std::string_view kind() const override { return "color_layer"; }
    [[nodiscard]] Color4B color() const { return color_; }
    void set_color(Color4B color) { color_ = color; }

  protected:
    void draw(Canvas& canvas, const Transform& world) const override;

  private:
    Color4B color_;
};

}  // namespace engine

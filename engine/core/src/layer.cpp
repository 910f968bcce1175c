#include "engine/layer.h"

#include "engine/canvas.h"
#include "engine/engine.h"

namespace engine {

namespace {

// Layers and scenes cover the window: their corner sits at the position, their middle is the
// pivot of scale and rotation.
void make_full_window(Node& node) {
    node.set_ignore_anchor_for_position(true);
    node.set_anchor_point({0.5f, 0.5f});
    const Engine* engine = Engine::current();
    node.set_content_size(engine != nullptr ? engine->win_size() : kDesignSize);
}

}  // namespace

std::unique_ptr<Layer> Layer::create() {
    return std::make_unique<Layer>();
}

Layer::Layer() {
    make_full_window(*this);
}

std::unique_ptr<Scene> Scene::create() {
    return std::make_unique<Scene>();
}

Scene::Scene() {
    make_full_window(*this);
}

std::unique_ptr<ColorLayer> ColorLayer::create(Color4B color, Size size) {
    return std::make_unique<ColorLayer>(color, size);
}

ColorLayer::ColorLayer(Color4B color, Size size) : color_(color) {
    set_content_size(size);
}

// The node's opacity fades the colour's own alpha.
void ColorLayer::draw(Canvas& canvas, const Transform& world) const {
    Color4B shown = color_;
    shown.a = static_cast<std::uint8_t>(color_.a * opacity() / 255);
    canvas.draw_rect(world, content_size(), shown);
}

}  // namespace engine

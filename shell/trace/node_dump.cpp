/*
 * Turns a node tree into a JSON array, one object per node, by handing describe() to the
 * drawing-order walk. Because children with negative z are drawn before their parent, their
 * objects come before the parent's too; depth tells the levels apart, with 0 for the root.
 */
#include "shell/trace/node_dump.h"

#include "engine/particles.h"
#include "engine/texture.h"
#include "shell/trace/json_line.h"

namespace desktop {
namespace {

std::string describe(const engine::Node& node, int depth) {
    const engine::Vec2 position = node.position();
    const engine::Rect box = node.world_bounding_box();
    const engine::Texture* image = node.image();
    // JsonLine has no array field, so the box is put together here as x, y, width, height and
    // passed on raw.
    const std::string box_json = "[" + json_number(box.origin.x) + "," + json_number(box.origin.y) +
                                 "," + json_number(box.size.width) + "," +
                                 json_number(box.size.height) + "]";
    JsonLine line;
    // A node without an image still gets the image key, with an empty string, so these keys are
    // present in every object; those added further down are not.
    line.field("name", node.class_name())
        .field("kind", node.kind())
        .field("image", image ? std::string_view(image->name) : std::string_view())
        .field("depth", depth)
        .field("x", static_cast<double>(position.x))
        .field("y", static_cast<double>(position.y))
        .raw_field("box", box_json)
        .field("scale_x", static_cast<double>(node.scale_x()))
        .field("scale_y", static_cast<double>(node.scale_y()))
        .field("rotation", static_cast<double>(node.rotation()))
        .field("opacity", static_cast<int>(node.opacity()))
        .field("visible", node.visible())
        .field("shown", node.shown())
        .field("z", node.z_order())
        .field("tag", node.tag());
    // A photo of the album by its file name, which the image field shows too.
    if (image != nullptr && image->photo) {
        line.field("photo", image->name);
    }
    // An effect's definition and its live particles show it doing its work in a trace.
    if (const auto* effect = dynamic_cast<const engine::ParticleEffect*>(&node)) {
        // The cast picks one overload; an unsigned count would convert equally well to several.
        line.field("file", effect->file())
            .field("live", static_cast<std::int64_t>(effect->particle_count()));
    }
    for (const auto& [name, value] : node.marks()) {
        line.field(name, value);
    }
    return line.str();
}

}  // namespace

std::string describe_nodes(const engine::Node& root) {
    std::string out = "[";
    for_each_in_drawing_order(root, [&out](const engine::Node& node, int depth) {
        if (out.size() > 1) {
            out += ',';
        }
        out += describe(node, depth);
    });
    out += ']';
    return out;
}

}  // namespace desktop

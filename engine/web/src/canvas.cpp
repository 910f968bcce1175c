/*
 * Turns the core's drawing calls into calls of the page's functions, flattening transforms,
 * colours and sizes into plain numbers. Only begin_frame() passes the target on, so a frame has to
 * be begun before its drawings. Pictures go by the integer id the image store gives, and one whose
 * id is 0 is left out of the frame. draw_changes() either redraws the whole frame or replays the
 * draw list once for each changed area.
 */
#include "engine/web/canvas.h"

#include "browser.h"

namespace engine::web {
namespace {

// The numbers are a contract with the page's qw_draw_text, so both sides must change together.
int h_align_code(HAlign align) {
    return align == HAlign::left ? 0 : align == HAlign::center ? 1 : 2;
}

// 0 top, 1 centre, 2 bottom: the share of the free room above the text.
int v_align_code(VAlign align) {
    return align == VAlign::top ? 0 : align == VAlign::center ? 1 : 2;
}

}  // namespace

void WebCanvas::begin_frame(Size design, Color4B clear) {
    qw_canvas_begin(static_cast<int>(target_), design.width, design.height, clear.r, clear.g,
                    clear.b, clear.a);
}

void WebCanvas::draw_changes(Size design, const DrawList& frame, const FrameChange& change,
                             Color4B clear) {
    if (change.everywhere) {
        begin_frame(design, clear);
        frame.play(*this);
        return;
    }
    qw_canvas_keep(design.width, design.height, clear.r, clear.g, clear.b, clear.a);
    for (const Rect& area : change.areas) {
        // Zeros make an empty box, so nothing is replayed if the clip leaves no reach.
        float reach[4] = {};
        qw_canvas_clip(area.min_x(), area.min_y(), area.size.width, area.size.height, reach);
        const Rect box(reach[0], reach[1], reach[2], reach[3]);
        if (box.size.width > 0 && box.size.height > 0) {
            // The box picks what to replay and may be larger than the area; the clip set above
            // keeps those drawings from spilling over pixels that are not being redrawn.
            frame.play(*this, &box);
        }
        // Ended even when nothing was replayed, so that one area's clip does not carry over into
        // the next.
        qw_canvas_unclip();
    }
}

void WebCanvas::snapshot(const std::string& name) const {
    qw_snapshot(name.c_str());
}

bool WebCanvas::save_photo(const std::string& file) const {
    return qw_photo_save(file.c_str()) != 0;
}

void WebCanvas::draw_image(const Texture& texture, const Transform& world, Size size,
                           std::uint8_t opacity) {
    if (opacity == 0) {
        return;
    }
    if (const int id = images_.get(texture)) {
        qw_draw_image(id, world.a, world.b, world.c, world.d, world.tx, world.ty, size.width,
                      size.height, opacity);
    }
}

void WebCanvas::draw_rect(const Transform& world, Size size, Color4B color) {
    if (color.a == 0) {
        return;
    }
    qw_draw_rect(world.a, world.b, world.c, world.d, world.tx, world.ty, size.width, size.height,
                 color.r, color.g, color.b, color.a);
}

void WebCanvas::draw_text(std::string_view text, const TextStyle& style, const Transform& world,
                          Size size, std::uint8_t opacity) {
    if (opacity == 0 || text.empty() || style.size <= 0) {
        return;
    }
    // The page reads up to a null, which a string_view does not promise, hence the copy.
    const std::string line(text);
    qw_draw_text(line.c_str(), style.size, style.color.r, style.color.g, style.color.b,
                 h_align_code(style.h_align), v_align_code(style.v_align), world.a, world.b,
                 world.c, world.d, world.tx, world.ty, size.width, size.height, opacity);
}

void WebCanvas::draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                               bool additive) {
    // Id 0 reaches the page only for particles that have no texture. With a texture, 0 means there
    // is nothing to draw yet, and the whole batch is skipped rather than shown as imageless
    // particles.
    const int id = texture ? images_.get(*texture) : 0;
    if (texture && id == 0) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ParticleQuad& q = quads[i];
        qw_draw_particle(id, q.position.x, q.position.y, q.size, q.rotation, q.color.r, q.color.g,
                         q.color.b, q.color.a, additive ? 1 : 0);
    }
}

}  // namespace engine::web

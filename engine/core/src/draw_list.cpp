/*
 * Records drawing calls as a list of commands, replays them on a canvas, and works out which areas
 * differ between two such lists. A command holds its parameters, a bounding box in world
 * coordinates, and offsets into shared byte and quad buffers for data of variable length. Replay
 * skips commands whose box misses the wanted area and the comparison reports the boxes of changed
 * commands, so a box that is too small leaves stale pixels while one too large only costs work.
 * Textures are held by pointer and must still exist at replay.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {

namespace {

// Half the diagonal of a particle's square, with room to spare.
constexpr float kParticleReach = 0.75f;

// Comparisons with NaN are false, so such a box would seem to overlap nothing, and an infinite one
// has no usable area. change_since() gives up on separate areas instead.
bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

Rect united(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.min_x(), b.min_x());
    const float y0 = std::min(a.min_y(), b.min_y());
    const float x1 = std::max(a.max_x(), b.max_x());
    const float y1 = std::max(a.max_y(), b.max_y());
    return {x0, y0, x1 - x0, y1 - y0};
}

// The share of the free room left of (below) a text that overflows its box.
float room_before(HAlign align) {
    return align == HAlign::left ? 0.0f : align == HAlign::center ? 0.5f : 1.0f;
}
float room_below(VAlign align) {
    return align == VAlign::bottom ? 0.0f : align == VAlign::center ? 0.5f : 1.0f;
}

// No glyph is wider than its font size plus a little, nor a line higher than twice it.
Rect text_box(std::string_view text, const TextStyle& style, Size size) {
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float w = std::max(size.width, (static_cast<float>(text.size()) + 1) * style.size);
    const float h = std::max(size.height, lines * style.size * 2);
    return {(size.width - w) * room_before(style.h_align),
            (size.height - h) * room_below(style.v_align), w, h};
}

}  // namespace

// Keeps the areas free of overlaps and at most kMostAreas in number. The new box first swallows
// the areas it touches; if the list is still full, it is merged with one of those left.
void FrameChange::add(Rect box) {
    for (std::size_t i = 0; i < areas.size();) {
        if (areas[i].intersects_rect(box)) {
            box = united(box, areas[i]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            // The box has grown and may now reach areas that were already passed, so the search
            // starts over.
            i = 0;
        } else {
            ++i;
        }
    }
    if (areas.size() < kMostAreas) {
        areas.push_back(box);
        return;
    }
    // The extra area painted if the two were joined. A 10x10 area at x = 0 and a 10x10 box at x =
    // 20 join to 30x10, a growth of 300 - 100 = 200.
    const auto growth = [&box](const Rect& area) {
        const Rect both = united(area, box);
        return both.size.width * both.size.height - area.size.width * area.size.height;
    };
    const auto least =
        std::min_element(areas.begin(), areas.end(),
                         [&growth](const Rect& a, const Rect& b) { return growth(a) < growth(b); });
    // The union is taken before the erase, which invalidates `least`. It can overlap further
    // areas, so it goes through add() again; with one area fewer there is now room, and the
    // recursion ends.
    const Rect merged = united(*least, box);
    areas.erase(least);
    add(merged);
}

void DrawList::clear() {
    commands_.clear();
    bytes_.clear();
    quads_.clear();
}

// Returns offsets, not a view, because bytes_ may move its storage when a later call appends to
// it.
DrawList::Span DrawList::keep(std::string_view bytes) {
    const Span span{static_cast<std::uint32_t>(bytes_.size()),
                    static_cast<std::uint32_t>(bytes.size())};
    bytes_.append(bytes);
    return span;
}

DrawList::Span DrawList::keep_label(const Texture& texture) {
    return keep(texture.look.label);
}

std::string_view DrawList::bytes(Span span) const {
    return std::string_view(bytes_).substr(span.begin, span.count);
}

void DrawList::draw_image(const Texture& texture, const Transform& world, Size size,
                          std::uint8_t opacity) {
    Command command;
    // Only the alpha of this colour is read back in play(); the white is a fixed filler, so that
    // equal images compare equal.
    command.head = {Kind::image, &texture, texture.source, world, size, {255, 255, 255, opacity}};
    // The label is copied, so same() notices a changed label even if both lists point to the same
    // texture object.
    command.label = keep_label(texture);
    command.box = world.apply(Rect({}, size));
    commands_.push_back(command);
}

void DrawList::draw_rect(const Transform& world, Size size, Color4B color) {
    Command command;
    command.head = {Kind::rect, nullptr, TextureSource::fallback, world, size, color};
    command.box = world.apply(Rect({}, size));
    commands_.push_back(command);
}

void DrawList::draw_text(std::string_view text, const TextStyle& style, const Transform& world,
                         Size size, std::uint8_t opacity) {
    Command command;
    command.head = {
        Kind::text, nullptr,       TextureSource::fallback,
        world,      size,          {style.color.r, style.color.g, style.color.b, opacity},
        style.size, style.h_align, style.v_align};
    // Text and font name are copied, so the caller's buffers may go away once this returns.
    command.text = keep(text);
    command.font = keep(style.font_file);
    command.box = world.apply(text_box(text, style, size));
    commands_.push_back(command);
}

void DrawList::draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                              bool additive) {
    Command command;
    command.head.kind = Kind::particles;
    command.head.texture = texture;
    command.head.additive = additive;
    if (texture) {
        command.head.source = texture->source;
        command.label = keep_label(*texture);
    }
    command.quads = {static_cast<std::uint32_t>(quads_.size()), static_cast<std::uint32_t>(count)};
    quads_.insert(quads_.end(), quads, quads + count);
    for (std::size_t i = 0; i < count; ++i) {
        // A square of size 10 reaches 7.07 from its centre to a corner, and 7.5 is used, which
        // covers it at any rotation. Without abs() a negative size would give a box of negative
        // width.
        const float reach = std::abs(quads[i].size) * kParticleReach;
        const Rect box(quads[i].position.x - reach, quads[i].position.y - reach, 2 * reach,
                       2 * reach);
        command.box = i == 0 ? box : united(command.box, box);
    }
    commands_.push_back(command);
}

// Commands run in recorded order, so later ones land on top of earlier ones. A null `area` plays
// the whole list.
void DrawList::play(Canvas& canvas, const Rect* area) const {
    for (const Command& command : commands_) {
        if (area && !area->intersects_rect(command.box)) {
            continue;
        }
        const Head& head = command.head;
        switch (head.kind) {
            case Kind::image:
                canvas.draw_image(*head.texture, head.world, head.size, head.color.a);
                break;
            case Kind::rect:
                canvas.draw_rect(head.world, head.size, head.color);
                break;
            case Kind::text: {
                const TextStyle style{bytes(command.font),
                                      head.font_size,
                                      {head.color.r, head.color.g, head.color.b},
                                      head.h_align,
                                      head.v_align};
                canvas.draw_text(bytes(command.text), style, head.world, head.size, head.color.a);
                break;
            }
            case Kind::particles:
                canvas.draw_particles(head.texture, quads_.data() + command.quads.begin,
                                      command.quads.count, head.additive);
                break;
        }
    }
}

// Spans are compared by the content they point to, since the same text can sit at different
// offsets in the two lists. The box is left out because it follows from the values compared here.
bool DrawList::same(const Command& mine, const DrawList& other, const Command& theirs) const {
    const auto quads = [](const DrawList& list, Span span) {
        return std::span<const ParticleQuad>(list.quads_.data() + span.begin, span.count);
    };
    const auto mine_quads = quads(*this, mine.quads);
    const auto their_quads = quads(other, theirs.quads);
    return mine.head == theirs.head && bytes(mine.label) == other.bytes(theirs.label) &&
           bytes(mine.text) == other.bytes(theirs.text) &&
           bytes(mine.font) == other.bytes(theirs.font) &&
           std::equal(mine_quads.begin(), mine_quads.end(), their_quads.begin(), their_quads.end());
}

bool DrawList::operator==(const DrawList& other) const {
    if (commands_.size() != other.commands_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!same(commands_[i], other, other.commands_[i])) {
            return false;
        }
    }
    return true;
}

// Boxes from both lists count: the old place of a thing has to be repainted as well as the new
// one. From A B C to A X B C, the common start is A and the common end is B C, so only the box of
// X is added.
FrameChange DrawList::change_since(const DrawList& before) const {
    const std::vector<Command>& now = commands_;
    const std::vector<Command>& was = before.commands_;
    // The commands alike at both ends are left out; what lies between is matched one to one
    // when both lists kept their length there (things that moved), else it all counts.
    std::size_t head = 0;
    while (head < now.size() && head < was.size() && same(now[head], before, was[head])) {
        ++head;
    }
    std::size_t now_end = now.size();
    std::size_t was_end = was.size();
    // Stopping at `head` keeps a command from being matched twice. From A A to A, the start takes
    // one A, and the second old A is left over as removed.
    while (now_end > head && was_end > head && same(now[now_end - 1], before, was[was_end - 1])) {
        --now_end;
        --was_end;
    }
    FrameChange change;
    const auto add = [&change](const Rect& box) {
        change.changed = true;
        if (!finite(box)) {
            change.everywhere = true;
        } else if (!change.everywhere) {
            change.add(box);
        }
    };
    // Both ranges start at `head`, so with equal lengths the same index i names the partner in
    // either list.
    const bool paired = now_end - head == was_end - head;
    for (std::size_t i = head; i < now_end; ++i) {
        if (paired && same(now[i], before, was[i])) {
            continue;
        }
        add(now[i].box);
        if (paired) {
            add(was[i].box);
        }
    }
    if (!paired) {
        for (std::size_t i = head; i < was_end; ++i) {
            add(was[i].box);
        }
    }
    return change;
}

}  // namespace engine

// A frame's drawing kept as a list: every call the core makes on a canvas, in order, with what it
// draws (the texture and the state of its picture, the transform, size, opacity, colours, the
// text and its style, each particle quad). A list is played back onto any canvas, and two lists
// tell where they differ.
//
// Each command knows a box it cannot draw outside (world design points): a picture or a
// rectangle its transformed node box; a text its box widened to what its bytes could take at its
// font size (a backend may set it larger than the box the core measured); particles the corners
// of every quad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/texture.h"

namespace engine {

// Where a frame differs from the one before.
struct FrameChange {
    // Changes far apart are kept apart, up to this many areas: one box around a pulsing button
    // at the top and another at the bottom would hold most of the screen.
    static constexpr std::size_t kMostAreas = 8;

    bool changed = false;
    bool everywhere = false;  // all of the view must be drawn
    std::vector<Rect> areas;  // else these parts of it (world design points), apart

    // Counts `box` as changed: merged with the areas it meets, or kept apart; past kMostAreas,
    // merged with the area it grows least.
    void add(Rect box);
};

class DrawList final : public Canvas {
  public:
    void clear();
    [[nodiscard]] std::size_t size() const { return commands_.size(); }
    [[nodiscard]] bool empty() const { return commands_.empty(); }

    void draw_image(const Texture& texture, const Transform& world, Size size,
                    std::uint8_t opacity) override;
    void draw_rect(const Transform& world, Size size, Color4B color) override;
    void draw_text(std::string_view text, const TextStyle& style, const Transform& world, Size size,
                   std::uint8_t opacity) override;
    void draw_particles(const Texture* texture, const ParticleQuad* quads, std::size_t count,
                        bool additive) override;

    // Hands every command to `canvas`, in order; with `area`, only those whose box meets it.
    void play(Canvas& canvas, const Rect* area = nullptr) const;
    // Calls `f` with each texture the list draws (a picture's or particles'), in order.
    template <class F>
    void each_texture(F&& f) const {
        for (const Command& command : commands_) {
            if (command.head.texture != nullptr) {
                f(*command.head.texture);
            }
        }
    }

    // Equal lists draw the same pixels.
    bool operator==(const DrawList& other) const;
    // The boxes of the commands that differ from `before`'s; everywhere when one of them is not
    // finite.
    [[nodiscard]] FrameChange change_since(const DrawList& before) const;

  private:
    enum class Kind : std::uint8_t { image, rect, text, particles };
    // A run of bytes or quads in the list's own storage.
    struct Span {
        std::uint32_t begin = 0;
        std::uint32_t count = 0;
        bool operator==(const Span&) const = default;
    };
    // What a command draws beside its bytes and quads.
    struct Head {
        Kind kind = Kind::rect;
        const Texture* texture = nullptr;
        TextureSource source = TextureSource::fallback;
        Transform world;
        Size size;
        Color4B color;  // a picture's or a text's opacity in `a`
        float font_size = 0;
        HAlign h_align = HAlign::center;
        VAlign v_align = VAlign::center;
        bool additive = false;
        bool operator==(const Head&) const = default;
    };
    struct Command {
        Head head;
        Span label;  // the texture's label when recorded: a new language redraws it
        Span text;
        Span font;
        Span quads;
        Rect box;  // where it can draw
    };

    Span keep(std::string_view bytes);
    Span keep_label(const Texture& texture);
    [[nodiscard]] std::string_view bytes(Span span) const;
    [[nodiscard]] bool same(const Command& mine, const DrawList& other,
                            const Command& theirs) const;

    std::vector<Command> commands_;
    std::string bytes_;
    std::vector<ParticleQuad> quads_;
};

}  // namespace engine

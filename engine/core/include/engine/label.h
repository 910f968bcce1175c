// A line of text in a TrueType font. Its content size comes from the engine's TextMeasurer
// (the SDL backend measures with the font; the headless one estimates, see headless text).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/node.h"

namespace engine {

class Label : public Node {
  public:
    // `dimensions` of zero means no fixed box: the box is the measured text.
    [[nodiscard]] static std::unique_ptr<Label> create_with_ttf(
        std::string_view text, std::string_view font_file, float font_size, Size dimensions = {},
        HAlign h_align = HAlign::center, VAlign v_align = VAlign::center);
    Label(std::string text, std::string font_file, float font_size, Size dimensions, HAlign h_align,
          VAlign v_align);

    void set_string(std::string_view text);
    [[nodiscard]] const std::string& string() const { return text_; }
    [[nodiscard]] const std::string& font_file() const { return font_file_; }
    [[nodiscard]] float font_size() const { return font_size_; }
    void set_color(Color3B color) { color_ = color; }
    [[nodiscard]] Color3B color() const { return color_; }
    [[nodiscard]] HAlign h_align() const { return h_align_; }
    [[nodiscard]] VAlign v_align() const { return v_align_; }
    [[nodiscard]] std::string_view kind() const override { return "label"; }

  protected:
    void draw(Canvas& canvas, const Transform& world) const override;

  private:
    void measure();

    std::string text_;
    std::string font_file_;
    float font_size_;
    Size dimensions_;
    HAlign h_align_;
    VAlign v_align_;
    Color3B color_;
};

}  // namespace engine

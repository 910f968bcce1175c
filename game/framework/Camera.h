// The camera of the makeup and dress-up rooms, and the polaroid card a photo is shown on.
//
// The button sits where neither room has a node that takes a touch (below the item panel,
// right of the tool bar), so no touch of the rooms lands on it. A tap on it takes a photo of
// her figure alone (the room behind her and the layers of her look, not the tool bars): a white
// flash, the shutter sound, and the photo on a card that slides in, shows for a moment and flies
// to the camera's corner. No photo is taken while a cheer or a slide of the item panel runs, nor
// while a card is still on show, so a double tap takes one photo. Without an album (a backend
// that keeps no photos) there is no button.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace framework {

class Screen;

inline constexpr engine::Vec2 kCameraButton{700, 62};
// Above every node of the rooms, the settings panel included.
inline constexpr int kCameraZ = 2000;
// The card slides in, stays, then flies to the camera: about 1.5 s in all.
inline constexpr double kCardIn = 0.3;
inline constexpr double kCardStay = 0.85;
inline constexpr double kCardOut = 0.35;

// The frame of a photo of `figure` (its first node the room behind her): the box round the
// others that are shown, grown to the photo's 4:5 round its middle. World points.
[[nodiscard]] engine::Rect photo_frame(std::span<const engine::Node* const> figure);

// The photo `name` of the album on a polaroid card, a child of `parent` at `design`, scaled to
// the screen; null when the album does not hold it.
engine::Node* add_photo_card(Screen& screen, engine::Node& parent, const std::string& name,
                             engine::Vec2 design, float scale, int z);

// Shows the photo `name` on a card that slides in to the middle of the screen, stays a moment
// and flies, shrinking, to `to` (design points), where it is removed and `gone` is called. Null
// when the album does not hold the photo.
engine::Node* fly_photo_card(Screen& screen, const std::string& name, engine::Vec2 to,
                             std::function<void()> gone);

class Camera {
  public:
    // Adds the button to the screen when the game keeps an album.
    void build(Screen& screen);
    // True when the touch lands on the button: the screen then does nothing else with it. A
    // photo of what `figure` gives is taken then unless `busy` or a card is on show; `figure` is
    // asked only for a photo, not at every touch of the room.
    bool touched(Screen& screen, engine::Vec2 point,
                 const std::function<std::vector<const engine::Node*>()>& figure, bool busy);

    engine::Sprite* button = nullptr;
    engine::Node* card = nullptr;  // the card on show, null when none is

  private:
    void take(Screen& screen, std::span<const engine::Node* const> figure);
};

}  // namespace framework

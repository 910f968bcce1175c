// The item panel of the makeup and dress-up screens. Each category has ten thumbnails,
// numbered 1 to 10 as the game counts items, parked off-screen to the right until their
// category is opened; the panel shows five of them at a time in slot rows and sends the others
// back to parking rows of their own. A choice bounces the thumbnail and puts the item's image
// on a layer of the princess in place.
//
// Positions here are design points; every routine puts them through the screen's factors. The
// thumbnails and arrows move through the screen's Slides, so a tap that comes before a slide
// ends sends each node where the latest tap says.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "game/framework/Slides.h"

namespace framework {

class Screen;

// A category's flag: 1 while its item panel is open (at most one is), else 0.
inline constexpr int kCategoryOpen = 1;
inline constexpr int kCategoryClosed = 0;

inline constexpr int kItemCount = 10;
inline constexpr int kPageSize = 5;
// The two pages of an open category: items 1 to 5, and items 6 to 10.
inline constexpr int kFirstItemPage = 0;
inline constexpr int kSecondItemPage = 1;
// x of the slots on the panel, and of the parking spots off-screen to the right.
inline constexpr float kSlotX = 715;
inline constexpr float kParkingX = 1500;
// Seconds of a thumbnail's slide and of an item-panel arrow's slide.
inline constexpr double kThumbnailSlide = 0.8;
inline constexpr double kArrowSlide = 0.5;

// The ten thumbnails of a category; [k] is item k, 1 to 10.
class Thumbnails {
  public:
    [[nodiscard]] engine::Sprite* operator[](int k) const { return items_.at(index(k)); }
    [[nodiscard]] engine::Sprite*& operator[](int k) { return items_.at(index(k)); }

  private:
    [[nodiscard]] static std::size_t index(int k) { return static_cast<std::size_t>(k - 1); }

    std::array<engine::Sprite*, kItemCount> items_{};
};

// The parking row of thumbnail k: `top` for items 1 and 7, then kStep lower for each next item,
// kRows rows repeating. A parked thumbnail's y only shapes the path of its next slide.
struct ParkingRows {
    static constexpr float kStep = 100.0f;
    static constexpr int kRows = 6;

    float top;

    [[nodiscard]] constexpr float y(int k) const {
        return top - kStep * static_cast<float>((k - 1) % kRows);
    }
};

// y of the five slots of a page, top to bottom.
using SlotRows = std::array<float, kPageSize>;

// Slots `step` apart from `top` down.
[[nodiscard]] constexpr SlotRows evenly_spaced_slots(float top, float step) {
    SlotRows rows{};
    for (int j = 0; j < kPageSize; ++j) {
        rows.at(static_cast<std::size_t>(j)) = top - step * static_cast<float>(j);
    }
    return rows;
}

// The pattern's "%d" replaced by k in decimal; a pattern without "%d" is returned unchanged.
[[nodiscard]] std::string item_image(std::string_view pattern, int k);

// Adds thumbnails 1 to 10 of a category to the screen at z-order 0, each made from the pattern
// with k and scaled by `factor` times the screen's factors; once all ten are added, parks them
// at (kParkingX, rows.y(k)). Counts k in `loop_index`, as the screens do.
Thumbnails build_thumbnails(Screen& screen, Slides& slides, std::string_view pattern, float factor,
                            ParkingRows rows, int& loop_index);

// Page 0 holds items 1 to 5, page 1 items 6 to 10.
[[nodiscard]] constexpr int first_item_of_page(int page) {
    return page * kPageSize + 1;
}

// Slides the five thumbnails of `page` into the slots (move-to of `duration`).
void slide_into_slots(const Screen& screen, Slides& slides, const Thumbnails& items, int page,
                      const SlotRows& slots, float x = kSlotX, double duration = kThumbnailSlide);

enum class Departure {
    slide,    // a move-to of kThumbnailSlide
    at_once,  // placed there directly, ending a slide still running
};

// Sends thumbnails `first` to `last` to x at their parking rows.
void send_off(const Screen& screen, Slides& slides, const Thumbnails& items, int first, int last,
              ParkingRows rows, Departure how, float x = kParkingX);

// Shows `page` of an open category: its five thumbnails slide into the slots and the other
// five slide off to `leaving_x` at their parking rows.
void show_page(const Screen& screen, Slides& slides, const Thumbnails& items, int page,
               const SlotRows& slots, ParkingRows rows, float leaving_x = kParkingX);

// Calls choose(k) for every k from 1 to 10 whose thumbnail's box contains the point, in that
// order, parked and sliding ones included; `loop_index` counts k. The point is in the screen's
// space, as the screens' touch points are.
template <class Choose>
void for_each_thumbnail_at(const Thumbnails& items, engine::Vec2 point, int& loop_index,
                           Choose&& choose) {
    for (loop_index = 1; loop_index <= kItemCount; ++loop_index) {
        const engine::Sprite* thumbnail = items[loop_index];
        if (thumbnail != nullptr && thumbnail->bounding_box().contains_point(point)) {
            choose(loop_index);
        }
    }
}

// The bounce of a chosen thumbnail: scale-to down·m, then to back·m, 0.2 s each, with
// m = screen.mean_factor().
void bounce(const Screen& screen, engine::Node& thumbnail, float down, float back);

// Puts item k on the layer: its image becomes the pattern with k, through the texture cache;
// the layer keeps its position, scale and place in the drawing order.
void wear(engine::Sprite& layer, std::string_view pattern, int k);

// Counts one item choice (globals::FullScreen_ad); on the 16th choice after launch and then
// every 15th (globals::kFullScreenAdEvery) it shows a full-screen advert.
void FullScreen_ad_rule();

enum class PageArrow { next, back };

// Where an item-panel arrow's tap sends the two arrows, and its sound.
struct ArrowTrip {
    engine::Vec2 touched_to;  // the arrow that was touched, off-screen
    engine::Vec2 other_to;    // the other arrow, onto the panel
    const char* sound;
};

// An item-panel arrow's tap: slides both arrows (kArrowSlide), steps item_page by one within the
// two pages and plays the sound. A second tap on the arrow while it is still sliding away (in
// the same frame, or on the part still on the screen) finds the page already turned and leaves
// it there. Returns whether the page turned, and so the thumbnails change.
bool turn_item_page(const Screen& screen, Slides& slides, PageArrow arrow, engine::Node& touched,
                    engine::Node& other, const ArrowTrip& trip, int& item_page);

// An item panel's two page arrows and where a tap on each sends them.
struct PageArrows {
    engine::Node& next;
    engine::Node& back;
    const ArrowTrip& next_trip;
    const ArrowTrip& back_trip;
};

// An arrow's tap on the item panel: turn_item_page with the tapped arrow and the other one. When
// the thumbnails change and a category is open (`open` not null), its items 6-10 slide into its
// next_rows after next, and items 1-5 into its back_rows after back, the other five leaving to
// their parking rows at `leaving_x`.
template <class S, class Category>
void page_item_panel(S& screen, Slides& slides, PageArrow arrow, const PageArrows& arrows,
                     int& item_page, const Category* open, ParkingRows rows,
                     float leaving_x = kParkingX) {
    const bool next = arrow == PageArrow::next;
    if (!turn_item_page(screen, slides, arrow, next ? arrows.next : arrows.back,
                        next ? arrows.back : arrows.next,
                        next ? arrows.next_trip : arrows.back_trip, item_page) ||
        open == nullptr) {
        return;
    }
    if (next) {
        show_page(screen, slides, screen.*open->items, kSecondItemPage, open->next_rows, rows);
    } else {
        show_page(screen, slides, screen.*open->items, kFirstItemPage, open->back_rows, rows,
                  leaving_x);
    }
}

}  // namespace framework

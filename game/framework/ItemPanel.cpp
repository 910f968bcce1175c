/*
 * Moves a category's thumbnails between their parking rows and the panel's slots, and carries out
 * what follows a choice of item. The thumbnails are built and parked once; after that,
 * turn_item_page settles which page is current, and only when it reports a change does
 * page_item_panel have show_page swap the two groups of five. Positions stay in design points
 * until screen.at converts them, just before they reach Slides.
 */
#include "game/framework/ItemPanel.h"

#include "engine/action.h"
#include "engine/engine.h"
#include "game/bridge/AdmobHelper.h"
#include "game/framework/Screen.h"
#include "game/state/globals.h"

namespace framework {

namespace {

constexpr double kBounceStep = 0.2;
// Where an image pattern takes the item's number.
constexpr std::string_view kItemNumber = "%d";

}  // namespace

// Cuts the pattern around its first "%d" and joins the pieces: "item%d.png" with 7 gives "item" +
// "7" + ".png". A second "%d" would stay as text.
std::string item_image(std::string_view pattern, int k) {
    const std::size_t at = pattern.find(kItemNumber);
    if (at == std::string_view::npos) {
        return std::string(pattern);
    }
    std::string name(pattern.substr(0, at));
    name += std::to_string(k);
    name += pattern.substr(at + kItemNumber.size());
    return name;
}

Thumbnails build_thumbnails(Screen& screen, Slides& slides, std::string_view pattern, float factor,
                            ParkingRows rows, int& loop_index) {
    Thumbnails items;
    // The counter belongs to the caller and is left at 11 when the loop ends.
    for (loop_index = 1; loop_index <= kItemCount; ++loop_index) {
        auto thumbnail = engine::Sprite::create(item_image(pattern, loop_index));
        thumbnail->set_scale(factor * screen.factor_x, factor * screen.factor_y);
        // Ownership moves to the screen; the table keeps only the plain pointer, which send_off
        // and slide_into_slots follow without a null test, so all ten must be filled first.
        items[loop_index] = screen.add_child(std::move(thumbnail));
    }
    send_off(screen, slides, items, 1, kItemCount, rows, Departure::at_once);
    return items;
}

void slide_into_slots(const Screen& screen, Slides& slides, const Thumbnails& items, int page,
                      const SlotRows& slots, float x, double duration) {
    const int first = first_item_of_page(page);
    for (int j = 0; j < kPageSize; ++j) {
        slides.slide(*items[first + j], duration,
                     screen.at({x, slots.at(static_cast<std::size_t>(j))}));
    }
}

void send_off(const Screen& screen, Slides& slides, const Thumbnails& items, int first, int last,
              ParkingRows rows, Departure how, float x) {
    for (int k = first; k <= last; ++k) {
        const engine::Vec2 parking = screen.at({x, rows.y(k)});
        if (how == Departure::at_once) {
            slides.place(*items[k], parking);
        } else {
            slides.slide(*items[k], kThumbnailSlide, parking);
        }
    }
}

void show_page(const Screen& screen, Slides& slides, const Thumbnails& items, int page,
               const SlotRows& slots, ParkingRows rows, float leaving_x) {
    slide_into_slots(screen, slides, items, page, slots);
    // 1 - page is the other page: showing page 0 gives 1 * 5 + 1 = 6, so items 6 to 10 leave.
    const int leaving_first = first_item_of_page(1 - page);
    send_off(screen, slides, items, leaving_first, leaving_first + kPageSize - 1, rows,
             Departure::slide, leaving_x);
}

void bounce(const Screen& screen, engine::Node& thumbnail, float down, float back) {
    const float m = screen.mean_factor();
    thumbnail.run_action(engine::sequence(engine::scale_to(kBounceStep, down * m),
                                          engine::scale_to(kBounceStep, back * m)));
}

void wear(engine::Sprite& layer, std::string_view pattern, int k) {
    layer.set_image(item_image(pattern, k));
}

void FullScreen_ad_rule() {
    // Tested before counting: the choice that shows the advert also counts, leaving 1, so the next
    // advert comes 15 choices later and not 16.
    if (globals::FullScreen_ad == globals::kFullScreenAdEvery) {
        globals::FullScreen_ad = 0;
        AdmobHelper::AppLovin_FullAd();
    }
    ++globals::FullScreen_ad;
}

bool turn_item_page(const Screen& screen, Slides& slides, PageArrow arrow, engine::Node& touched,
                    engine::Node& other, const ArrowTrip& trip, int& item_page) {
    slides.slide(touched, kArrowSlide, screen.at(trip.touched_to));
    slides.slide(other, kArrowSlide, screen.at(trip.other_to));
    // The page is set from the arrow, not added to, so a repeated tap on next finds 1 already
    // there and returns false, while the slides and the sound still run.
    const int turned = arrow == PageArrow::next ? kSecondItemPage : kFirstItemPage;
    const bool turns = item_page != turned;
    item_page = turned;
    engine::Engine::get().sound().play_effect(trip.sound);
    return turns;
}

}  // namespace framework

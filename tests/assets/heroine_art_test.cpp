// The heroine is one girl in every place: each figure of her is drawn from the shared parts
// under assets/art/heroine/. And drawings whose boxes reach past the screen's edge where the
// screens stand them are drawn inside the part that is on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "art_fixture.h"

namespace quillora_test {
namespace {

class HeroineArt : public CatalogueArtTest {
  protected:
    HeroineArt() { read_all_catalogues(catalogue_); }

    // The filled-in SVG text of the catalogue line `name`.
    std::string svg_of(const std::string& name) {
        const engine::CatalogueEntry* entry = catalogue_.find(name);
        EXPECT_TRUE(entry) << name;
        if (!entry) {
            return {};
        }
        std::string error;
        const auto picture = art_.picture(entry->look, static_cast<int>(entry->size.width),
                                          static_cast<int>(entry->size.height), error);
        EXPECT_TRUE(picture) << name << ": " << error;
        return picture ? picture->svg : std::string();
    }
};

TEST_F(HeroineArt, EveryFigureOfHerIsDrawnFromTheSharedParts) {
    const struct {
        const char* image;
        std::vector<const char*> parts;
    } figures[] = {
        {"Character-1.png", {"head", "eye", "hair", "neck", "arms"}},  // main menu
        {"spa_character.png", {"head", "eye", "neck"}},                // spa close-up
        {"Eye White part.png", {"hair"}},                              // the back of her head
        {"makeup_Character.png", {"head", "eye", "neck"}},             // makeup mirror
        {"dress_Character.png", {"head", "eye", "neck", "arms"}},      // dress-up room
        {"D-hand.png", {"arms"}},                                      // her forearms
        {"Gloves 1_use.png", {"arms"}},                                // gloves on them
    };
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure.image);
        const std::string svg = svg_of(figure.image);
        for (const char* part : figure.parts) {
            EXPECT_NE(svg.find(std::string("data-part=\"heroine-") + part + "\""),
                      std::string::npos)
                << "no " << part;
        }
        // Both eyes come from the one drawing of an eye.
        if (std::find(figure.parts.begin(), figure.parts.end(), std::string_view("eye")) !=
            figure.parts.end()) {
            const std::string mark = "data-part=\"heroine-eye\"";
            const std::size_t first = svg.find(mark);
            EXPECT_NE(svg.find(mark, first + 1), std::string::npos) << "one eye only";
        }
        // Drawn at full size, the figure is there.
        EXPECT_TRUE(draw(figure.image));
    }
}

TEST_F(HeroineArt, EveryScreenShowsHerEyesAndStartsHerInHerOwnHair) {
    // Her iris colour in every picture of her eyes each screen starts with: the main menu's
    // figure, the spa's eyeballs, the dress-up room's eyeballs and the makeup table's first lens.
    const std::string iris = "#6a5acd";
    for (const char* eyes : {"Character-1.png", "Left Eye Balla.png", "Right Eye Ball.png",
                             "Left-Eye-Ball.png", "Right-Eye-Ball.png", "Lence 5_Use.png"}) {
        SCOPED_TRACE(eyes);
        EXPECT_NE(svg_of(eyes).find(iris), std::string::npos) << "eyes of another colour";
    }
    // Her own hair, in her colour, wherever she is first seen: the main menu, the back of her
    // head in the spa, and the hair the makeup table (item 4) and the dress-up room (item 8)
    // start with, worn and on their thumbnails.
    const std::string hair = "fill=\"#f2c14e\"";
    for (const char* own : {"Character-1.png", "Eye White part.png", "makeupHair 4_Use.png",
                            "Hair-8_Use.png", "Hair 4_Penal.png", "Hair 8_Penal.png"}) {
        SCOPED_TRACE(own);
        const std::string svg = svg_of(own);
        EXPECT_NE(svg.find("data-part=\"heroine-hair\""), std::string::npos) << "another hair";
        EXPECT_NE(svg.find(hair), std::string::npos) << "hair of another colour";
    }
    // The other items keep the colours a child looks for: red, brown and black among them.
    std::string others;
    for (int k = 1; k <= 10; ++k) {
        if (k != 4 && k != 8) {
            others += svg_of("Hair-" + std::to_string(k) + "_Use.png");
        }
    }
    for (const char* colour : {"#d9542c", "#8d5a3b", "#2f2a33"}) {
        EXPECT_NE(others.find(colour), std::string::npos) << colour;
    }
}

// Whether the pixel is her bare skin (#fcd9c0), opaque.
bool skin_at(const SDL_Surface& s, int x, int y) {
    const engine::Color4B c = pixel(s, x, y);
    return c.a > 200 && std::abs(c.r - 0xfc) < 14 && std::abs(c.g - 0xd9) < 14 &&
           std::abs(c.b - 0xc0) < 14;
}

// The width of her eye on the row through its centre (what is not skin round that point,
// a see-through hole or a drawn eye) over the width of her face there (the skin either side
// out to the face's outline), at the best of a few rows round the centre.
double eye_to_face(const SDL_Surface& s, int eye_x, int eye_y, int other_eye_x) {
    double best = 0;
    for (int y = eye_y - 2; y <= eye_y + 2; ++y) {
        int left = eye_x;
        while (left > 0 && !skin_at(s, left - 1, y)) {
            --left;
        }
        int right = eye_x;
        while (right + 1 < s.w && !skin_at(s, right + 1, y)) {
            ++right;
        }
        // Out over the skin to the outline, beyond the eye nearer each side.
        int edge_l = std::min(left, other_eye_x);
        while (edge_l > 0 && !skin_at(s, edge_l, y)) {
            --edge_l;
        }
        while (edge_l > 0 && skin_at(s, edge_l - 1, y)) {
            --edge_l;
        }
        int edge_r = std::max(right, other_eye_x);
        while (edge_r + 1 < s.w && !skin_at(s, edge_r, y)) {
            ++edge_r;
        }
        while (edge_r + 1 < s.w && skin_at(s, edge_r + 1, y)) {
            ++edge_r;
        }
        best = std::max(best, static_cast<double>(right - left + 1) / (edge_r - edge_l + 1));
    }
    return best;
}

TEST_F(HeroineArt, HerEyesAreOneSizeForHerFaceOnEveryScreen) {
    // Each figure with the centres of her two eyes in its pixels.
    const struct {
        const char* image;
        int eye_x, other_eye_x, eye_y;
    } figures[] = {
        {"Character-1.png", 140, 200, 128},       // main menu
        {"spa_character.png", 101, 294, 148},     // spa close-up
        {"makeup_Character.png", 255, 379, 357},  // makeup mirror
        {"dress_Character.png", 62, 107, 78},     // dress-up room
    };
    std::vector<double> ratios;
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure.image);
        const engine::sdl::SurfacePtr art = draw(figure.image);
        ASSERT_TRUE(art);
        ratios.push_back(eye_to_face(*art, figure.eye_x, figure.eye_y, figure.other_eye_x));
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    EXPECT_GT(*low, 0.12) << "an eye not found";
    EXPECT_LT(*high / *low, 1.3) << "eye over face: menu " << ratios[0] << ", spa " << ratios[1]
                                 << ", makeup " << ratios[2] << ", dress-up " << ratios[3];
}

TEST_F(HeroineArt, NothingOfHerInTheSpaIsCutByAPictureBox) {
    // Where the spa lays them (design points, origin bottom-left): the back of her head, her
    // face, and what reaches past both, laid over the back of her head 30 wider each side, 10
    // higher and 50 lower.
    const PlacedArt back = place("Eye White part.png", 368.03f, 708.68f);
    const PlacedArt face = place("spa_character.png", 373.02f, 552.93f);
    const PlacedArt reach = place("spa_head_reach.png", 368.03f, 688.68f);
    ASSERT_TRUE(back.art && face.art && reach.art);
    // The reach itself is whole: no ink on its edges.
    const InkBox ink = ink_box(*reach.art, 0);
    EXPECT_GT(ink.left, 0);
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.right, reach.art->w - 1);
    EXPECT_LT(ink.bottom, reach.art->h - 1);
    // Her ears and her hair ends are drawn beyond the boxes that would cut them: the ears
    // left and right of her face's box, the hair below the back of her head's.
    int ear_left = 0, ear_right = 0, hair_below = 0;
    const float face_left = face.left, face_right = face.left + face.art->w * face.scale;
    const float back_bottom = back.top + back.art->h * back.scale;
    reach.each_inked([&](float x, float y) {
        ear_left += x < face_left ? 1 : 0;
        ear_right += x > face_right ? 1 : 0;
        hair_below += y > back_bottom ? 1 : 0;
    });
    EXPECT_GT(ear_left, 20);
    EXPECT_GT(ear_right, 20);
    EXPECT_GT(hair_below, 200);
}

TEST_F(HeroineArt, DrawingsAtTheScreensEdgeStayOnScreen) {
    const struct {
        const char* image;
        float x, y, scale;  // where the screen stands it, origin bottom-left
    } placed[] = {
        // The main menu's Play button pulses between 0.9 and 1 at the right edge.
        {"Play-Button.png", 680, 380, 1.0f},
        {"Play-Button.png", 680, 380, 0.9f},
        // The makeup item panel's back arrow at the top edge, its next arrow at the right.
        {"dress_up_back_button.png", 716, 1000, 1.0f},
        {"dress_up_next_button.png", 725.437134f, 375, 1.0f},
        {"dress_up_back_button.png", 726.437134f, 370, 1.0f},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(std::string(p.image) + " at scale " + std::to_string(p.scale));
        const PlacedArt art = place(p.image, p.x, p.y, p.scale);
        ASSERT_TRUE(art.art);
        int inked = 0;
        int off = 0;
        art.each_inked([&](float x, float y) {
            ++inked;
            off += (x < 0 || y < 0 || x > kDesignWidth || y > kDesignHeight) ? 1 : 0;
        });
        EXPECT_GT(inked, 0);
        EXPECT_EQ(off, 0) << "of " << inked << " inked points";
    }
}

}  // namespace
}  // namespace quillora_test

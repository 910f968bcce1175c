// The dress-up room's drawings, rasterised at their catalogue sizes: every image is drawn in its
// box, the panel's thumbnails and buttons are solid where they are tapped, the ten items of a
// category differ, and the princess's layers, laid where the screen puts them, make one figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "art_fixture.h"

namespace quillora_test {
namespace {

class DressupArt : public CatalogueArtTest {
  protected:
    DressupArt() { read_catalogue("dressup.txt", catalogue_); }

    // The layers of the princess where the dress-up screen builds them.
    PlacedArt body() { return place("dress_Character.png", 384, 520); }
    PlacedArt eye_whites() { return place("dress_Eye-White-Part.png", 359.04f, 873.41f); }
    PlacedArt left_eyeball() { return place("Left-Eye-Ball.png", 336.08f, 872.41f); }
    PlacedArt right_eyeball() { return place("Right-Eye-Ball.png", 381.00f, 871.41f, 0.95f); }
    PlacedArt lips() { return place("Lips-1_Use.png", 359.04f, 835.47f); }
    PlacedArt hand() { return place("D-hand.png", 363.03f, 612.83f); }
    PlacedArt hair(int k) {
        return place("Hair-" + std::to_string(k) + "_Use.png", 359.04f, 859.42f);
    }
    PlacedArt earrings(int k) {
        return place("Earing-" + std::to_string(k) + "_Use.png", 360.04f, 838.46f);
    }
    PlacedArt top(int k) {
        return place("Dress-up " + std::to_string(k) + "_Use.png", 359.04f, 703.69f);
    }
    PlacedArt skirt(int k) {
        return place("Dress-Down " + std::to_string(k) + "_Use.png", 355.05f, 358.25f);
    }
    PlacedArt gloves(int k) {
        return place("Gloves " + std::to_string(k) + "_use.png", 365.03f, 614.83f);
    }
    PlacedArt bracelet(int k) {
        return place("Braclate " + std::to_string(k) + "_Use.png", 259.20f, 636.80f);
    }
    PlacedArt purse(int k) {
        return place("Purse-" + std::to_string(k) + "_Use.png", 464.87f, 504.01f);
    }
    PlacedArt shoes(int k) {
        return place("Shoe " + std::to_string(k) + "_use.png", 427.93f, 165.57f);
    }
};

// The thumbnails of the panel and the images of the category column and the arrows: a tap
// anywhere in their box chooses them, so they are solid across it.
bool is_tapped(const std::string& name) {
    static const std::regex tapped(
        "(Hair [0-9]+_Penal|Dress-Up [0-9]+_Penel|Dress-Down [0-9]+_Penel|Earing [0-9]+_Penal|"
        "neckless_panel_[0-9]+|Gloves [0-9]+_Penel|Purse-[0-9]+_Penel|Braclate [0-9]+_Penal|"
        "Shoe_panel_[0-9]+|.*[Bb]utton|.*_btn|Shoe_Buttoon|dress_up_(next|back)_button)\\.png");
    return std::regex_match(name, tapped);
}

TEST_F(DressupArt, EveryImageIsDrawnInItsBoxAndSolidWhereItIsTapped) {
    ASSERT_GT(catalogue_.size(), 200u);
    int tapped = 0;
    for (const auto& [name, entry] : catalogue_.entries()) {
        SCOPED_TRACE(name);
        const auto art = draw(name);
        ASSERT_TRUE(art);
        EXPECT_EQ(art->w, static_cast<int>(entry.size.width));
        EXPECT_EQ(art->h, static_cast<int>(entry.size.height));
        if (!is_tapped(name)) {
            continue;
        }
        ++tapped;
        for (int i = 1; i < 10; ++i) {
            for (int j = 1; j < 10; ++j) {
                const int x = art->w * (10 + 8 * i) / 100;
                const int y = art->h * (10 + 8 * j) / 100;
                EXPECT_GE(alpha_of(*art, x, y), 150) << "see-through at " << x << "," << y;
            }
        }
    }
    // Nine buttons, two arrows and ninety thumbnails.
    EXPECT_EQ(tapped, 101);
}

TEST_F(DressupArt, TheTenItemsOfEachCategoryDifferPairwise) {
    for (const char* pattern :
         {"Hair %d_Penal.png", "Hair-%d_Use.png", "Dress-Up %d_Penel.png", "Dress-up %d_Use.png",
          "Dress-Down %d_Penel.png", "Dress-Down %d_Use.png", "Earing %d_Penal.png",
          "Earing-%d_Use.png", "neckless_panel_%d.png", "Neckless-%d_Use.png",
          "Gloves %d_Penel.png", "Gloves %d_use.png", "Purse-%d_Penel.png", "Purse-%d_Use.png",
          "Braclate %d_Penal.png", "Braclate %d_Use.png", "Shoe_panel_%d.png", "Shoe %d_use.png"}) {
        SCOPED_TRACE(pattern);
        std::vector<engine::sdl::SurfacePtr> items;
        const std::string p = pattern;
        for (int k = 1; k <= 10; ++k) {
            items.push_back(
                draw(p.substr(0, p.find("%d")) + std::to_string(k) + p.substr(p.find("%d") + 2)));
            ASSERT_TRUE(items.back());
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                EXPECT_GT(inked_difference(*items[i], *items[j]), 0.08)
                    << "items " << i + 1 << " and " << j + 1;
            }
        }
    }
}

TEST_F(DressupArt, EyeWhitesShowThroughTheFaceAndHoldTheEyeballs) {
    const PlacedArt face = body();
    const PlacedArt whites = eye_whites();
    const PlacedArt eyeballs[] = {left_eyeball(), right_eyeball()};
    for (const PlacedArt& eyeball : eyeballs) {
        const float cx = eyeball.left + eyeball.art->w * eyeball.scale / 2;
        const float cy = eyeball.top + eyeball.art->h * eyeball.scale / 2;
        EXPECT_LE(face.alpha(cx, cy), 10) << "the face covers the eye at " << cx;
        EXPECT_GE(whites.alpha(cx, cy), 250);
        EXPECT_GE(covered(eyeball, whites), 0.97) << "eyeball outside its eye white at " << cx;
    }
    // Where the face is open between its brows and its cheeks, an eye white fills the hole.
    int open = 0;
    int unfilled = 0;
    const float above = whites.top - 3;
    const float below = whites.top + static_cast<float>(whites.art->h) + 3;
    for (int y = 0; y < whites.art->h; ++y) {
        for (int x = 0; x < whites.art->w; ++x) {
            const float px = whites.left + x + 0.5f;
            const float py = whites.top + y + 0.5f;
            if (face.alpha(px, py) < 128 && face.inked(px, above) && face.inked(px, below)) {
                ++open;
                unfilled += whites.alpha(px, py) < 128 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(open, 400);
    EXPECT_LE(unfilled, open / 50);
}

TEST_F(DressupArt, EveryHairstyleFramesTheFaceWithoutHidingIt) {
    const PlacedArt face = body();
    const PlacedArt whites = eye_whites();
    const PlacedArt mouth = lips();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("hair " + std::to_string(k));
        const PlacedArt h = hair(k);
        int over_features = 0;
        const auto check = [&](float x, float y) { over_features += h.alpha(x, y) > 30 ? 1 : 0; };
        whites.each_inked(check);
        mouth.each_inked(check);
        left_eyeball().each_inked(check);
        EXPECT_EQ(over_features, 0) << "hair over the eyes or the mouth";
        // The crown of the head is under the hair.
        float head_top = 1e9f;
        face.each_inked([&](float, float y) { head_top = std::min(head_top, y); });
        int crown = 0;
        int crown_covered = 0;
        face.each_inked([&](float x, float y) {
            if (y < head_top + 12) {
                ++crown;
                crown_covered += h.inked(x, y) ? 1 : 0;
            }
        });
        ASSERT_GT(crown, 0);
        EXPECT_GE(static_cast<double>(crown_covered) / crown, 0.9);
    }
}

TEST_F(DressupArt, WornItemsSitOnTheirPartOfTheFigure) {
    const PlacedArt figure = body();
    const PlacedArt arms = hand();
    const float middle = 359.04f;
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        // Gloves cover both forearms and hands.
        EXPECT_GE(covered(arms, gloves(k)), 0.998);

        // The bracelet rings the left forearm.
        const PlacedArt ring = bracelet(k);
        float sx = 0, sy = 0;
        int n = 0;
        ring.each_inked([&](float x, float y) { sx += x, sy += y, ++n; });
        ASSERT_GT(n, 0);
        EXPECT_TRUE(arms.inked(sx / n, sy / n)) << "ring centre " << sx / n << "," << sy / n;
        EXPECT_LT(sx / n, middle);

        // The purse's strap reaches up to the right hand.
        const PlacedArt bag = purse(k);
        float strap_x = 0, strap_y = 1e9f;
        bag.each_inked([&](float x, float y) {
            if (y < strap_y) {
                strap_x = x, strap_y = y;
            }
        });
        bool held = false;
        for (float dy = -6; dy <= 2 && !held; dy += 1) {
            for (float dx = -4; dx <= 4 && !held; dx += 1) {
                held = arms.inked(strap_x + dx, strap_y + dy);
            }
        }
        EXPECT_TRUE(held) << "strap top " << strap_x << "," << strap_y;
        EXPECT_GT(strap_x, middle);

        // The shoes are on her feet: what shows of her below the ankles is under them.
        const PlacedArt pair = shoes(k);
        int feet = 0;
        int shod = 0;
        figure.each_inked([&](float x, float y) {
            if (y > 878) {
                ++feet;
                shod += pair.inked(x, y) ? 1 : 0;
            }
        });
        ASSERT_GT(feet, 0);
        EXPECT_GE(static_cast<double>(shod) / feet, 0.998);

        // Each earring hangs just under an ear lobe, one on each side of her face.
        const PlacedArt pair_of_earrings = earrings(k);
        for (const bool left : {true, false}) {
            const engine::Vec2 hook = top_inked(pair_of_earrings, middle, left);
            EXPECT_TRUE(hangs_from(figure, hook))
                << (left ? "left" : "right") << " earring at " << hook.x << "," << hook.y;
        }

        // The top and the skirt meet at the waist, whichever of each she wears.
        const auto meet = [middle](const PlacedArt& upper, const PlacedArt& lower) {
            float upper_bottom = 0;
            float lower_top = 1e9f;
            upper.each_inked([&](float x, float y) {
                if (std::abs(x - middle) < 1) {
                    upper_bottom = std::max(upper_bottom, y);
                }
            });
            lower.each_inked([&](float x, float y) {
                if (std::abs(x - middle) < 1) {
                    lower_top = std::min(lower_top, y);
                }
            });
            return upper_bottom >= lower_top;
        };
        EXPECT_TRUE(meet(top(k), skirt(1))) << "a gap at the waist under top " << k;
        EXPECT_TRUE(meet(top(1), skirt(k))) << "a gap at the waist over skirt " << k;
    }
}

}  // namespace
}  // namespace quillora_test

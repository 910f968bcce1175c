// The makeup table's drawings, rasterised at their catalogue sizes: every image is drawn in its
// box, the tools and thumbnails are solid where they are tapped, the ten items of a category
// differ, and the princess's layers, laid where the screen puts them, make one face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "art_fixture.h"

namespace quillora_test {
namespace {

class MakeupArt : public CatalogueArtTest {
  protected:
    MakeupArt() {
        // The makeup table names dress-up images too; both files make one catalogue.
        for (const char* file : {"dressup.txt", "makeup.txt"}) {
            read_catalogue(file, catalogue_);
        }
        engine::AssetCatalogue own;
        read_catalogue("makeup.txt", own);
        for (const auto& [name, entry] : own.entries()) {
            own_.push_back(name);
        }
    }

    static std::string item(const char* pattern, int k) {
        const std::string p = pattern;
        return p.substr(0, p.find("%d")) + std::to_string(k) + p.substr(p.find("%d") + 2);
    }

    // The layers of the princess where the makeup screen builds them.
    PlacedArt eye_whites() { return place("Eye-White-Part.png", 362.035675f, 669.739319f); }
    PlacedArt lenses(int k) { return place(item("Lence %d_Use.png", k), 361.035675f, 663.750732f); }
    PlacedArt body() { return place("makeup_Character.png", 365, 523); }
    PlacedArt shadow(int k) {
        return place(item("Eye Shadow %d_Use.png", k), 366.029114f, 670.739319f);
    }
    PlacedArt lashes(int k) {
        return place(item("Eye Lash %d_Use.png", k), 362.035675f, 670.739319f);
    }
    PlacedArt necklace(int k) {
        return place(item("Neckless %d_Use.png", k), 369.0242f, 234.45752f);
    }
    PlacedArt earrings(int k) {
        return place(item("Earing %d_Use.png", k), 370.020905f, 516.991821f);
    }
    PlacedArt hair(int k) {
        return place(item("makeupHair %d_Use.png", k), 360.03894f, 667.742554f);
    }
    PlacedArt lips(int k) { return place(item("Lips %d_Use.png", k), 365.027466f, 524.978699f); }
    PlacedArt blusher(int k) {
        return place(k == 1 ? "Blusher-1_Use.png" : item("Blusher-%d_Use.png", k), 371.020905f,
                     593.86554f);
    }

    std::vector<std::string> own_;  // the images the makeup table names
};

// Centre of the inked pixels of `p` left (or right) of the face's middle.
bool centre_of(const PlacedArt& p, bool left, float& cx, float& cy) {
    constexpr float kMiddle = 362;
    float sx = 0, sy = 0;
    int n = 0;
    p.each_inked([&](float x, float y) {
        if ((x < kMiddle) == left) {
            sx += x, sy += y, ++n;
        }
    });
    if (n == 0) {
        return false;
    }
    cx = sx / n, cy = sy / n;
    return true;
}

// Tools, thumbnails and the arrows are tapped anywhere in their box.
bool is_tapped(const std::string& name) {
    static const std::regex tapped(
        "(.*Tool.*|Lipstick-Penal|Lence [0-9]+_Penal|Hair [0-9]+_Penal|Eye Lash [0-9]+_Penal|"
        "Eye Shadow [0-9]+_Penal|Lip [0-9]+_Penal|Blusher [0-9]+_Penal|Earing [0-9]+_Penal|"
        "neckless_panel_[0-9]+|dress_up_(next|back)_button)\\.png");
    return std::regex_match(name, tapped);
}

TEST_F(MakeupArt, EveryImageIsDrawnInItsBoxAndSolidWhereItIsTapped) {
    ASSERT_GT(own_.size(), 130u);
    std::vector<std::string> names = own_;
    for (const char* shared : {"Side-Penal.png", "dress_up_next_button.png",
                               "dress_up_back_button.png", "Blusher-1_Use.png"}) {
        names.emplace_back(shared);
    }
    for (int k = 1; k <= 10; ++k) {
        names.push_back(item("Hair %d_Penal.png", k));
        names.push_back(item("Earing %d_Penal.png", k));
        names.push_back(item("neckless_panel_%d.png", k));
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto art = draw(name);
        ASSERT_TRUE(art);
        const engine::CatalogueEntry* entry = catalogue_.find(name);
        EXPECT_EQ(art->w, static_cast<int>(entry->size.width));
        EXPECT_EQ(art->h, static_cast<int>(entry->size.height));
        int inked = 0;
        for (int y = 0; y < art->h; ++y) {
            for (int x = 0; x < art->w; ++x) {
                inked += alpha_of(*art, x, y) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 40) << "nothing drawn";
        if (!is_tapped(name)) {
            continue;
        }
        for (int i = 1; i < 10; ++i) {
            for (int j = 1; j < 10; ++j) {
                const int x = art->w * (10 + 8 * i) / 100;
                const int y = art->h * (10 + 8 * j) / 100;
                EXPECT_GE(alpha_of(*art, x, y), 150) << "see-through at " << x << "," << y;
            }
        }
    }
}

TEST_F(MakeupArt, TheTenItemsOfEachCategoryDifferPairwise) {
    for (const char* pattern :
         {"Lence %d_Penal.png", "Lence %d_Use.png", "makeupHair %d_Use.png",
          "Eye Lash %d_Penal.png", "Eye Lash %d_Use.png", "Eye Shadow %d_Penal.png",
          "Eye Shadow %d_Use.png", "Lip %d_Penal.png", "Lips %d_Use.png", "Blusher %d_Penal.png",
          "Blusher-%d_Use.png", "Earing %d_Use.png", "Neckless %d_Use.png"}) {
        SCOPED_TRACE(pattern);
        std::vector<engine::sdl::SurfacePtr> items;
        // Blusher 1 worn is the dress-up room's smaller drawing; its neighbours are compared.
        const int first = std::string(pattern) == "Blusher-%d_Use.png" ? 2 : 1;
        for (int k = first; k <= 10; ++k) {
            items.push_back(draw(item(pattern, k)));
            ASSERT_TRUE(items.back());
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                EXPECT_GT(inked_difference(*items[i], *items[j]), 0.08)
                    << "items " << i + first << " and " << j + first;
            }
        }
    }
}

TEST_F(MakeupArt, LensesShowThroughTheEyeHolesOverTheWhites) {
    const PlacedArt face = body();
    const PlacedArt whites = eye_whites();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("lens " + std::to_string(k));
        const PlacedArt lens = lenses(k);
        for (const bool left : {true, false}) {
            float cx = 0, cy = 0;
            ASSERT_TRUE(centre_of(lens, left, cx, cy));
            EXPECT_LE(face.alpha(cx, cy), 10) << "the face covers the lens at " << cx;
            EXPECT_GE(whites.alpha(cx, cy), 250);
        }
        // Most of the lens shows through, and what the face leaves open of it lies on an eye
        // white.
        int inked = 0;
        int open = 0;
        int bare = 0;
        lens.each_inked([&](float x, float y) {
            ++inked;
            if (face.alpha(x, y) < 128) {
                ++open;
                bare += whites.inked(x, y) ? 0 : 1;
            }
        });
        EXPECT_GT(inked, 1000);
        EXPECT_GT(open, inked * 4 / 5);
        EXPECT_EQ(bare, 0);
    }
    // Every open pixel of the face's eye holes is filled by an eye white.
    int hole = 0;
    int unfilled = 0;
    for (float y = 320; y < 400; y += 1) {
        for (float x = 240; x < 484; x += 1) {
            if (face.alpha(x, y) < 128 && face.inked(x, y - 40) && face.inked(x, y + 40)) {
                ++hole;
                unfilled += whites.alpha(x, y) < 128 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(hole, 2000);  // both holes, each some 58 by 33 points
    EXPECT_EQ(unfilled, 0);
}

TEST_F(MakeupArt, EachItemSitsOnItsPartOfTheFace) {
    const PlacedArt face = body();
    const PlacedArt whites = eye_whites();
    // The eyes, the nose tip and the lips of the face drawing, in design points from the top.
    const float eye_y = 358;
    const float eye_x[] = {300, 424};
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        for (const bool left : {true, false}) {
            const float ex = eye_x[left ? 0 : 1];
            float cx = 0, cy = 0;
            // Lashes fringe the top of the eye: centred over it, above its middle.
            ASSERT_TRUE(centre_of(lashes(k), left, cx, cy));
            EXPECT_NEAR(cx, ex, 24);
            EXPECT_LT(cy, eye_y);
            EXPECT_GT(cy, eye_y - 40);
            // Eye shadow is on the lid: over the eye, above it, and never on the eye white's
            // lower half.
            const PlacedArt lid = shadow(k);
            ASSERT_TRUE(centre_of(lid, left, cx, cy));
            EXPECT_NEAR(cx, ex, 24);
            EXPECT_LT(cy, eye_y - 8);
            EXPECT_EQ(lid.alpha(ex, eye_y + 10), 0);
            // Blusher colours the cheek under the eye, on the face (item 1: the nose tip).
            if (k > 1) {
                ASSERT_TRUE(centre_of(blusher(k), left, cx, cy));
                EXPECT_NEAR(cx, ex, 45);
                EXPECT_GT(cy, eye_y + 40);
                EXPECT_TRUE(face.inked(cx, cy));
            }
            // An earring hangs just under the ear lobe on its side.
            const engine::Vec2 hook = top_inked(earrings(k), 362, left);
            EXPECT_TRUE(hangs_from(face, hook))
                << (left ? "left" : "right") << " earring at " << hook.x << "," << hook.y;
            EXPECT_GT(std::abs(hook.x - 362), 140) << "earring on the cheek";
        }
        // The lips cover the mouth of the face; the nose tip carries blusher 1.
        EXPECT_GE(lips(k).alpha(365, 500), 250);
        EXPECT_TRUE(face.inked(365, 500));
        EXPECT_GT(blusher(1).alpha(362, 432), 20);

        // The necklace lies round the neck: its chain meets the skin on both sides of the neck
        // and its pendant hangs below the chin, clear of the tool bar.
        const PlacedArt chain = necklace(k);
        float top = 1e9f, bottom = 0;
        chain.each_inked([&](float, float y) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        });
        EXPECT_GT(top, 600) << "necklace over the chin";
        EXPECT_LT(bottom, 760) << "pendant under the tool bar";
        EXPECT_GE(covered(chain, face), 0.99);

        // The hair frames the face: nothing over the eyes, lashes or mouth, and the crown of
        // the head under it.
        const PlacedArt h = hair(k);
        int over = 0;
        float over_x = 0, over_y = 0;
        const auto check = [&](float x, float y) {
            if (h.alpha(x, y) > 30) {
                ++over, over_x = x, over_y = y;
            }
        };
        whites.each_inked(check);
        lashes(k).each_inked(check);
        lips(k).each_inked(check);
        EXPECT_EQ(over, 0) << "hair over the eyes or the mouth at " << over_x << "," << over_y;
        int crown = 0;
        int crown_covered = 0;
        for (float x = 300; x <= 424; x += 2) {
            ++crown;
            crown_covered += h.inked(x, 200) ? 1 : 0;
        }
        EXPECT_EQ(crown_covered, crown) << "bare crown";
    }
}

}  // namespace
}  // namespace quillora_test

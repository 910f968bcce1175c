// The spa's drawings, rasterised at their catalogue sizes: every one is drawn, the tools are
// solid where they are picked up and where they work, and the close-up face's layers line up
// when placed where the spa puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "art_fixture.h"
#include "engine/formats/catalogue.h"

namespace quillora_test {
namespace {

// A drawing placed on the design (origin bottom-left) with its centre at `centre`, unscaled as
// on the 768 by 1024 design.
struct Placed {
    engine::sdl::SurfacePtr art;
    engine::Vec2 centre;

    [[nodiscard]] float left() const { return centre.x - art->w / 2.0f; }
    [[nodiscard]] float top() const { return centre.y + art->h / 2.0f; }
    // The pixel under a design point; transparent outside the drawing.
    [[nodiscard]] engine::Color4B at(float x, float y) const {
        const int px = static_cast<int>(std::floor(x - left()));
        const int py = static_cast<int>(std::floor(top() - y));
        if (px < 0 || py < 0 || px >= art->w || py >= art->h) {
            return {0, 0, 0, 0};
        }
        return pixel(*art, px, py);
    }
    // Calls `f` with the design point of every pixel's centre whose alpha is above `alpha`.
    void each_inked(int alpha, const std::function<void(float, float)>& f) const {
        for (int py = 0; py < art->h; ++py) {
            for (int px = 0; px < art->w; ++px) {
                if (pixel(*art, px, py).a > alpha) {
                    f(left() + px + 0.5f, top() - py - 0.5f);
                }
            }
        }
    }
    // The mean design point of the inked pixels.
    [[nodiscard]] engine::Vec2 ink_centre() const {
        double sx = 0, sy = 0;
        int n = 0;
        each_inked(128, [&](float x, float y) {
            sx += x;
            sy += y;
            ++n;
        });
        return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
    }
};

bool white(engine::Color4B c) {
    return c.a == 255 && c.r > 235 && c.g > 235 && c.b > 235;
}

class SpaArt : public SdlEngineTest {
  protected:
    SpaArt() { read_all_catalogues(catalogue_); }

    // The spa's own catalogue lines.
    std::map<std::string, engine::CatalogueEntry> spa_entries() const {
        engine::AssetCatalogue one;
        read_catalogue("spa.txt", one);
        return {one.entries().begin(), one.entries().end()};
    }

    engine::sdl::SurfacePtr draw(const std::string& name) {
        return draw_line(cache_.art(), catalogue_, name);
    }

    Placed place(const std::string& name, engine::Vec2 centre) {
        Placed placed{draw(name), centre};
        EXPECT_TRUE(placed.art) << name;
        return placed;
    }

    engine::AssetRoots roots_{{QUILLORA_ASSETS_DIR}};
    engine::AssetCatalogue catalogue_;
    engine::TextureCache cache_{roots_, catalogue_};
};

// Where the spa's build puts the face's layers (design units).
constexpr engine::Vec2 kEyeWhites{368.03f, 708.68f};
constexpr engine::Vec2 kPrincess{373.02f, 552.93f};
constexpr engine::Vec2 kLeftEye{274.18f, 704.68f};
constexpr engine::Vec2 kRightEye{466.86f, 705.68f};

TEST_F(SpaArt, EveryImageIsDrawnAtItsSizeAndUsesItsBox) {
    const auto entries = spa_entries();
    ASSERT_GT(entries.size(), 40u);
    for (const auto& [name, entry] : entries) {
        SCOPED_TRACE(name);
        const auto art = draw(name);
        ASSERT_TRUE(art);
        const int w = static_cast<int>(entry.size.width);
        const int h = static_cast<int>(entry.size.height);
        EXPECT_EQ(art->w, w);
        EXPECT_EQ(art->h, h);
        const InkBox ink = ink_box(*art, 64);
        EXPECT_GE(ink.width(), w * 6 / 10);
        EXPECT_GE(ink.height(), h * 6 / 10);
    }
}

TEST_F(SpaArt, WhatTheFingerPicksUpIsSolidAtItsMiddle) {
    // The slots on the shelf, the arrows, and what lies on the face to be touched.
    for (const char* name : {"Face Mask Cream .png",
                             "Shower.png",
                             "Towle penal.png",
                             "Cream 2.png",
                             "Plate.png",
                             "Cuce 1 Plate.png",
                             "Cuce 2 Plate.png",
                             "Pimple Remover Penal.png",
                             "Pimple Dot remover.png",
                             "Twizzer.png",
                             "Eye Dark Part Remover.png",
                             "Face Lotion Penal.png",
                             "Stemer.png",
                             "down_panal_next_button.png",
                             "down_panal_back_button.png",
                             "Pimple.png",
                             "Pimple-Dots'.png",
                             "Water_Drop.png",
                             "LEft Cuce Use.png",
                             "Right Cuce Use.png",
                             "Towel Use.png",
                             "Cream Applier.png",
                             "Cream 2 Applier.png",
                             "Applier.png"}) {
        SCOPED_TRACE(name);
        const auto art = draw(name);
        ASSERT_TRUE(art);
        EXPECT_GE(pixel(*art, art->w / 2, art->h / 2).a, 200);
    }
}

struct ToolTip {
    const char* tool;
    engine::Vec2 marker_offset;  // from the tool's centre, design units (y up)
    float marker_scale;          // of the 60 by 60 marker
};

TEST_F(SpaArt, EachHeldToolIsDrawnWhereItsMarkerWorks) {
    // The spa tests the hidden marker's box against the face, so the drawn working end must lie
    // inside it: a tool drawn the wrong way round would work from an empty corner.
    const ToolTip tips[] = {
        {"Cream Applier.png", {0, 0}, 0.7f},
        {"Cream 2 Applier.png", {0, 0}, 0.8f},
        {"Shower.png", {-65, 15}, 0.6f},
        {"Pimple Remover_Use.png", {-110, 15}, 0.8f},
        {"Pimple Dot remover.png", {-70, 5}, 0.9f},
        {"Twizzer_use.png", {-80, 10}, 0.8f},
        {"Eye Dark Part Remover.png", {-45, 80}, 0.8f},
    };
    for (const ToolTip& tip : tips) {
        SCOPED_TRACE(tip.tool);
        const Placed tool = place(tip.tool, {0, 0});
        ASSERT_TRUE(tool.art);
        const float half = 30 * tip.marker_scale;
        int inside = 0, area = 0;
        for (float y = tip.marker_offset.y - half + 0.5f; y < tip.marker_offset.y + half; ++y) {
            for (float x = tip.marker_offset.x - half + 0.5f; x < tip.marker_offset.x + half; ++x) {
                if (std::abs(x) < tool.art->w / 2.0f && std::abs(y) < tool.art->h / 2.0f) {
                    ++area;
                    inside += tool.at(x, y).a > 128 ? 1 : 0;
                }
            }
        }
        ASSERT_GT(area, 0);
        EXPECT_GT(static_cast<double>(inside) / area, 0.2) << inside << " of " << area;
    }
}

TEST_F(SpaArt, TheEyesShowThroughThePrincessWithEyeballsOnTheirWhites) {
    const Placed whites = place("Eye White part.png", kEyeWhites);
    const Placed princess = place("spa_character.png", kPrincess);
    ASSERT_TRUE(whites.art && princess.art);
    for (const auto& [name, centre] :
         {std::pair{"Left Eye Balla.png", kLeftEye}, std::pair{"Right Eye Ball.png", kRightEye}}) {
        SCOPED_TRACE(name);
        const Placed eyeball = place(name, centre);
        ASSERT_TRUE(eyeball.art);
        int inked = 0, off_white = 0;
        eyeball.each_inked(128, [&](float x, float y) {
            ++inked;
            // Under the iris the eye is white, with the edge of the eye white's outline.
            const engine::Color4B under = whites.at(x, y);
            off_white += (under.a == 255 && under.r > 200 && under.g > 180) ? 0 : 1;
        });
        EXPECT_GT(inked, 400);
        EXPECT_EQ(off_white, 0);
        EXPECT_NEAR(eyeball.ink_centre().x, centre.x, 0.5f);
        EXPECT_NEAR(eyeball.ink_centre().y, centre.y, 0.5f);
        // The princess is open there: the eye white beside the iris and the iris show.
        EXPECT_LT(princess.at(centre.x, centre.y).a, 10);
        EXPECT_LT(princess.at(centre.x + 22, centre.y).a, 10);
        EXPECT_TRUE(white(whites.at(centre.x + 22, centre.y)));
        // Around the eye she is solid skin.
        EXPECT_EQ(princess.at(centre.x, centre.y - 40).a, 255);
        EXPECT_EQ(princess.at(centre.x, centre.y + 40).a, 255);
    }
    // Between the eyes and on the cheeks she is solid too.
    EXPECT_EQ(princess.at(370, 705).a, 255);
    EXPECT_EQ(princess.at(260, 600).a, 255);
}

TEST_F(SpaArt, EachPimpleIsCentredOnItsDotAndCoversIt) {
    // All six of each share one drawing; the spa puts both on the same point.
    const engine::Vec2 point{253.21f, 650.71f};
    const Placed dot = place("Pimple-Dots'.png", point);
    const Placed pimple = place("Pimple.png", point);
    ASSERT_TRUE(dot.art && pimple.art);
    EXPECT_NEAR(dot.ink_centre().x, point.x, 0.5f);
    EXPECT_NEAR(dot.ink_centre().y, point.y, 0.5f);
    EXPECT_NEAR(pimple.ink_centre().x, point.x, 0.5f);
    EXPECT_NEAR(pimple.ink_centre().y, point.y, 0.5f);
    int uncovered = 0;
    dot.each_inked(16, [&](float x, float y) { uncovered += pimple.at(x, y).a == 255 ? 0 : 1; });
    EXPECT_EQ(uncovered, 0);
}

TEST_F(SpaArt, CucumberSlicesCoverTheEyesTheyAreDroppedOn) {
    const struct {
        const char* slice;
        engine::Vec2 at;
        const char* eyeball;
        engine::Vec2 eye;
    } eyes[] = {{"LEft Cuce Use.png", {276.18f, 705.68f}, "Left Eye Balla.png", kLeftEye},
                {"Right Cuce Use.png", {471.86f, 697.70f}, "Right Eye Ball.png", kRightEye}};
    const Placed princess = place("spa_character.png", kPrincess);
    ASSERT_TRUE(princess.art);
    for (const auto& e : eyes) {
        SCOPED_TRACE(e.slice);
        const Placed slice = place(e.slice, e.at);
        const Placed eyeball = place(e.eyeball, e.eye);
        ASSERT_TRUE(slice.art && eyeball.art);
        int seen = 0;
        // The iris shows where the princess is open; the lids hide the rest.
        eyeball.each_inked(16, [&](float x, float y) {
            seen += princess.at(x, y).a < 128 && slice.at(x, y).a < 255 ? 1 : 0;
        });
        EXPECT_EQ(seen, 0) << "iris pixels beside the slice";
        // The whole eye opening, where the princess is see-through near the eye, is covered.
        int open = 0;
        for (float y = e.eye.y - 25; y < e.eye.y + 25; ++y) {
            for (float x = e.eye.x - 40; x < e.eye.x + 40; ++x) {
                if (princess.at(x, y).a < 128 && slice.at(x, y).a < 255) {
                    ++open;
                }
            }
        }
        EXPECT_EQ(open, 0);
    }
}

TEST_F(SpaArt, DarkCirclesLieUnderTheEyesNotOnThem) {
    const struct {
        const char* dark;
        engine::Vec2 at;
        const char* eyeball;
        engine::Vec2 eye;
    } sides[] = {{"Left Eye Dark part.png", {270.19f, 690.72f}, "Left Eye Balla.png", kLeftEye},
                 {"Right Eye Dark Part.png", {472.85f, 690.72f}, "Right Eye Ball.png", kRightEye}};
    const Placed princess = place("spa_character.png", kPrincess);
    ASSERT_TRUE(princess.art);
    for (const auto& side : sides) {
        SCOPED_TRACE(side.dark);
        const Placed dark = place(side.dark, side.at);
        const Placed eyeball = place(side.eyeball, side.eye);
        ASSERT_TRUE(dark.art && eyeball.art);
        EXPECT_NEAR(dark.ink_centre().x, side.eye.x, 2.0f);
        EXPECT_LT(dark.ink_centre().y, side.eye.y - 10);
        // No shadow on the part of the iris that shows through the princess.
        int shaded = 0;
        eyeball.each_inked(128, [&](float x, float y) {
            shaded += princess.at(x, y).a < 128 && dark.at(x, y).a > 16 ? 1 : 0;
        });
        EXPECT_EQ(shaded, 0);
    }
}

TEST_F(SpaArt, MasksAndDirtStayOnTheFaceAndLeaveTheEyesFree) {
    const Placed whites = place("Eye White part.png", kEyeWhites);
    const Placed princess = place("spa_character.png", kPrincess);
    ASSERT_TRUE(whites.art && princess.art);
    const auto skin = [](engine::Color4B c) {
        return c.a == 255 && c.r > 220 && c.g > 180 && c.g < 230 && c.b > 150 && c.b < 210;
    };
    for (const auto& [name, centre] :
         {std::pair{"Face Mask.png", engine::Vec2{381, 670}},
          std::pair{"Cream 2 Face mask.png", engine::Vec2{379, 667}},
          std::pair{"Face-Dirty-Mask.png", engine::Vec2{372.02f, 675.74f}}}) {
        SCOPED_TRACE(name);
        const Placed mask = place(name, centre);
        ASSERT_TRUE(mask.art);
        int inked = 0, off_face = 0;
        mask.each_inked(16, [&](float x, float y) {
            ++inked;
            // Over the princess, or the back of the head's skin above her; not over her eyes.
            const bool face =
                princess.at(x, y).a == 255 || (princess.at(x, y).a == 0 && skin(whites.at(x, y)));
            off_face += face ? 0 : 1;
        });
        EXPECT_GT(inked, 60000);
        EXPECT_LT(static_cast<double>(off_face) / inked, 0.03) << off_face << " of " << inked;
        for (const engine::Vec2 eye : {kLeftEye, kRightEye}) {
            EXPECT_LT(mask.at(eye.x, eye.y).a, 16);
            EXPECT_LT(mask.at(eye.x + 20, eye.y).a, 16);
        }
    }
}

}  // namespace
}  // namespace quillora_test

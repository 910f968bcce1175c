/*
 * Pins down the conventions of the 2D transforms and rectangles: which way angles turn, in what
 * order a product applies, and that edges belong to a rectangle. Results that must be exact are
 * compared directly, the others within a small tolerance.
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct TurnCase {
    double degrees;
    Vec2 expected;  // where (1, 0) goes
};

TEST(Transform, PositiveDegreesTurnClockwiseAndQuarterTurnsAreExact) {
    // Angles outside one turn wrap around: 450 behaves like 90, and -90 like 270.
    const TurnCase cases[] = {
        {0, {1, 0}}, {90, {0, -1}}, {180, {-1, 0}}, {270, {0, 1}}, {-90, {0, 1}}, {450, {0, -1}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(Transform::rotation_degrees(c.degrees).apply(Vec2{1, 0}), c.expected);
    }
    const Vec2 eighth = Transform::rotation_degrees(45).apply(Vec2{1, 0});
    EXPECT_NEAR(eighth.x, 0.70710678, 1e-6);
    EXPECT_NEAR(eighth.y, -0.70710678, 1e-6);
}

TEST(Transform, ProductAppliesTheInnerFirstAndInverseUndoesIt) {
    // The rightmost factor acts first: (3, 7) is scaled to (6, 3.5), turned to about (6.95, 0.03)
    // and moved to about (16.95, -3.97).
    const Transform t = Transform::translation(10, -4) * Transform::rotation_degrees(30) *
                        Transform::scaling(2, 0.5);
    const Vec2 p{3, 7};
    const Vec2 step_by_step = Transform::translation(10, -4).apply(
        Transform::rotation_degrees(30).apply(Transform::scaling(2, 0.5).apply(p)));
    const Vec2 direct = t.apply(p);
    EXPECT_NEAR(direct.x, step_by_step.x, 1e-5);
    EXPECT_NEAR(direct.y, step_by_step.y, 1e-5);
    const Vec2 back = t.inverse().apply(direct);
    EXPECT_NEAR(back.x, p.x, 1e-5);
    EXPECT_NEAR(back.y, p.y, 1e-5);
}

TEST(Transform, SingularInverseContainsNothing) {
    // A zero scale cannot be undone, so the result must lie outside even this huge rectangle.
    const Vec2 p = Transform::scaling(0, 1).inverse().apply(Vec2{0, 0});
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).contains_point(p));
}

TEST(Transform, BoxOfATurnedRectangleHoldsAllCorners) {
    // The turn sends corner (40, 0) to (0, -40) and (0, 10) to (10, 0). After the move the box
    // spans x 100 to 110 and y 60 to 100.
    const Rect box = (Transform::translation(100, 100) * Transform::rotation_degrees(90))
                         .apply(Rect(0, 0, 40, 10));
    EXPECT_EQ(box, Rect(100, 60, 10, 40));
}

struct EdgeCase {
    Vec2 point;
    bool inside;
};

TEST(Rect, EdgesCountAsInside) {
    // Position, then size: it spans x 10 to 40 and y 20 to 60.
    const Rect r(10, 20, 30, 40);
    const EdgeCase cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{25, 60}, true},
        {{9.99f, 30}, false}, {{25, 60.01f}, false},
    };
    for (const EdgeCase& c : cases) {
        EXPECT_EQ(r.contains_point(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
    // Sharing the single corner (40, 60) is enough to intersect.
    EXPECT_TRUE(r.intersects_rect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersects_rect(Rect(40.5f, 60, 5, 5)));
}

}  // namespace
}  // namespace engine

/*
 * Checks the arithmetic of hgeVector and the point and overlap tests of hgeRect, without an
 * engine. Angles are in radians, and because y grows downwards a positive turn looks clockwise on
 * screen. Zero vectors and cleared rectangles are covered as special cases with defined results.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Platform/Hge/Rect.h"
#include "Platform/Hge/Vector.h"

namespace
{
const float kPi = 3.14159265f;
}

TEST(VectorTest, RotateTurnsInPlaceClockwiseOnScreen)
{
    hgeVector v(-95, 0);
    // Rotate changes the vector and returns a reference to it, which is what allows the chained
    // calls below: 3, 4 becomes -4, 3 and then -3, -4.
    hgeVector& r = v.Rotate(kPi / 2);
    EXPECT_EQ(&r, &v);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, -95.0f, 1e-4f); // 95 px above
    hgeVector w(3, 4);
    w.Rotate(kPi / 2).Rotate(kPi / 2);
    EXPECT_NEAR(w.x, -3.0f, 1e-4f);
    EXPECT_NEAR(w.y, -4.0f, 1e-4f);
}

TEST(VectorTest, AnglesLengthsAndOperators)
{
    EXPECT_NEAR(hgeVector(0, 2).Angle(), kPi / 2, 1e-6f);
    EXPECT_NEAR(hgeVector(-1, 0).Angle(), kPi, 1e-6f);
    const hgeVector a(1, 0), b(0, 2), c(-3, 0);
    EXPECT_NEAR(a.Angle(&b), kPi / 2, 1e-6f);
    EXPECT_NEAR(a.Angle(&c), kPi, 1e-3f);
    EXPECT_EQ(a.Angle(&a), 0.0f);
    const hgeVector zero;
    EXPECT_EQ(a.Angle(&zero), 0.0f) << "no NaN for a zero vector";
    EXPECT_EQ(hgeVector(3, 4).Length(), 5.0f);
    // Worked out: (-1, 0) + (0, 4) - (2, 2) = (-3, 2). These values are exact in float, so == is
    // suitable.
    EXPECT_TRUE(-a + b * 2 - hgeVector(1, 1) / 0.5f == hgeVector(-3, 2));
    EXPECT_TRUE(2 * b == hgeVector(0, 4));
    hgeVector n(0, 0);
    // A vector of length zero has no direction; Normalize leaves it at zero instead of dividing by
    // its length.
    n.Normalize();
    EXPECT_TRUE(n == zero);
}

TEST(RectTest, TestPointIsHalfOpen)
{
    const hgeRect r(10, 20, 30, 40);
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the border of two neighbours lies in only one.
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {29.9f, 39.9f, true}, {30, 25, false}, {15, 40, false}, {9.9f, 25, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(RectTest, EncapsulateClearAndIntersect)
{
    hgeRect r;
    EXPECT_TRUE(r.IsClean());
    // The first point sets both corners. Adding -1, 9 and 2, 3 then stretches the box to x from -1
    // to 5 and y from 3 to 9.
    r.Encapsulate(5, 7);
    EXPECT_EQ(r.x1, 5.0f);
    EXPECT_EQ(r.y2, 7.0f);
    r.Encapsulate(-1, 9);
    r.Encapsulate(2, 3);
    EXPECT_EQ(r.x1, -1.0f);
    EXPECT_EQ(r.x2, 5.0f);
    EXPECT_EQ(r.y1, 3.0f);
    EXPECT_EQ(r.y2, 9.0f);
    r.Clear();
    r.Encapsulate(100, 100);
    EXPECT_EQ(r.x1, 100.0f) << "the first point after Clear starts afresh";

    const hgeRect a(0, 0, 10, 10);
    const hgeRect b(5, 5, 15, 15);
    const hgeRect touching(10, 0, 20, 10);
    EXPECT_TRUE(a.Intersect(&b));
    EXPECT_TRUE(b.Intersect(&a));
    // Sharing only the edge x = 10 is not an overlap, which agrees with the half-open point test.
    EXPECT_FALSE(a.Intersect(&touching));
    hgeRect cleared(0, 0, 10, 10);
    cleared.Clear();
    // A cleared rectangle meets nothing, even though it was set to the same corners as a.
    EXPECT_FALSE(a.Intersect(&cleared));
    hgeRect set;
    set.Set(1, 1, 2, 2);
    EXPECT_FALSE(set.IsClean());
    EXPECT_TRUE(a.Intersect(&set));
}

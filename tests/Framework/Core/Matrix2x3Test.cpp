/*
 * Checks a 2D affine matrix against results worked out by hand. Points act as row vectors, so x' =
 * a*x + c*y + tx and y' = b*x + d*y + ty, and a product applies its left matrix first. Map carries
 * single points through a matrix, ExpectMatrix compares whole matrices, and TransformQuad is
 * checked vertex by vertex.
 */
#include "Framework/Core/Matrix2x3.h"
#include "Framework/Core/Point.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/Engine/HGE.h"

namespace
{
void ExpectMatrix(const Matrix2x3& m, const Matrix2x3& e)
{
    EXPECT_FLOAT_EQ(m.a, e.a);
    EXPECT_FLOAT_EQ(m.b, e.b);
    EXPECT_FLOAT_EQ(m.c, e.c);
    EXPECT_FLOAT_EQ(m.d, e.d);
    EXPECT_FLOAT_EQ(m.tx, e.tx);
    EXPECT_FLOAT_EQ(m.ty, e.ty);
}

// TransformPoint overwrites its arguments, so x and y are taken by value and the changed copies
// are returned.
Point Map(const Matrix2x3& m, float x, float y)
{
    m.TransformPoint(x, y);
    return Point(x, y);
}
} // namespace

TEST(Matrix2x3, ProductsAgainstHandComputedValues)
{
    const Matrix2x3 p(1, 2, 3, 4, 5, 6);
    const Matrix2x3 q(7, 8, 9, 10, 11, 12);

    Matrix2x3 identity;
    identity.Multiply(q);
    ExpectMatrix(identity, q);

    Matrix2x3 pq = p;
    pq.Multiply(q);
    // The left shift passes through the right matrix: tx = 5*7 + 6*9 + 11 = 100. The reverse
    // product below gives 52, so swapped operands would show.
    ExpectMatrix(pq, Matrix2x3(25, 28, 57, 64, 100, 112));

    Matrix2x3 qp = q;
    qp.Multiply(p);
    ExpectMatrix(qp, Matrix2x3(31, 46, 39, 58, 52, 76));

    // Squaring in place reads only the old values.
    Matrix2x3 pp = p;
    pp.Multiply(pp);
    ExpectMatrix(pp, Matrix2x3(7, 10, 15, 22, 28, 40));

    pp.SetIdentity();
    ExpectMatrix(pp, Matrix2x3());
}

TEST(Matrix2x3, OperationsApplyInCallOrder)
{
    Matrix2x3 translateThenScale;
    translateThenScale.Translate(5, 0);
    translateThenScale.Scale(2, 2);
    const Point ts = Map(translateThenScale, 1, 1);
    // (1 + 5) * 2 = 12: the shift is scaled too. The other order gives 1 * 2 + 5 = 7.
    EXPECT_FLOAT_EQ(ts.x, 12.0f);
    EXPECT_FLOAT_EQ(ts.y, 2.0f);

    Matrix2x3 scaleThenTranslate;
    scaleThenTranslate.Scale(2, 2);
    scaleThenTranslate.Translate(5, 0);
    const Point st = Map(scaleThenTranslate, 1, 1);
    EXPECT_FLOAT_EQ(st.x, 7.0f);
    EXPECT_FLOAT_EQ(st.y, 2.0f);
}

TEST(Matrix2x3, RotateTurnsClockwiseOnAYDownScreen)
{
    Matrix2x3 m;
    m.Rotate(static_cast<float>(M_PI / 2));
    const Point p = Map(m, 1, 0);
    // A float cannot hold pi/2 exactly, so the cosine leaves a tiny remainder instead of 0.
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);

    // Rotation after a translation turns the translated point about the origin.
    Matrix2x3 n;
    n.Translate(2, 0);
    n.Rotate(static_cast<float>(M_PI));
    const Point q = Map(n, 1, 0);
    EXPECT_NEAR(q.x, -3.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
}

TEST(Matrix2x3, TransformQuadChangesOnlyPositions)
{
    hgeQuad quad = {};
    for (int i = 0; i < 4; ++i)
    {
        quad.v[i] = {float(i), float(10 * i), 0.25f * i, 0xFF000000u + i, 0.1f * i, 0.2f * i};
    }
    quad.tex = 7;
    quad.blend = BLEND_DEFAULT;
    const hgeQuad before = quad;

    const Matrix2x3 m(0, 1, -1, 0, 100, 200); // a quarter turn, then a shift
    m.TransformQuad(quad);
    for (int i = 0; i < 4; ++i)
    {
        // Vertex 2 starts at (2, 20) and lands on (-20 + 100, 2 + 200) = (80, 202).
        EXPECT_FLOAT_EQ(quad.v[i].x, -before.v[i].y + 100);
        EXPECT_FLOAT_EQ(quad.v[i].y, before.v[i].x + 200);
        EXPECT_EQ(quad.v[i].z, before.v[i].z);
        EXPECT_EQ(quad.v[i].col, before.v[i].col);
        EXPECT_EQ(quad.v[i].tx, before.v[i].tx);
        EXPECT_EQ(quad.v[i].ty, before.v[i].ty);
    }
    EXPECT_EQ(quad.tex, before.tex);
    EXPECT_EQ(quad.blend, before.blend);
}

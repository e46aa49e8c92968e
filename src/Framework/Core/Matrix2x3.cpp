/*
 * Builds affine transforms by multiplying elementary matrices into the one already held, then
 * applies the result to points and quad vertices.
 */
#include "Framework/Core/Matrix2x3.h"

#include <cmath>

#include "Platform/Engine/HGE.h"

void Matrix2x3::SetIdentity()
{
    *this = Matrix2x3();
}

void Matrix2x3::Multiply(const Matrix2x3& m)
{
    // Copies first, so that m may be *this.
    const Matrix2x3 l = *this;
    const Matrix2x3 r = m;
    a = l.a * r.a + l.b * r.c;
    b = l.a * r.b + l.b * r.d;
    c = l.c * r.a + l.d * r.c;
    d = l.c * r.b + l.d * r.d;
    // The held translation passes through m's linear part before m's own is added: Translate(10,
    // 0) and then Scale(2, 2) give tx = 10*2 + 0*0 + 0 = 20.
    tx = l.tx * r.a + l.ty * r.c + r.tx;
    ty = l.tx * r.b + l.ty * r.d + r.ty;
}

void Matrix2x3::Rotate(float angle)
{
    const float cs = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float sn = static_cast<float>(std::sin(static_cast<double>(angle)));
    Multiply(Matrix2x3(cs, sn, -sn, cs, 0.0f, 0.0f));
}

void Matrix2x3::Scale(float sx, float sy)
{
    Multiply(Matrix2x3(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f));
}

void Matrix2x3::Translate(float x, float y)
{
    Multiply(Matrix2x3(1.0f, 0.0f, 0.0f, 1.0f, x, y));
}

void Matrix2x3::TransformPoint(float& x, float& y) const
{
    // Both inputs are saved because y is computed from the x that the line before it overwrites.
    const float px = x;
    const float py = y;
    x = px * a + py * c + tx;
    y = px * b + py * d + ty;
}

void Matrix2x3::TransformQuad(hgeQuad& quad) const
{
    for (hgeVertex& v : quad.v)
        TransformPoint(v.x, v.y);
}

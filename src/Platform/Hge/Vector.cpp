/*
 * Computes angles and scales or turns a vector in place, with zero-length input handled before any
 * division.
 */
#include "Platform/Hge/Vector.h"

#include <algorithm>

float hgeVector::Angle(const hgeVector* v) const
{
    if (!v)
        return std::atan2(y, x);
    const float lengths = Length() * v->Length();
    if (!(lengths > 0.0f))
        return 0.0f;
    // Rounding can push the cosine just past +-1, where acos gives NaN.
    const float c = std::max(-1.0f, std::min(1.0f, Dot(v) / lengths));
    return std::acos(c);
}

hgeVector& hgeVector::Normalize()
{
    const float length = Length();
    if (length > 0.0f)
    {
        x /= length;
        y /= length;
    }
    return *this;
}

hgeVector& hgeVector::Rotate(float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Both results are computed before x is written, since each needs the old x and y. A quarter
    // turn takes (1, 0) to (0, 1).
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
    return *this;
}

/*
 * Sets, grows and tests a rectangle; m_clean tells Encapsulate and Intersect that the stored
 * corners do not count.
 */
#include "Platform/Hge/Rect.h"

void hgeRect::Set(float left, float top, float right, float bottom)
{
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
    m_clean = false;
}

void hgeRect::SetRadius(float x, float y, float r)
{
    Set(x - r, y - r, x + r, y + r);
}

void hgeRect::Encapsulate(float x, float y)
{
    // Clear leaves the old corners in place, so the first point must replace them instead of being
    // merged.
    if (m_clean)
    {
        Set(x, y, x, y);
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

bool hgeRect::TestPoint(float x, float y) const
{
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

bool hgeRect::Intersect(const hgeRect* rect) const
{
    if (!rect || m_clean || rect->m_clean)
        return false;
    return x1 < rect->x2 && rect->x1 < x2 && y1 < rect->y2 && rect->y1 < y2;
}

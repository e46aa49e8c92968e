#pragma once
// An axis-aligned rectangle (x1, y1) - (x2, y2), half-open: the right and
// bottom edges are outside. A cleared rectangle is empty until Encapsulate.

class hgeRect
{
  public:
    float x1, y1, x2, y2;

    hgeRect() : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), m_clean(true) {}
    hgeRect(float left, float top, float right, float bottom)
        : x1(left), y1(top), x2(right), y2(bottom), m_clean(false)
    {
    }

    void Clear() { m_clean = true; }
    bool IsClean() const { return m_clean; }
    void Set(float left, float top, float right, float bottom);
    // The square of half-size r around (x, y).
    void SetRadius(float x, float y, float r);
    // Grows to contain (x, y); the first point after Clear sets both corners.
    void Encapsulate(float x, float y);
    // x1 <= x < x2 and y1 <= y < y2.
    bool TestPoint(float x, float y) const;
    // True when the two share an area; touching edges do not count, and a
    // cleared rectangle meets nothing.
    bool Intersect(const hgeRect* rect) const;

  private:
    bool m_clean;
};

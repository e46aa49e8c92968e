#pragma once
// A 2-D float vector. Screen space has y pointing down, so a positive angle
// turns clockwise on screen.
#include <cmath>

class hgeVector
{
  public:
    float x, y;

    hgeVector() : x(0.0f), y(0.0f) {}
    hgeVector(float vx, float vy) : x(vx), y(vy) {}

    hgeVector operator-() const { return hgeVector(-x, -y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
    hgeVector operator/(float s) const { return hgeVector(x / s, y / s); }
    hgeVector& operator+=(const hgeVector& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    hgeVector& operator-=(const hgeVector& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    hgeVector& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    hgeVector& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const hgeVector& v) const { return !(*this == v); }

    float Dot(const hgeVector* v) const { return x * v->x + y * v->y; }
    float Length() const { return std::sqrt(x * x + y * y); }
    // Without an argument: the direction, atan2(y, x). With one: the angle
    // between the two vectors, 0..pi (0 when either has no length).
    float Angle(const hgeVector* v = 0) const;
    // Scales to length 1 in place; a zero vector stays zero.
    hgeVector& Normalize();
    // Turns in place: x' = x cos a - y sin a, y' = x sin a + y cos a.
    hgeVector& Rotate(float a);
};

inline hgeVector operator*(float s, const hgeVector& v)
{
    return v * s;
}

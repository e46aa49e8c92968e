#pragma once
// A position in the game's logical screen space (the mouse position type).
struct Point
{
    float x = 0.0f;
    float y = 0.0f;

    Point() = default;
    Point(float px, float py) : x(px), y(py) {}
};

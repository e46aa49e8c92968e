/*
 * Writes a mouse position and expects the same coordinates back when reading it.
 */
#include "Framework/Core/MousePosition.h"

#include <gtest/gtest.h>

TEST(MousePosition, SetThenGetRoundTripsThroughTheEngine)
{
    SetMousePosition(123.0f, 456.0f);
    const Point p = GetMousePosition();
    EXPECT_FLOAT_EQ(p.x, 123.0f);
    EXPECT_FLOAT_EQ(p.y, 456.0f);
}

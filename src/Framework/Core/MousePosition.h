#pragma once
// The framework's access to the engine's mouse position, in logical screen pixels.
#include "Framework/Core/Point.h"

Point GetMousePosition();
void SetMousePosition(float x, float y);

/*
 * Reads and moves the mouse through an engine reference that each call takes and gives back
 * itself.
 */
#include "Framework/Core/MousePosition.h"

#include "Platform/Engine/HGE.h"

Point GetMousePosition()
{
    Point position;
    HGE* hge = hgeCreate(HGE_VERSION);
    if (hge)
    {
        hge->Input_GetMousePos(&position.x, &position.y);
        hge->Release();
    }
    // Still {0, 0} when no engine interface was obtained.
    return position;
}

void SetMousePosition(float x, float y)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    if (hge)
    {
        hge->Input_SetMousePos(x, y);
        hge->Release();
    }
}

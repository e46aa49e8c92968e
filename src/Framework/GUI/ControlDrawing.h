#pragma once
// Drawing helpers shared by the GUI controls.
#include <cstdint>

#include "Framework/Entities/Entity.h"

class hgeSprite;

// The entity's own opacity, times its parent's screen opacity when it has a
// parent.
float ComputeControlOpacity(const ZelvoFramework::CEntity& entity);

// The alpha of colour times opacity (truncated toward zero), over colour's
// red, green and blue.
uint32_t ScaleColorAlpha(uint32_t colour, float opacity);

// Draws sprite at its hot spot on (x, y), or stretched over (x1, y1)-(x2, y2),
// with every vertex alpha scaled by opacity; the vertex colours are restored
// afterwards.
void RenderFaded(hgeSprite& sprite, float opacity, float x, float y);
void RenderStretchFaded(hgeSprite& sprite, float opacity, float x1, float y1, float x2, float y2);

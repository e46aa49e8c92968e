#pragma once
// Small builders shared by the render tests.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Common/Sandbox.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Render/Image.h"

namespace rendertest
{
// A quad from (x0, y0) to (x1, y1) showing texture coordinates (u0, v0)-(u1, v1).
inline hgeQuad Quad(float x0, float y0, float x1, float y1, HTEXTURE tex = 0, int blend = BLEND_DEFAULT,
                    DWORD col = 0xFFFFFFFF, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
{
    hgeQuad q{};
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i)
        q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, col, us[i], vs[i]};
    q.tex = tex;
    q.blend = blend;
    return q;
}

// An image whose texels all differ, with the given alpha (or varying alpha when alpha < 0).
inline platform::render::CImage Pattern(int w, int h, int alpha = 255, DWORD seed = 1)
{
    platform::render::CImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h);
    DWORD s = seed * 2654435761u + 12345u;
    for (DWORD& p : image.pixels)
    {
        s = s * 1664525u + 1013904223u;
        const DWORD a = alpha < 0 ? (s >> 24) : DWORD(alpha);
        p = (a << 24) | ((s >> 4) & 0xFFFFFF);
    }
    return image;
}

// A fresh folder removed with its files at the end of the scope.
struct TempFolder
{
    const testkit::CTempDir folder{"render-test"};
    const std::string path = folder.Path();
};
} // namespace rendertest

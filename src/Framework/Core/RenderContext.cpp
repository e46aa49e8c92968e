/*
 * Keeps the wrapping frame id and draws a flat debug rectangle directly through the engine.
 */
#include "Framework/Core/RenderContext.h"

#include "Platform/Engine/HGE.h"

CRenderContext* g_renderContext = nullptr;

void CRenderContext::NextFrame()
{
    ++m_frameId;
    // After 1000 comes 1, so id 0 occurs only before the first call.
    if (m_frameId > 1000)
        m_frameId = 1;
}

void DrawDebugRect(float x, float y, float w, float h)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge)
        return;
    const DWORD color = 0xAA00000F;
    // The corners run around the outline: {10, 20, 30, 40} gives (10, 20), (40, 20), (40, 60),
    // (10, 60).
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    hgeQuad quad;
    for (int i = 0; i < 4; ++i)
    {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].z = 0.5f;
        quad.v[i].col = color;
        quad.v[i].tx = 0.0f;
        quad.v[i].ty = 0.0f;
    }
    quad.tex = 0;
    quad.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
    hge->Gfx_RenderQuad(&quad);
    hge->Release();
}

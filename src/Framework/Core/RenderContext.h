#pragma once
// The render frame counter: elements and compositions compare it with the id of
// their last transform computation, so each computes at most once per render.
class CRenderContext
{
  public:
    CRenderContext() : m_frameId(0) {}
    virtual ~CRenderContext() {}

    // Ids run 1 to 1000 and repeat.
    void NextFrame();
    int GetFrameId() const { return m_frameId; }

  protected:
    int m_frameId;
};

// Created by the application after the engine started; null before and after.
extern CRenderContext* g_renderContext;

// A filled, untextured quad over {x, y, w, h}, colour 0xAA00000F, colour-add
// with alpha blending.
void DrawDebugRect(float x, float y, float w, float h);

// Any rectangle type with x, y, w, h members.
template <class Rect> void DrawDebugRect(const Rect& rect)
{
    DrawDebugRect(rect.x, rect.y, rect.w, rect.h);
}

#pragma once
// Finished frames from the rasterizer to the presenter, overlapped: frame N
// rasterizes on the worker threads while frame N - 1 is shown and frame N + 1 is
// updated and recorded on the main thread. Every frame is shown, in order; the
// first one at once.
#include "Platform/Render/Framebuffer.h"

namespace platform
{
namespace render
{
class CRasterizer;
class CPresenter;

class CFrameQueue
{
  public:
    // Hands the recorded frame to the workers and shows the one before it.
    void EndFrame(CRasterizer& rasterizer, CPresenter& presenter);
    void Reset(); // forgets a frame not shown yet and frees the buffers

  private:
    CFramebuffer m_drawing; // receives the frame the workers draw
    CFramebuffer m_showing; // the finished frame being shown
    bool m_pending = false; // m_drawing receives a frame not shown yet
    bool m_shownAny = false;
};
} // namespace render
} // namespace platform

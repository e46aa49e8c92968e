#include "Platform/Render/FrameQueue.h"

#include <utility>

#include "Platform/Render/Presenter.h"
#include "Platform/Render/Rasterizer.h"

namespace platform
{
namespace render
{
void CFrameQueue::EndFrame(CRasterizer& rasterizer, CPresenter& presenter)
{
    rasterizer.FinishFlush(); // the previous frame is now whole in m_drawing
    const bool previous = m_pending;
    if (previous)
        std::swap(m_drawing, m_showing);
    rasterizer.StartFlush(&m_drawing);
    m_pending = true;
    if (previous)
        presenter.PresentTaking(m_showing); // m_showing gets a spare buffer
    else if (!m_shownAny)
    {
        // Nothing to show meanwhile: the first frame waits for its drawing.
        rasterizer.FinishFlush();
        presenter.Present(m_drawing);
        m_pending = false;
        m_shownAny = true;
    }
}

void CFrameQueue::Reset()
{
    m_drawing = CFramebuffer();
    m_showing = CFramebuffer();
    m_pending = false;
    m_shownAny = false;
}
} // namespace render
} // namespace platform

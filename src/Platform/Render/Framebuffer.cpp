/*
 * Resizes the pixel store and blacks it out; one bad side zeroes both, leaving no pixels.
 */
#include "Platform/Render/Framebuffer.h"

namespace platform
{
namespace render
{
void CFramebuffer::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        width = height = 0;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
}
} // namespace render
} // namespace platform

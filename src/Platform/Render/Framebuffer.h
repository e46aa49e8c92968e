#pragma once
// The screen image: 0xAARRGGBB, pitch = width, alpha always 0xFF.
#include <cstddef>
#include <vector>

#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace render
{
class CFramebuffer
{
  public:
    void Resize(int width, int height); // fills black 0xFF000000; negative sizes count as 0
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DWORD* Pixels() { return m_pixels.data(); }
    const DWORD* Pixels() const { return m_pixels.data(); }

  private:
    int m_width = 0, m_height = 0;
    std::vector<DWORD> m_pixels;
};
} // namespace render
} // namespace platform

#pragma once
// A decoded image in CPU memory: 0xAARRGGBB texels, row after row, pitch = width.
#include <vector>

#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace render
{
struct CImage
{
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
};
} // namespace render
} // namespace platform

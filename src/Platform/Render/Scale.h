#pragma once
// Bilinear scaling of a 0xAARRGGBB picture, for showing the frame letterboxed on
// a screen of another size.
#include <vector>

#include "Platform/Types/WinTypes.h"

namespace platform
{
namespace render
{
// Scales src (sw x sh, srcPitch pixels a row) into dst (dw x dh, dstPitch pixels a
// row). Pixel centres map onto pixel centres and the edges clamp, so a picture of
// one colour stays that colour and equal sizes copy exactly. scratch is reused
// between calls to keep allocations out of the frame.
void ScaleBilinear(const DWORD* src, int sw, int sh, int srcPitch, DWORD* dst, int dw, int dh, int dstPitch,
                   std::vector<DWORD>& scratch);
// The same for destination rows [y0, y1) only: the same bytes as those rows of the
// whole, so that parts may be scaled on several threads (each with its scratch).
void ScaleBilinearRows(const DWORD* src, int sw, int sh, int srcPitch, DWORD* dst, int dw, int dh,
                       int dstPitch, int y0, int y1, std::vector<DWORD>& scratch);
} // namespace render
} // namespace platform

#pragma once
// Position keys along a cubic Bezier curve for a keyframe effector: the x and
// y tracks get count + 1 keys, evenly spaced in the curve parameter, from
// startTime to startTime + duration. The effector is not played.
#include "Platform/Hge/Vector.h"

namespace ZelvoFramework
{
class CAnimationEffector;
}

// The most segments one call makes; a larger count is clamped to it (and a
// warning logged), since every key is a separate allocation.
const unsigned int kMaxSplineKeySegments = 1024;

// Points in the order start, the control point next to the start, end, the
// control point next to the end. count 0 gives one key per track (the start
// point at startTime). A null effector does nothing.
void MakePositionKeysBySpline(ZelvoFramework::CAnimationEffector* effector, const hgeVector& start,
                              const hgeVector& control1, const hgeVector& end, const hgeVector& control2,
                              unsigned int count, float duration, float startTime);

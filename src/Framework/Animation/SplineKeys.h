#pragma once
// Position keys along a cubic Bezier curve for a keyframe effector: the x and
// y tracks get count + 1 keys, evenly spaced in the curve parameter, from
// startTime to startTime + duration. The effector is not played.
#include "Platform/Hge/Vector.h"

namespace ZelvoFramework
{
class CAnimationEffector;
}

#include <string>

// The most segments one call makes, since every key is a separate allocation.
const unsigned int kMaxSplineKeySegments = 1000;

// Empty when the count and the times can make keys; otherwise what is wrong
// with them (a count above kMaxSplineKeySegments, a time that is not finite).
std::string CheckSplineKeyArguments(double count, float duration, float startTime);

// Points in the order start, the control point next to the start, end, the
// control point next to the end. count 0 gives one key per track (the start
// point at startTime). A null effector does nothing; arguments that
// CheckSplineKeyArguments refuses add no keys (an Error row says why).
void MakePositionKeysBySpline(ZelvoFramework::CAnimationEffector* effector, const hgeVector& start,
                              const hgeVector& control1, const hgeVector& end, const hgeVector& control2,
                              unsigned int count, float duration, float startTime);

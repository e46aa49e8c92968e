#include "Framework/Animation/SplineKeys.h"

#include <cmath>
#include <string>

#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Core/GameLog.h"

std::string CheckSplineKeyArguments(double count, float duration, float startTime)
{
    if (!(count >= 0.0 && count <= double(kMaxSplineKeySegments)) || count != std::floor(count))
        return "MakePositionKeysBySpline: the count must be a whole number from 0 to " +
               std::to_string(kMaxSplineKeySegments) + ".";
    if (!std::isfinite(duration) || !std::isfinite(startTime))
        return "MakePositionKeysBySpline: the duration and the start time must be finite numbers.";
    return std::string();
}

void MakePositionKeysBySpline(ZelvoFramework::CAnimationEffector* effector, const hgeVector& start,
                              const hgeVector& control1, const hgeVector& end, const hgeVector& control2,
                              unsigned int count, float duration, float startTime)
{
    if (!effector)
        return;
    const std::string fault = CheckSplineKeyArguments(double(count), duration, startTime);
    if (!fault.empty())
    {
        CGameLog::GetInstance().Error(fault);
        return;
    }
    // With count 0 the step is infinite, and the one round places the start.
    const float step = 1.0f / float(count);
    float u = 0.0f;
    for (unsigned int round = 0; round <= count; ++round)
    {
        const float v = 1.0f - u;
        const float w0 = float(std::pow(double(v), 3.0));
        const float w1 = float(3.0 * double(u) * double(v) * double(v));
        const float w2 = float(3.0 * double(u) * double(u) * double(v));
        const float w3 = float(std::pow(double(u), 3.0));
        const float time = u * duration + startTime;
        const float x = w0 * start.x + w1 * control1.x + w2 * control2.x + w3 * end.x;
        const float y = w0 * start.y + w1 * control1.y + w2 * control2.y + w3 * end.y;
        effector->SetKey(ZelvoFramework::ETrackX, time, x);
        effector->SetKey(ZelvoFramework::ETrackY, time, y);
        u = u + step;
    }
}

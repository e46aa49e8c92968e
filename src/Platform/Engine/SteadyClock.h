/*
 * Declares the clock that runs on real time and says so through IsReal.
 */
#pragma once
#include "Platform/Engine/Clock.h"

namespace platform
{
namespace engine
{
class CSteadyClock final : public CClock
{
  public:
    double Now() override;
    void Sleep(double seconds) override;
    bool IsReal() const override { return true; }
};
} // namespace engine
} // namespace platform

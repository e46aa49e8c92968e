#pragma once
// The none backend: there is no device. Opening logs and answers null, so the game
// takes its no-sound path and every later audio call is a no-op.
#include "Platform/Audio/AudioDevice.h"

namespace platform
{
namespace audio
{

RefPtr<CAudioDevice> OpenNullAudioDevice();

} // namespace audio
} // namespace platform

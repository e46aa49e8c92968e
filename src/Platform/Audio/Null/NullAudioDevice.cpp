/*
 * Turns an attempt to open a device into one log line and a null pointer.
 */
#include "Platform/Audio/Null/NullAudioDevice.h"

#include "Platform/Audio/Audio.h"

namespace platform
{
namespace audio
{

RefPtr<CAudioDevice> OpenNullAudioDevice()
{
    AudioLog("no audio device: the none backend is selected");
    return nullptr;
}

} // namespace audio
} // namespace platform

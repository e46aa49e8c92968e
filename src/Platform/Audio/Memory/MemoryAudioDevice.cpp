#include "Platform/Audio/Memory/MemoryAudioDevice.h"

#include <algorithm>

namespace platform
{
namespace audio
{

namespace
{
// Pulls are mixed in blocks of this size, with the read-ahead topped up between
// blocks as the SDL feeder would, so long pulls behave like real playback.
const int kBlockFrames = 1024;
} // namespace

RefPtr<CMemoryAudioDevice> CMemoryAudioDevice::Open(int sampleRate)
{
    return RefPtr<CMemoryAudioDevice>(new CMemoryAudioDevice(sampleRate));
}

void CMemoryAudioDevice::pull(float* out, int frameCount)
{
    while (frameCount > 0)
    {
        const int block = std::min(frameCount, kBlockFrames);
        m_mixer.mix(out, block);
        if (m_mixer.refillWanted())
            m_mixer.refillStreams();
        out += static_cast<size_t>(block) * 2;
        frameCount -= block;
    }
}

} // namespace audio
} // namespace platform

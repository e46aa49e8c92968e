#pragma once
// A device with no sound card behind it: the mix advances only when pulled.
#include "Platform/Audio/AudioDevice.h"

namespace platform
{
namespace audio
{

class CMemoryAudioDevice : public CAudioDevice
{
  public:
    static RefPtr<CMemoryAudioDevice> Open(int sampleRate);

    const char* getName() const override { return "memory"; }
    // Mixes frameCount stereo frames into out, then decodes ahead for streamed sounds.
    void pull(float* out, int frameCount);

  private:
    explicit CMemoryAudioDevice(int sampleRate) : CAudioDevice(sampleRate) {}
    ~CMemoryAudioDevice() override {}
};

} // namespace audio
} // namespace platform

#pragma once
// An opened output device. It owns the mixer that the streams opened on it register
// with; each stream holds a reference to its device, so the device outlives them.
#include "Platform/Audio/Mixer.h"
#include "Platform/Audio/RefCounted.h"

namespace platform
{
namespace audio
{

class CAudioDevice : public CRefCounted
{
  public:
    virtual const char* getName() const = 0;
    int getSampleRate() const { return m_mixer.getSampleRate(); }
    // Mixing runs on its own (the device's callback, or pulls on the memory device):
    // there is nothing to pump. Kept so callers may call it every frame.
    void update() {}

    CMixer& getMixer() { return m_mixer; }

  protected:
    explicit CAudioDevice(int sampleRate) : m_mixer(sampleRate) {}
    ~CAudioDevice() override {}

    CMixer m_mixer;
};

typedef RefPtr<CAudioDevice> AudioDevicePtr;

} // namespace audio
} // namespace platform

#pragma once
// The SDL audio device: 44100 Hz stereo float, fed by the mixer from SDL's callback.
// Streamed sounds are decoded ahead on a feeder thread, so the callback never waits
// on file I/O. Initialises SDL's audio subsystem itself (audio opens before the engine).
#include "Platform/Audio/AudioDevice.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform
{
namespace audio
{

class CSdlAudioDevice : public CAudioDevice
{
  public:
    // Null (logged) when SDL audio cannot initialise or no device opens.
    static RefPtr<CSdlAudioDevice> Open(int bufferFrames);

    const char* getName() const override { return "sdl"; }

  private:
    CSdlAudioDevice();
    ~CSdlAudioDevice() override;
    static void Callback(void* userData, unsigned char* stream, int length);
    void feederLoop();

    unsigned int m_deviceId;
    std::thread m_feeder;
    std::mutex m_feederMutex;
    std::condition_variable m_feederWake;
    bool m_quit;
};

} // namespace audio
} // namespace platform

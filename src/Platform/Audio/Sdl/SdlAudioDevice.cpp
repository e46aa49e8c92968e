#include "Platform/Audio/Sdl/SdlAudioDevice.h"

#include "Platform/Audio/Audio.h"

#include <SDL.h>

namespace platform
{
namespace audio
{

namespace
{
const int kDeviceRate = 44100;
} // namespace

CSdlAudioDevice::CSdlAudioDevice() : CAudioDevice(kDeviceRate), m_deviceId(0), m_quit(false) {}

RefPtr<CSdlAudioDevice> CSdlAudioDevice::Open(int bufferFrames)
{
    // Audio opens before the engine initialises SDL; the subsystem is counted, so this
    // pairs with the SDL_QuitSubSystem of the destructor whatever else uses SDL.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        AudioLog(std::string("cannot initialise SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    RefPtr<CSdlAudioDevice> device(new CSdlAudioDevice()); // its release quits the subsystem

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kDeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &CSdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0)
    {
        AudioLog(std::string("cannot open an SDL audio device: ") + SDL_GetError());
        return nullptr;
    }
    device->m_deviceId = id;
    device->m_feeder = std::thread(&CSdlAudioDevice::feederLoop, device.get());
    SDL_PauseAudioDevice(id, 0);
    return device;
}

CSdlAudioDevice::~CSdlAudioDevice()
{
    if (m_deviceId != 0)
        SDL_CloseAudioDevice(m_deviceId); // waits for a running callback
    {
        std::lock_guard<std::mutex> lock(m_feederMutex);
        m_quit = true;
    }
    m_feederWake.notify_one();
    if (m_feeder.joinable())
        m_feeder.join();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CSdlAudioDevice::Callback(void* userData, unsigned char* stream, int length)
{
    CSdlAudioDevice* device = static_cast<CSdlAudioDevice*>(userData);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    device->m_mixer.mix(reinterpret_cast<float*>(stream), frames);
    if (device->m_mixer.refillWanted())
        device->m_feederWake.notify_one();
}

void CSdlAudioDevice::feederLoop()
{
    std::unique_lock<std::mutex> lock(m_feederMutex);
    while (!m_quit)
    {
        // The timeout covers a wake-up sent between the check and the wait.
        m_feederWake.wait_for(lock, std::chrono::milliseconds(20),
                              [this] { return m_quit || m_mixer.refillWanted(); });
        if (m_quit)
            break;
        if (m_mixer.refillWanted())
        {
            lock.unlock();
            m_mixer.refillStreams();
            lock.lock();
        }
    }
}

} // namespace audio
} // namespace platform

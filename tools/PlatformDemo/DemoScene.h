#pragma once
// The platform demo's scene: the background, a turning star with smaller ones
// circling it, text in both generated fonts, a sparkle particle system and the
// cursor, with the blip played on start. Everything comes from the game folder
// through the resource script and the string table. Shared by the demo program
// and its test, so what the test compares is what the program shows.
#include "Platform/Engine/HGE.h"

#include <memory>

class hgeSprite;
class hgeFont;
class hgeParticleSystem;
class hgeResourceManager;
class hgeStringTable;

namespace platform
{
namespace audio
{
class CAudioDevice;
}
} // namespace platform

namespace demo
{
class CDemoScene
{
  public:
    // The engine must be initiated and the current directory the game folder.
    explicit CDemoScene(HGE* hge);
    ~CDemoScene();
    CDemoScene(const CDemoScene&) = delete;
    CDemoScene& operator=(const CDemoScene&) = delete;

    // Loads the assets; false, with a logged line naming what is missing, when
    // the game data is incomplete. With sound false no audio device is opened.
    bool Load(bool sound = true);
    // One frame's work, as the frame function: advances by the engine's delta,
    // plays the blip on Space; true (quit) on Escape.
    bool Frame();
    // A whole frame, as the render function: begin, clear, Render, end.
    void RenderFrame();
    // Advances the scene by dt seconds.
    void Update(float dt);
    // Draws the scene; call between Gfx_BeginScene and Gfx_EndScene.
    void Render();
    // Plays the blip from its start; harmless without a device.
    void PlayBlip();

    float Time() const { return m_time; }
    int Frame() const { return m_frame; }
    bool HasSound() const;
    int ParticlesAlive() const;
    // The device the blip plays on; null without sound.
    platform::audio::CAudioDevice* AudioDevice() const;

  private:
    hgeSprite* Sprite(const char* name);
    hgeFont* Font(const char* name);
    const char* Text(const char* key) const;

    HGE* m_hge;
    std::unique_ptr<hgeResourceManager> m_resources;
    std::unique_ptr<hgeStringTable> m_strings;
    hgeSprite* m_background = nullptr; // owned by the resource manager
    hgeSprite* m_star = nullptr;
    hgeSprite* m_cursor = nullptr;
    hgeFont* m_mainFont = nullptr;
    hgeFont* m_smallFont = nullptr;
    std::unique_ptr<hgeParticleSystem> m_particles;
    struct SoundState;
    std::unique_ptr<SoundState> m_sound;
    float m_time = 0.0f;
    int m_frame = 0;
};
} // namespace demo

/*
 * Loads a small animated scene through the engine, advances it by elapsed time and draws it back
 * to front. Load must succeed before the frame functions run, because updating and drawing use the
 * sprites, fonts and particle system without checking them. Update adds to a shared clock, and the
 * star, its orbiters and the emitter take their positions from that clock, so drawing changes no
 * animation state. Sound is optional: without a device or a readable sample the scene runs
 * silently.
 */
#include "PlatformDemo/DemoScene.h"

#include "Platform/Audio/Audio.h"
#include "Platform/Hge/Font.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"
#include "Platform/Hge/StringTable.h"

#include <cmath>

namespace demo
{
namespace
{
const float kPi = 3.14159265f;
// The orbiter colours in Render depend on this count: green is 120 + 25 * i, which passes 255 at i
// = 6, so more than six orbiters need another formula.
const int kOrbiters = 5;
} // namespace

// Defined here so that the header needs no audio types. Members are destroyed in reverse order, so
// the blip is released before the device it plays on.
struct CDemoScene::SoundState
{
    platform::audio::AudioDevicePtr device;
    platform::audio::OutputStreamPtr blip;
};

CDemoScene::CDemoScene(HGE* hge) : m_hge(hge), m_sound(new SoundState) {}

// Has to be defined in this file, where the types held by the unique_ptr members are complete.
CDemoScene::~CDemoScene()
{
    // The particle system draws with a sprite of the manager: it goes first.
    m_particles.reset();
    m_sound.reset();
    m_resources.reset();
}

// Needs m_resources to be set. The result is borrowed from the manager and must not be deleted.
hgeSprite* CDemoScene::Sprite(const char* name)
{
    hgeSprite* s = m_resources->GetSprite(name);
    if (!s)
        m_hge->System_Log("demo: sprite %s is missing from data\\Resource\\main.res", name);
    return s;
}

hgeFont* CDemoScene::Font(const char* name)
{
    hgeFont* f = m_resources->GetFont(name);
    // Covers both a missing font and one that exists without having loaded, so callers need just a
    // null check.
    if (!f || !f->IsLoaded())
    {
        m_hge->System_Log("demo: font %s is missing or unreadable", name);
        return nullptr;
    }
    return f;
}

// May return the key itself, so the key must live as long as the result is used; the callers here
// pass literals.
const char* CDemoScene::Text(const char* key) const
{
    const char* text = m_strings ? m_strings->GetString(key) : nullptr;
    return text ? text : key;
}

bool CDemoScene::Load(bool sound)
{
    m_resources.reset(new hgeResourceManager("data\\Resource\\main.res"));
    if (!m_resources->Precache(1))
    {
        m_hge->System_Log("demo: not every resource of data\\Resource\\main.res loaded");
        return false;
    }
    m_background = Sprite("Background");
    m_star = Sprite("Star");
    m_cursor = Sprite("Cursor");
    hgeSprite* spark = Sprite("Particle");
    m_mainFont = Font("Main");
    m_smallFont = Font("IngameMenu");
    // Tested after all six lookups, so one run logs every missing sprite and font, not just the
    // first.
    if (!m_background || !m_star || !m_cursor || !spark || !m_mainFont || !m_smallFont)
        return false;

    // The language's string table, as the game finds it.
    const char* table = m_hge->Ini_GetString("LANGUAGES", "0", "data\\text\\English.txt");
    m_strings.reset(new hgeStringTable(table));
    if (!m_strings->IsLoaded())
        m_hge->System_Log("demo: string table %s unreadable; showing keys", table);

    // A fixed seed: the particles come out the same on every run.
    m_hge->Random_Seed(20240601);
    m_particles.reset(new hgeParticleSystem("data\\ParticleSystem\\sparkle.psi", spark));
    // A constructor can't return failure, so the emission rate serves as the load check. The
    // sparkle preset has 120 there.
    if (m_particles->info.nEmission <= 0)
    {
        m_hge->System_Log("demo: particle preset data\\ParticleSystem\\sparkle.psi unreadable");
        return false;
    }
    // Matches Update's path at time zero, where cos is 1 and sin is 0, so the emitter doesn't jump
    // on the first frame.
    m_particles->FireAt(512 + 180, 560);

    if (sound)
    {
        // Audio failures are logged but don't make Load fail.
        m_sound->device = platform::audio::AdrOpenDevice("", "global=false");
        if (m_sound->device)
        {
            platform::audio::SampleSourcePtr src =
                platform::audio::AdrOpenSampleSource("data\\Sound\\blip.wav");
            m_sound->blip = platform::audio::AdrOpenSound(m_sound->device, src, false);
            if (!m_sound->blip)
                m_hge->System_Log("demo: cannot open data\\Sound\\blip.wav");
        }
        else
        {
            m_hge->System_Log("demo: no audio device; running without sound");
        }
        PlayBlip();
    }
    return true;
}

bool CDemoScene::HasSound() const
{
    // Tests the blip and not the device: a device without a readable sample counts as no sound.
    return m_sound && m_sound->blip;
}

int CDemoScene::ParticlesAlive() const
{
    return m_particles ? m_particles->GetParticlesAlive() : 0;
}

void CDemoScene::PlayBlip()
{
    if (!HasSound())
        return;
    // Rewinds before playing, so that pressing Space again starts the blip over.
    m_sound->blip->reset();
    m_sound->blip->play();
}

platform::audio::CAudioDevice* CDemoScene::AudioDevice() const
{
    return m_sound ? m_sound->device.get() : nullptr;
}

bool CDemoScene::Frame()
{
    Update(m_hge->Timer_GetDelta());
    if (m_hge->Input_KeyDown(HGEK_SPACE))
        PlayBlip();
    return m_hge->Input_KeyDown(HGEK_ESCAPE);
}

void CDemoScene::RenderFrame()
{
    // When the scene can't begin, nothing is drawn and Gfx_EndScene is skipped too, which keeps
    // the two calls paired.
    if (!m_hge->Gfx_BeginScene())
        return;
    m_hge->Gfx_Clear(0xFF000000);
    Render();
    m_hge->Gfx_EndScene();
}

void CDemoScene::Update(float dt)
{
    m_time += dt;
    ++m_frame;
    // The emitter circles below the star.
    const float a = m_time * 1.5f;
    // An ellipse 360 wide and 120 high, circled in about 4.2 seconds at 1.5 radians per second.
    // The move comes before the particle update, so that step already works from the new position.
    m_particles->MoveTo(512 + 180 * std::cos(a), 560 + 60 * std::sin(a));
    m_particles->Update(dt);
}

void CDemoScene::Render()
{
    m_background->Render(0, 0);

    const float turn = m_time * 0.8f;
    for (int i = 0; i < kOrbiters; ++i)
    {
        // The orbit runs at half the star's turning rate, with the five orbiters 72 degrees apart.
        // kPi makes the product a float before the division, so no fraction is lost.
        const float a = turn * 0.5f + i * 2 * kPi / kOrbiters;
        m_star->SetColor(ARGB(200, 255, 120 + 25 * i, 255 - 30 * i));
        m_star->RenderEx(512 + 170 * std::cos(a), 300 + 170 * std::sin(a), -turn * 2, 0.6f);
    }
    // The orbiters and the centre star share one sprite, and its colour persists. Without this
    // reset the big star would take the last orbiter's tint.
    m_star->SetColor(0xFFFFFFFF);
    m_star->RenderEx(512, 300, turn, 2.5f, 2.0f);

    m_particles->Render();

    m_mainFont->SetColor(0xFFFFF0C0);
    m_mainFont->Render(512, 40, HGETEXT_CENTER, Text("DEMO_HELLO"));
    m_smallFont->SetColor(0xFFC0D0FF);
    // The translated text is an argument, not the format, so a percent sign in the string table
    // prints as it is.
    m_smallFont->printf(20, 676, HGETEXT_LEFT, "%s\nFrame %d", Text("DEMO_ACCENTS"), m_frame);
    m_smallFont->Render(1004, 700, HGETEXT_RIGHT, Text("DEMO_HINT"));

    // Drawn last, so the cursor lies above everything else.
    if (m_hge->Input_IsMouseOver())
    {
        float mx = 0, my = 0;
        m_hge->Input_GetMousePos(&mx, &my);
        m_cursor->Render(mx, my);
    }
}
} // namespace demo

// The script classes "SoundEntity" and "MusicEntity" with their factories:
// the results belong to the entity manager, the methods reach the tracks, and
// the two "Stop" overloads of a music entity are told apart by their
// argument count.
#include <luabind/luabind.hpp>

#include "AudioWorld.h"
#include "Framework/Media/MusicEntity.h"
#include "Framework/Media/SoundEntity.h"
#include "Framework/Script/ScriptFixture.h"

namespace
{
class AudioEntitiesBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        m_world.SetUp();
    }

    void TearDown() override
    {
        // The program's order: entities and tracks go with the engine, then
        // Lua collects what it still holds.
        m_world.TearDown();
        m_manager->DoString("collectgarbage('collect')");
        ScriptFixture::TearDown();
    }

    template <class T> T* GlobalPointer(const char* name)
    {
        auto lock = m_manager->Lock();
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    bool GlobalBool(const char* name)
    {
        auto lock = m_manager->Lock();
        return luabind::object_cast<bool>(luabind::globals(L)[name]);
    }

    CAudioWorld m_world;
};
} // namespace

TEST_F(AudioEntitiesBindingTest, SoundEntityFactoryRegistersAndMethodsReachTheTrack)
{
    ZelvoFramework::CSoundTrack* track = m_world.AddSound("snd", 4096);
    Run("s = CreateSoundEntity('snd')\n"
        "s:SetName('beep')\n"
        "s:SetVolume(0.5)\n"
        "s:Play(true)\n"
        "playing = s:IsPlaying()\n"
        "missingPlaying = CreateSoundEntity('nope'):IsPlaying()\n");
    CSoundEntity* sound = GlobalPointer<CSoundEntity>("s");
    ASSERT_NE(nullptr, sound);
    EXPECT_TRUE(sound->IsRegistered());
    EXPECT_EQ("beep", sound->GetName());
    EXPECT_EQ(track, sound->GetTrack());
    EXPECT_TRUE(GlobalBool("playing"));
    EXPECT_FALSE(GlobalBool("missingPlaying"));
    EXPECT_FLOAT_EQ(0.5f, track->GetVolume());

    // Dropped and collected by Lua: the manager still owns and updates it.
    Run("s = nil collectgarbage('collect')");
    m_world.Frame();
    EXPECT_TRUE(CAudioWorld::IsPlaying(track));
    EXPECT_EQ(sound, m_world.Entities().FindByName("beep"));

    Run("e = CreateSoundEntity('snd') e:Play(false) e:StopSound() after = e:IsPlaying()");
    EXPECT_FALSE(GlobalBool("after"));
}

TEST_F(AudioEntitiesBindingTest, MusicEntityStopOverloadsChooseByArgumentCount)
{
    ZelvoFramework::CMusicTrack* track = m_world.AddMusic("bgm", 44100);
    Run("m = CreateMusicEntity('bgm')\n"
        "m:Play(false)\n"
        "m:SetVolume(0.5)\n"
        "m:Stop()\n"
        "paused = m:IsPaused()\n");
    CMusicEntity* music = GlobalPointer<CMusicEntity>("m");
    ASSERT_NE(nullptr, music);
    EXPECT_TRUE(music->IsRegistered());
    EXPECT_TRUE(GlobalBool("paused"));
    EXPECT_TRUE(track->IsActive()); // the entity's pause leaves the music alone
    EXPECT_FLOAT_EQ(0.4f, CAudioWorld::StreamVolume(track));

    Run("m:Go() m:Stop(false)");
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FALSE(track->IsActive());
    EXPECT_FALSE(CAudioWorld::IsPlaying(track));
}

// A preload script on the worker thread while the main thread runs the game's
// frames: what it reaches (textures, fonts, sounds, music, the game timer, the
// console) is shared with the frames, and its errors show the console from the
// main thread. Run under ThreadSanitizer by `make test-tsan`.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptFunctionThread.h"
#include "Framework/Script/ScriptManager.h"

namespace
{
// Held by the worker only while it runs; let go on the main thread afterwards.
std::vector<TextureHandle> s_textures;
std::vector<FontHandle> s_fonts;

int TestTexture(lua_State* L)
{
    const std::string name = luaL_checkstring(L, 1);
    TextureHandle handle = CResourceManager::GetInstance()->GetTexture(name);
    if (lua_toboolean(L, 2))
        s_textures.push_back(handle); // kept: the others are freed at once
    lua_pushboolean(L, handle.Get() != 0);
    return 1;
}

int TestFont(lua_State* L)
{
    s_fonts.push_back(CResourceManager::GetInstance()->GetFont(luaL_checkstring(L, 1)));
    lua_pushboolean(L, s_fonts.back().Get() != nullptr);
    return 1;
}

size_t GameTimerActions()
{
    CGameManager* manager = CSingleton<CGameManager>::Peek();
    return manager ? manager->GetTimer().GetActionCount() : 0;
}

bool WaitUntilEnded(const CScriptFunctionThread& thread)
{
    // Generous: a sanitizer build runs many times slower.
    for (int i = 0; i < 120000 && thread.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !thread.IsRunning();
}

bool HasLine(CConsole* console, const std::string& text)
{
    const std::list<std::string> lines = console->GetOutputLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class PreloadWorkerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.Boot());
        m_scripts = CScriptManager::GetInstance();
        lua_State* L = m_scripts->GetLuaState();
        auto lock = m_scripts->Lock();
        lua_register(L, "TestTexture", &TestTexture);
        lua_register(L, "TestFont", &TestFont);
    }
    void TearDown() override
    {
        s_textures.clear();
        s_fonts.clear();
    }

    CGameHarness m_harness;
    CScriptManager* m_scripts = nullptr;
};
} // namespace

TEST_F(PreloadWorkerTest, PreloadsShareTexturesFontsSoundsTheTimerAndTheConsoleWithTheFrames)
{
    m_scripts->DoString("function Preload() "
                        "  for i = 1, 60 do "
                        "    assert(TestTexture('data/Texture/background.png', i % 3 == 0)) "
                        "    assert(TestTexture('data/Texture/sprite.png')) "
                        "    assert(TestFont('data/Font/main.fnt')) "
                        "    LoadSound('preload' .. i, 'data/Sound/blip.wav') "
                        "    PlaySound('preload' .. i) "
                        "    LoadMusic('preloadMusic' .. i, 'data/Music/loop.ogg') "
                        "    GTimerDoString('preloadTimerRan = true', 1000) "
                        "    Console:Log('preloaded ' .. i) "
                        "  end "
                        "  preloadDone = true "
                        "end");
    // Drawn every frame meanwhile, with the cached system font.
    ShowConsole();
    const size_t timedBefore = GameTimerActions();
    std::unique_ptr<CScriptFunctionThread> thread;
    bool ended = false;
    m_harness.RunFrames(200,
                        [&](int turn)
                        {
                            if (turn == 1)
                            {
                                thread.reset(new CScriptFunctionThread("Preload"));
                                thread->Start();
                            }
                            else if (turn == 200)
                                ended = WaitUntilEnded(*thread);
                        });
    ASSERT_TRUE(ended);
    thread.reset();

    CConsole* console = CConsole::GetInstance();
    EXPECT_TRUE(HasLine(console, "preloaded 60"));
    AudioManager* audio = m_harness.App()->GetAudioManager();
    EXPECT_NE(nullptr, audio->FindSoundTrack("preload60"));
    EXPECT_NE(nullptr, audio->FindMusicTrack("preloadMusic60"));
    EXPECT_EQ(timedBefore + 60, GameTimerActions());
    EXPECT_EQ(std::string::npos, m_harness.HtmlLog().find("Lua error"));
}

TEST_F(PreloadWorkerTest, AnErrorOnTheWorkerShowsTheConsoleOnTheMainThreadsNextFrame)
{
    CConsole* console = CConsole::GetInstance();
    console->SetVisible(false);
    console->SetInactive(true);
    m_scripts->DoString("function Preload() error('preload broke') end");
    {
        CScriptFunctionThread thread("Preload");
        thread.Start();
        ASSERT_TRUE(WaitUntilEnded(thread));
    }
    // Printed and logged from the worker; the flags the frames read are not
    // touched from there.
    EXPECT_TRUE(HasLine(console, "preload broke"));
    EXPECT_NE(std::string::npos, m_harness.HtmlLog().find("preload broke"));
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsInactive());
    EXPECT_TRUE(console->IsShowPending());

    m_harness.RunFrames(1);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsInactive());
    EXPECT_FALSE(console->IsShowPending());
}

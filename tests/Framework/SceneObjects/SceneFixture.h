#pragma once
// Scene objects need a started engine (textures, the software framebuffer,
// the input state, the random source), an engine object with a live entity
// manager, and the script state with every start-up declaration plus the
// game manager's value classes ("Vector", "vector_string"). Everything the
// test writes goes to its own temporary folder; textures are made in memory.
#include <gtest/gtest.h>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Base/Registrations.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Input/InputState.h"
#include "Platform/Test/TestApi.h"
#include "Screens/Level/PlayField/GameObject.h"

namespace scenetest
{
// ARGB of texel (x, y).
typedef std::function<DWORD(int x, int y)> Texels;

inline Texels Opaque()
{
    return [](int, int) { return 0xFFFFFFFFu; };
}

// Transparent in the top half (y < h / 2), opaque white below.
inline Texels TransparentTop(int h)
{
    return [h](int, int y) { return y < h / 2 ? 0x00FFFFFFu : 0xFFFFFFFFu; };
}

class SceneFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "scene-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_dir = pattern;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        {
            const char* old = std::getenv(name);
            m_saved.push_back({name, old ? old : "", old != nullptr});
        }
        setenv("HOME", m_dir.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir + "/data-home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir + "/config-home").c_str(), 1);
        CGameLog::GetInstance().SetFileName(m_dir + "/Log.html");
        CGameLog::GetInstance().WriteHeader();

        platform::test::ResetAll();
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
        m_hge->Random_Seed(1234);
        Input().Reset();

        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_engine->m_hge = m_hge;
        m_engine->m_screenWidth = 1024;
        m_engine->m_screenHeight = 768;
        m_manager = m_engine->m_entityManager;

        RunStartupRegistrations();
        // Declared once per process (a game started by an earlier test declares them too).
        static bool declared = false;
        if (!declared && Global("Vector") == "nil")
            RegisterGameManagerScriptClasses();
        declared = true;
        m_console.clear();
        CScriptManager::GetInstance()->SetConsoleSinks(
            [this](const std::string& line) { m_console.push_back(line); }, [] {});
        Run("calls = {}");
    }

    void TearDown() override
    {
        DeleteManager();
        m_engine.reset();
        g_engine = nullptr;
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount) << "entities leaked";
        CScriptManager::GetInstance()->SetConsoleSinks(nullptr, nullptr);
        Run("play_field = nil calls = {}");
        for (HTEXTURE texture : m_textures)
            m_hge->Texture_Free(texture);
        m_textures.clear();
        Input().Reset();
        m_hge->System_Shutdown();
        m_hge->Release();
        platform::test::ResetAll();
        CGameLog::GetInstance().SetFileName("");
        for (const Saved& s : m_saved)
        {
            if (s.present)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Every entity goes, in registration order, as at exit.
    void DeleteManager()
    {
        if (m_engine && m_engine->m_entityManager)
        {
            delete m_engine->m_entityManager;
            m_engine->m_entityManager = nullptr;
        }
        m_manager = nullptr;
    }

    // New entities join the manager's list in one update and destroyed ones
    // are deleted at the start of the next.
    void DeleteDestroyed()
    {
        m_manager->Update(0);
        m_manager->Update(0);
    }

    static platform::input::CInputState& Input() { return platform::test::InputState(); }

    // The previous frame's edges go; the mouse is at (x, y) for this frame.
    void NewFrame(float x, float y)
    {
        Input().EndFrame();
        m_engine->m_mouseX = x;
        m_engine->m_mouseY = y;
        hgeInputEvent ev = {};
        ev.type = INPUT_MOUSEMOVE;
        ev.x = x;
        ev.y = y;
        Input().Apply(ev);
    }
    // At the mouse position of the frame (button events carry it).
    void Button(int vk, bool down)
    {
        hgeInputEvent ev = {};
        ev.type = down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP;
        ev.key = vk;
        ev.x = m_engine->m_mouseX;
        ev.y = m_engine->m_mouseY;
        Input().Apply(ev);
    }

    HTEXTURE MakeTexture(int w, int h, const Texels& texels)
    {
        const HTEXTURE texture = m_hge->Texture_Create(w, h);
        EXPECT_NE(texture, 0u);
        DWORD* pixels = m_hge->Texture_Lock(texture, false);
        EXPECT_NE(pixels, nullptr);
        const int pitch = m_hge->Texture_GetWidth(texture);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[y * pitch + x] = texels(x, y);
        m_hge->Texture_Unlock(texture);
        m_textures.push_back(texture);
        return texture;
    }

    // A one-frame animation over the whole texture, hot spot in the centre.
    CAnimation* MakeAnimation(int w, int h, const Texels& texels, DWORD colour = 0xFFFFFFFFu,
                              float fps = 0.0f, int frames = 1)
    {
        const HTEXTURE texture = MakeTexture(w * frames, h, texels);
        CAnimation* animation = new CAnimation(TextureHandle(), frames, fps, 0, 0, float(w), float(h));
        animation->SetTexture(texture);
        animation->SetHotSpot(w * 0.5f, h * 0.5f);
        animation->SetColor(colour);
        return animation;
    }

    CGameObject* MakeObject(const std::string& name, float x, float y, float z = 0.0f,
                            const Texels& texels = Opaque(), int w = 8, int h = 8)
    {
        return new CGameObject(name, MakeAnimation(w, h, texels), x, y, z, 0.0f, 1.0f, 1.0f);
    }

    // Runs Lua text; a failure fails the test.
    void Run(const std::string& text)
    {
        lua_State* L = CScriptManager::GetInstance()->GetLuaState();
        auto lock = CScriptManager::GetInstance()->Lock();
        if (luaL_dostring(L, text.c_str()) != 0)
        {
            ADD_FAILURE() << "script failed: " << lua_tostring(L, -1) << "\n" << text;
            lua_pop(L, 1);
        }
    }

    // A global as text ("nil" for nil, numbers in Lua's own form).
    std::string Global(const std::string& expression)
    {
        Run("__probe = tostring(" + expression + ")");
        lua_State* L = CScriptManager::GetInstance()->GetLuaState();
        lua_getglobal(L, "__probe");
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return value;
    }

    // The journal the recording scripts fill ("rec"), joined by " | ".
    std::string Calls() { return Global("table.concat(calls, ' | ')"); }
    void ClearCalls() { Run("calls = {}"); }

    std::string Log() const
    {
        std::ifstream in(m_dir + "/Log.html", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
    int ConsoleErrors(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : m_console)
            n += line.find(part) != std::string::npos;
        return n;
    }

    // The framebuffer pixel after drawing draw on black.
    DWORD PixelAfter(int x, int y, const std::function<void()>& draw)
    {
        EXPECT_TRUE(m_hge->Gfx_BeginScene());
        m_hge->Gfx_Clear(0xFF000000u);
        draw();
        m_hge->Gfx_EndScene();
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        return pixels && x >= 0 && y >= 0 && x < w && y < h ? pixels[y * w + x] : 0xDEADBEEFu;
    }

    HGE* m_hge = nullptr;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
    EntityManager* m_manager = nullptr;
    std::string m_dir;
    std::vector<std::string> m_console;
    int m_baseCount = 0;

  private:
    struct Saved
    {
        const char* name;
        std::string value;
        bool present;
    };
    std::vector<Saved> m_saved;
    std::vector<HTEXTURE> m_textures;
};

// Lua helpers for the recording scripts: rec(text) appends to "calls",
// nm(object) gives its name or "nil".
inline const char* RecorderPrelude()
{
    return "calls = {}\n"
           "function rec(s) calls[#calls + 1] = s end\n"
           "function nm(o) if o == nil then return 'nil' end return o:GetName() end\n";
}
} // namespace scenetest

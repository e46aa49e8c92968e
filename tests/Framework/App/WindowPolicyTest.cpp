// The window policy as the player meets it: forced full screen, refused
// windowed mode, Alt+Enter through the application's veto, focus changes,
// and the cursor display modes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fstream>
#include <sys/stat.h>

extern "C"
{
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Platform/Test/TestApi.h"

namespace
{
const char* const kForcing = "Your screen resolution is not supported for windowed game mode.\n"
                             "Game will be automatically switched to full screen.";
const char* const kCannot = "The game cannot be switched to windowed mode\n"
                            "because your screen resolution is not supported.";

// A global because the HGE callback is a plain function without captured state. Each table row
// sets it back to zero before installing the hook.
int g_switchNotices = 0;
// Counts the call, then passes on the application's own answer, so its veto still decides whether
// the switch happens.
bool CountingSwitchNotice()
{
    ++g_switchNotices;
    return FullScreenChangedFunc();
}

struct SPolicyCase
{
    int desktopW, desktopH;
    bool startWindowed;
    const char* action; // "start", "setwindowed", "altenter", "focus800"
    bool fullScreenAfter;
    std::vector<std::string> boxes;    // message boxes (before the game is initialised)
    std::vector<std::string> scripted; // "code:text" handed to the script "DisplayMessage"
    int switchNotices;
};

// Records what reaches the script "DisplayMessage".
const char* const kInit =
    "messages = {}\n"
    "function DisplayMessage(caption, text, code) messages[#messages + 1] = code .. ':' .. text end\n"
    "function PreloadSounds() end\n"
    "function StartApplication() end\n"
    "function AppFocusLost() end\n"
    "function AppFocusGain() end\n"
    "function FullScreenChange() end\n";

std::vector<std::string> ScriptedMessages()
{
    std::vector<std::string> texts;
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    lua_getglobal(L, "messages");
    for (int i = 1; lua_istable(L, -1); ++i)
    {
        lua_rawgeti(L, -1, i);
        if (!lua_isstring(L, -1))
        {
            lua_pop(L, 1);
            break;
        }
        texts.push_back(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return texts;
}

// Must run before Boot so that the settings exist when the game starts. The folder has to end in a
// slash, because both the last mkdir and the file name depend on it.
void WriteIni(CGameHarness& harness, bool windowed)
{
    const std::string folder = harness.SaveFolder();
    std::string path;
    // Creates the parents one by one: "/a/b/" gives "/a", then "/a/b". Starting at 1 skips the
    // root slash, and mkdir failing on a folder that already exists is ignored.
    for (size_t i = 1; i < folder.size(); ++i)
        if (folder[i] == '/')
            mkdir(folder.substr(0, i).c_str(), 0700);
    std::ofstream out(folder + "app.ini", std::ios::binary);
    out << "[SYSTEM]\nWindowed=" << (windowed ? 1 : 0) << "\nSysCursor=0\n";
}
} // namespace

TEST(WindowPolicy, Table)
{
    const SPolicyCase cases[] = {
        // Once the game is initialised the refused window goes to the script
        // with code 57; the forcing notice is always a box.
        {1024, 768, true, "start", true, {kForcing}, {}, 0},
        {1024, 768, false, "start", true, {}, {}, 0},
        {1024, 768, false, "setwindowed", true, {}, {std::string("57:") + kCannot}, 0},
        {1024, 768, false, "altenter", true, {}, {std::string("57:") + kCannot}, 0},
        {1280, 1024, true, "start", false, {}, {}, 0},
        {1280, 1024, false, "setwindowed", false, {}, {}, 0},
        {1280, 1024, false, "altenter", false, {}, {}, 1},
        {1280, 1024, true, "altenter", true, {}, {}, 1},
        {1280, 1024, true, "focus800", true, {kForcing}, {}, 0}, // always a box
    };
    for (const SPolicyCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH) +
                     (c.startWindowed ? " windowed " : " full ") + c.action);
        CGameHarness::SOptions options;
        options.desktopWidth = c.desktopW;
        options.desktopHeight = c.desktopH;
        options.gameInit = kInit;
        CGameHarness harness(options);
        WriteIni(harness, c.startWindowed);
        ASSERT_TRUE(harness.Boot());
        // One script state serves every case of the process.
        CScriptManager::GetInstance()->DoString("messages = {}");
        GameApp* app = harness.App();
        // A first run has no player yet and starts full screen; a player who prefers a
        // window gets one where the desktop allows it.
        if (c.startWindowed && !app->IsWindowTooLarge())
            app->SetFullScreen(false);
        g_switchNotices = 0;
        app->GetHge()->System_SetState(HGE_FULLSCREENCHANGEDFUNC, CountingSwitchNotice);

        const std::string action = c.action;
        if (action == "setwindowed")
            app->SetFullScreen(false);
        else if (action == "altenter")
        {
            platform::test::PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
            platform::test::PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
            harness.RunFrames(2);
        }
        else if (action == "focus800")
        {
            platform::test::SetDesktopSize(800, 600);
            app->FocusLost();
            app->FocusGain();
        }
        std::vector<std::string> texts;
        for (const auto& box : harness.m_boxes)
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(ScriptedMessages(), c.scripted);
        EXPECT_EQ(app->IsFullScreen(), c.fullScreenAfter);
        EXPECT_EQ(g_switchNotices, c.switchNotices);
    }
}

TEST(WindowPolicy, SetFullScreenWhenAlreadyFullDoesNothing)
{
    CGameHarness harness;
    WriteIni(harness, false);
    ASSERT_TRUE(harness.Boot());
    harness.App()->SetFullScreen(true);
    EXPECT_TRUE(harness.App()->IsFullScreen());
    EXPECT_TRUE(harness.m_boxes.empty());
}

TEST(CursorMode, ModesSetTheSystemCursorAndRepeatsChangeNothing)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    GameApp* app = harness.App();
    HGE* hge = app->GetHge();
    // Modes 0 and 1 hide the system cursor; 2, 3 and 4 show it. The order 0, 2, 1, 3 flips the
    // expected flag at each step, so a mode that left it alone would be noticed.
    struct
    {
        int mode;
        bool hidden;
    } cases[] = {{0, true}, {2, false}, {1, true}, {3, false}, {4, false}};
    for (const auto& c : cases)
    {
        app->SetCursorMode(static_cast<ECursorDisplayMode>(c.mode));
        EXPECT_EQ(app->GetCursorMode(), c.mode);
        EXPECT_EQ(hge->System_GetState(HGE_HIDEMOUSE), c.hidden) << c.mode;
    }
    // An unknown mode is only stored; the system cursor stays as it was.
    app->SetCursorMode(static_cast<ECursorDisplayMode>(7));
    EXPECT_EQ(app->GetCursorMode(), 7);
    EXPECT_FALSE(hge->System_GetState(HGE_HIDEMOUSE));
    // Setting the current mode again touches nothing.
    hge->System_SetState(HGE_HIDEMOUSE, true);
    app->SetCursorMode(static_cast<ECursorDisplayMode>(7));
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
}

/*
 * Runs the game's life cycle on top of CApplication. The constructor sets the window and data
 * settings and installs a cursor adapter through which screens change the cursor; the destructor
 * withdraws it. Init brings up texts, engine, volumes, profiles, script classes, fonts and cursor
 * in that order, then hands over to the script "StartApplication". Update serves the console key,
 * a delayed cursor change and the game manager's timer before the base class's own update. The
 * AppInitialised flag decides whether messages, focus changes and full-screen changes reach
 * scripts, and PerformExit saves the profiles.
 */
#include "Base/GameApp.h"

#include <fstream>

#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Player.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptFunctionThread.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/Font.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Os/Cursors.h"
#include "Platform/Os/MessageBox.h"
#include "Screens/CursorControl.h"
#include "Screens/MovieScreen.h"

namespace
{
// The system cursor each named cursor shows; other names keep the arrow.
HCURSOR SystemCursorFor(const std::string& name)
{
    using namespace platform::os;
    // A name missing here, "CursorDefault" for instance, ends in a null result, and
    // SetCustomCursor then sets no system cursor on the new CCursor.
    static const struct
    {
        const char* name;
        int resource;
    } table[] = {{"CursorGlass", 107},     {"CursorLeft", 104},   {"CursorRight", 108},
                 {"CursorUp", 111},        {"CursorDown", 102},   {"CursorUpRight", 110},
                 {"CursorDownRight", 109}, {"CursorUpLeft", 106}, {"CursorDownLeft", 105}};
    if (name == "CursorActive")
        return LoadSystemCursor(IDC_HAND);
    for (const auto& entry : table)
        if (name == entry.name)
            return LoadCursorResource(entry.resource);
    return nullptr;
}

// The game's fonts: loaded once and kept, opaque white, with their tracking
// (and line spacing where it differs from the font's own).
void SetUpFonts()
{
    // Zero spacing is a marker, so this table cannot ask for a spacing of exactly 0. For example,
    // comics.fnt gets tracking -3 and spacing 0.5, while main.fnt gets tracking -7 and keeps its
    // own spacing.
    static const struct
    {
        const char* file;
        float tracking;
        float spacing; // 0: unchanged
    } fonts[] = {{"data/Font/options.fnt", -8.0f, 0},       {"data/Font/Parisian_45.fnt", -5.0f, 0},
                 {"data/Font/minion_pro_20.fnt", -7.0f, 0}, {"data/Font/default.fnt", -8.0f, 0},
                 {"data/Font/comics.fnt", -3.0f, 0.5f},     {"data/Font/Score.fnt", -8.0f, 0.5f},
                 {"data/Font/default14.fnt", -8.0f, 0},     {"data/Font/defaultcontourless.fnt", -8.0f, 0},
                 {"data/Font/main.fnt", -7.0f, 0}};
    CResourceManager* cache = CResourceManager::GetInstance();
    for (const auto& entry : fonts)
    {
        FontHandle handle = cache->GetFont(entry.file, true);
        hgeFont* font = handle.Get();
        // A font that cannot be had is skipped, and the rest of the table is still set up.
        if (!font)
            continue;
        font->SetColor(0xFFFFFFFF);
        font->SetTracking(entry.tracking);
        if (entry.spacing != 0)
            font->SetSpacing(entry.spacing);
    }
    cache->GetFont("data/Font/numbers.fnt", true);
    cache->GetFont("data/Font/main.fnt", true);
}

// The application's cursor as the screens see it.
class CGameAppCursor : public CCursorControl
{
  public:
    void SetCustomCursor(const std::string& name) override
    {
        // Null once the application is being destroyed; a late request from a screen then does
        // nothing.
        if (m_app)
            m_app->SetCustomCursor(name);
    }
    void SetApp(GameApp* app) { m_app = app; }

  private:
    GameApp* m_app = nullptr;
};

CGameAppCursor& AppCursor()
{
    // A function static outlives the GameApp, so the pointer handed to CCursorControl never refers
    // to a destroyed member of the application.
    static CGameAppCursor cursor;
    return cursor;
}
} // namespace

GameApp::GameApp() : m_pendingCursorDelay(0), m_appState(0)
{
    m_screenWidth = 1024.0f;
    m_screenHeight = 768.0f;
    // May come back empty after a message box; start-up goes on all the same.
    m_saveFolder = FindStorageFolder("Vastmoor\\Hollowmere\\release\\");
    m_iconId = 101;
    m_title = "Duskfold: Hollowmere - Mossgate";
    m_version = " build 15Apr11";
    m_resourceScript = "data\\Resource\\main.res";
    AppCursor().SetApp(this);
    CCursorControl::Set(&AppCursor());
}

GameApp::~GameApp()
{
    // The adapter is withdrawn first and only then loses its application, so no screen is left
    // with a cursor control that leads to a half-destroyed GameApp.
    CCursorControl::Set(nullptr);
    AppCursor().SetApp(nullptr);
    // No screen reports to the game manager during the teardown.
    if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        manager->DetachAllScreens();
    m_cursors.clear();
    m_pendingCursorName.clear();
}

bool GameApp::Init()
{
    // Done ahead of CApplication::Init, so the texts are already loaded while the base class
    // starts up.
    StringManager::GetInstance()->LoadWithDefaults("data\\text\\English.txt");
    if (!CApplication::Init())
        return false;
    SetCursorMode(CursorImage);
    // Needs the engine and audio manager, hence after CApplication::Init. The ini volumes, or 0.2
    // and 0.5 without an entry, hold only until LoadPlayers below, which applies the current
    // profile's volumes or 0.5 for both when there is no current profile.
    m_audioManager->SetMusicVolume(m_hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.2f), true);
    m_audioManager->SetSoundVolume(m_hge->Ini_GetFloat("SYSTEM", "SoundVolume", 0.5f));
    // The game manager registers the game's script API and runs the entry script.
    CGameManager* manager = CSingleton<CGameManager>::Instance();
    // Must come before LoadPlayers, which reads the path set here.
    manager->SetPlayersFile("data\\users.xml");
    manager->LoadPlayers();
    // The console exists from here on (an earlier script error may have made it).
    CConsole::GetInstance();
    // From here on DisplayMessage calls the script instead of showing a message box, and the focus
    // handlers call their scripts. The flag is therefore raised only after the game manager exists
    // and has run the entry script.
    m_appState |= AppInitialised;
    // The class has to be known to luabind before SetGameAppScriptGlobals hands a GameApp object
    // to Lua.
    RegisterGameAppScriptClass();
    SetGameAppScriptGlobals(this);
    SetUpFonts();
    CScriptManager::GetInstance()->CallFunction("PreloadSounds");
    m_hge->System_SetState(HGE_DONTSUSPEND, true);
    m_hge->System_SetState(HGE_TEXTURECLAMP, false);
    m_drawCursorSprite = false;
    SetCustomCursor("CursorDefault");
    // Last, so that the script finds profiles, globals, fonts and the default cursor in place.
    CScriptManager::GetInstance()->CallFunction("StartApplication");
    return true;
}

bool GameApp::Update(float dt)
{
    // Tested before the plain key, because the key is down in both cases: with Shift it takes a
    // snapshot and leaves the console as it is.
    if (m_hge->Input_GetKeyState(HGEK_SHIFT) && m_hge->Input_KeyDown(HGEK_GRAVE))
    {
        m_hge->System_Snapshot();
    }
    else if (m_hge->Input_KeyDown(HGEK_GRAVE))
    {
        CConsole* console = CConsole::GetInstance();
        if (console->IsVisible())
        {
            console->SetVisible(false);
            console->SetInactive(true);
        }
        else
        {
            console->Activate();
            console->SetVisible(true);
        }
    }
    // An empty name means that no change is waiting. With a delay of 0.5 and frames of 0.2 the
    // rest goes 0.3, 0.1, then below zero, so the cursor changes on the third frame; a delay of 0
    // changes it on the next Update.
    if (!m_pendingCursorName.empty())
    {
        const float left = m_pendingCursorDelay - dt;
        if (left <= 0)
        {
            m_pendingCursorDelay = 0;
            // Copied because SetCustomCursor takes a reference, and the member is emptied before
            // the call.
            const std::string name = m_pendingCursorName;
            m_pendingCursorName.clear();
            SetCustomCursor(name);
        }
        else
        {
            m_pendingCursorDelay = left;
        }
    }
    // This timer also carries the 1.5 second action that FocusLost adds, so that action runs only
    // while Update is being called.
    if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        manager->GetTimer().Update(dt);
    return CApplication::Update(dt);
}

bool GameApp::Render()
{
    CApplication::Render();
    return false;
}

bool GameApp::FocusLost()
{
    CApplication::FocusLost();
    // The worker thread may hold the script state: no script call then.
    if (IsInitialised() && g_scriptFunctionThreads.IsEmpty())
    {
        CScriptManager::GetInstance()->CallFunction("AppFocusLost");
        // Keeps frames coming without focus. If the engine suspended at once, Update would stop
        // and the delayed action below would not run until focus returned.
        m_hge->System_SetState(HGE_DONTSUSPEND, true);
        CMovieScreen::ForgetSuspendOwner();
        // The game runs on for a moment, then lets the engine suspend.
        if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        {
            // The game manager's timer outlives the application: the action
            // finds the application when it runs.
            manager->GetTimer().Add(
                []
                {
                    if (GameApp* app = GetGameApp())
                        app->SetDontSuspend(false);
                    CMovieScreen::ForgetSuspendOwner();
                },
                1.5f, TIMER_LABEL, false, 0.0f, -1.0f);
        }
    }
    return false;
}

bool GameApp::FocusGain()
{
    CApplication::FocusGain();
    if (IsInitialised() && g_scriptFunctionThreads.IsEmpty())
    {
        CScriptManager::GetInstance()->CallFunction("AppFocusGain");
        // The action added by FocusLost may still be waiting; it sets the same value, so it does
        // not undo this.
        m_hge->System_SetState(HGE_DONTSUSPEND, false);
        CMovieScreen::ForgetSuspendOwner();
    }
    return false;
}

void GameApp::DisplayMessage(std::string caption, std::string text)
{
    if (!IsInitialised())
    {
        CApplication::DisplayMessage(caption, text);
        return;
    }
    // The message is recognised by its localized text, so the caller must pass exactly the string
    // found under this key; any other text gets -1.
    const int code = text == StringManager::GetInstance()->GetString("CANNOT_SWITCH_WINDOWED") ? 57 : -1;
    CallDisplayMessageScript(caption, text, code);
}

void GameApp::OnFullScreenChange()
{
    if (IsInitialised())
        CScriptManager::GetInstance()->CallFunction("FullScreenChange");
    CApplication::OnFullScreenChange();
    // Recorded after the base class has handled the change, and read back from the engine, so the
    // profile holds the mode really in use.
    if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        if (SPlayer* player = manager->GetCurrPlayer())
            player->m_preferences.m_fullScreen = IsFullScreen();
}

void GameApp::OpenUrlFromFile(const std::string& path)
{
    std::ifstream in(path.c_str());
    if (!in)
        return;
    // Reading stops at the first white space: a file holding "one two" gives "one".
    std::string word;
    in >> word;
    in.close();
    // Only web addresses reach the desktop; anything else is logged there.
    OpenWithShell(word);
}

bool GameApp::Exit()
{
    PerformExit();
    return false;
}

// Profiles have to be saved here, since the game manager's destructor sets the records aside
// without writing them.
void GameApp::PerformExit()
{
    m_quit = true;
    // The ini key is the inverse of IsFullScreen: 1 for a window, 0 for full screen.
    // CGameManager::SetFullScreen writes the same key.
    m_hge->Ini_SetInt("SYSTEM", "Windowed", m_hge->System_GetState(HGE_WINDOWED) ? 1 : 0);
    if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        manager->SavePlayers();
}

bool GameApp::IsFullScreen()
{
    return !m_hge->System_GetState(HGE_WINDOWED);
}

void GameApp::SetDontSuspend(bool dontSuspend)
{
    m_hge->System_SetState(HGE_DONTSUSPEND, dontSuspend);
}

void GameApp::SetCustomCursor(const std::string& name)
{
    // Asking for the cursor already shown returns early, so calling this each frame does no work.
    if (CCursor* current = GetCurrentCursor())
        if (current->GetName() == name)
            return;
    // The first request for a name creates an empty slot, which is filled below; later requests
    // reuse that cursor. A delayed change still waiting is not cancelled here and takes over when
    // its time is up.
    CPointer<CCursor>& slot = m_cursors[name];
    if (!slot)
    {
        CCursor* cursor = new CCursor();
        slot = cursor;
        cursor->SetName(name);
        // Null without loaded resources or without an animation of that name; the cursor is then
        // kept without one.
        hgeAnimation* animation = m_hgeResources ? m_hgeResources->GetAnimation(name.c_str()) : nullptr;
        if (animation)
        {
            cursor->SetAnimation(animation);
            animation->Play();
        }
        if (HCURSOR system = SystemCursorFor(name))
            cursor->SetSystemCursor(system);
        if (name == "CursorDefault")
            cursor->SetShowBesideSystemCursor(false);
    }
    SetCurrentCursor(slot.Get());
}

void GameApp::SetCustomCursor(const std::string& name, float delay)
{
    // There is one waiting change only: a second call replaces the name and restarts the delay.
    m_pendingCursorName = name;
    m_pendingCursorDelay = delay;
}

std::string FindStorageFolder(const std::string& subPath)
{
    const std::string folder = GetSpecialFolderPath(CSIDL_APPDATA, subPath);
    if (!folder.empty() && IsFolderWritable(folder))
        return folder;
    platform::os::ShowMessageBox(nullptr, "Storage path error", "Unable to find suitable folder to save data",
                                 platform::os::MB_ICON_NONE);
    return std::string();
}

GameApp* GetGameApp()
{
    // An unchecked cast: g_engine must be a GameApp or null, and null stays null, which callers
    // test for.
    return static_cast<GameApp*>(g_engine);
}

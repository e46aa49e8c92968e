#include "Base/GameApp.h"

#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/Console.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Os/Cursors.h"
#include "Platform/Os/MessageBox.h"

namespace
{
// The system cursor each named cursor shows; other names keep the arrow.
HCURSOR SystemCursorFor(const std::string& name)
{
    using namespace platform::os;
    static const struct
    {
        const char* name;
        int resource;
    } table[] = {{"CursorGlass", 107}, {"CursorLeft", 104},      {"CursorRight", 108},
                 {"CursorUp", 111},    {"CursorDown", 102},      {"CursorUpRight", 110},
                 {"CursorDownRight", 109}, {"CursorUpLeft", 106}, {"CursorDownLeft", 105}};
    if (name == "CursorActive")
        return LoadSystemCursor(IDC_HAND);
    for (const auto& entry : table)
        if (name == entry.name)
            return LoadCursorResource(entry.resource);
    return nullptr;
}
} // namespace

GameApp::GameApp() : m_pendingCursorDelay(0), m_appState(0)
{
    m_screenWidth = 1024.0f;
    m_screenHeight = 768.0f;
    m_saveFolder = FindStorageFolder("Vastmoor\\Hollowmere\\release\\");
    m_iconId = 101;
    m_title = "Duskfold: Hollowmere - Mossgate";
    m_version = " build 15Apr11";
    m_resourceScript = "data\\Resource\\main.res";
}

GameApp::~GameApp()
{
    // No screen reports to the game manager during the teardown.
    if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        manager->DetachAllScreens();
    m_cursors.clear();
    m_pendingCursorName.clear();
}

bool GameApp::Init()
{
    StringManager::GetInstance()->LoadWithDefaults("data\\text\\English.txt");
    if (!CApplication::Init())
        return false;
    SetCursorMode(CursorImage);
    m_audioManager->SetMusicVolume(m_hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.2f), true);
    m_audioManager->SetSoundVolume(m_hge->Ini_GetFloat("SYSTEM", "SoundVolume", 0.5f));
    // The game manager registers the game's script API and runs the entry script.
    CGameManager* manager = CSingleton<CGameManager>::Instance();
    manager->SetPlayersFile("data\\users.xml");
    manager->LoadPlayers();
    // The console exists from here on (an earlier script error may have made it).
    CConsole::GetInstance();
    m_appState |= AppInitialised;
    CScriptManager::GetInstance()->CallFunction("PreloadSounds");
    m_hge->System_SetState(HGE_DONTSUSPEND, true);
    m_hge->System_SetState(HGE_TEXTURECLAMP, false);
    m_drawCursorSprite = false;
    SetCustomCursor("CursorDefault");
    CScriptManager::GetInstance()->CallFunction("StartApplication");
    return true;
}

bool GameApp::Update(float dt)
{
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
    if (!m_pendingCursorName.empty())
    {
        const float left = m_pendingCursorDelay - dt;
        if (left <= 0)
        {
            m_pendingCursorDelay = 0;
            const std::string name = m_pendingCursorName;
            m_pendingCursorName.clear();
            SetCustomCursor(name);
        }
        else
        {
            m_pendingCursorDelay = left;
        }
    }
    if (CGameManager* manager = CSingleton<CGameManager>::Peek())
        manager->GetTimer().Update(dt);
    return CApplication::Update(dt);
}

bool GameApp::Render()
{
    CApplication::Render();
    return false;
}

bool GameApp::Exit()
{
    PerformExit();
    return false;
}

void GameApp::PerformExit()
{
    m_quit = true;
    m_hge->Ini_SetInt("SYSTEM", "Windowed", m_hge->System_GetState(HGE_WINDOWED) ? 1 : 0);
    if (CGameManager* manager = CSingleton<CGameManager>::Peek()) manager->SavePlayers();
}

bool GameApp::IsFullScreen() { return !m_hge->System_GetState(HGE_WINDOWED); }

void GameApp::SetDontSuspend(bool dontSuspend) { m_hge->System_SetState(HGE_DONTSUSPEND, dontSuspend); }

void GameApp::SetCustomCursor(const std::string& name)
{
    if (CCursor* current = GetCurrentCursor())
        if (current->GetName() == name)
            return;
    CPointer<CCursor>& slot = m_cursors[name];
    if (!slot)
    {
        CCursor* cursor = new CCursor();
        slot = cursor;
        cursor->SetName(name);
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

GameApp* GetGameApp() { return static_cast<GameApp*>(g_engine); }

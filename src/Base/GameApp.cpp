#include "Base/GameApp.h"

#include "Framework/Core/StringManager.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Os/MessageBox.h"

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

GameApp::~GameApp() { m_pendingCursorName.clear(); }

bool GameApp::Init()
{
    StringManager::GetInstance()->LoadWithDefaults("data\\text\\English.txt");
    if (!CApplication::Init())
        return false;
    SetCursorMode(CursorImage);
    m_audioManager->SetMusicVolume(m_hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.2f), true);
    m_audioManager->SetSoundVolume(m_hge->Ini_GetFloat("SYSTEM", "SoundVolume", 0.5f));
    m_appState |= AppInitialised;
    m_hge->System_SetState(HGE_DONTSUSPEND, true);
    m_hge->System_SetState(HGE_TEXTURECLAMP, false);
    m_drawCursorSprite = false;
    return true;
}

bool GameApp::Update(float dt)
{
    if (m_hge->Input_GetKeyState(HGEK_SHIFT) && m_hge->Input_KeyDown(HGEK_GRAVE))
        m_hge->System_Snapshot();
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
}

bool GameApp::IsFullScreen() { return !m_hge->System_GetState(HGE_WINDOWED); }

void GameApp::SetDontSuspend(bool dontSuspend) { m_hge->System_SetState(HGE_DONTSUSPEND, dontSuspend); }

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

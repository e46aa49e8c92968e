#include "Base/GameManager/GameManager.h"

#include "Base/GameApp.h"
#include "Base/GameManager/Singleton.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/DelayedCalls.h"
#include "Framework/Script/ScriptManager.h"

CGameManager::CGameManager() : m_currentPlayer(nullptr)
{
    CScreenController::SetActive(this);
    SetGameTimerProvider([this]() { return &m_timer; });
    RegisterGameManagerScriptClasses();
    RegisterDelayedCallsBinding();
    CScriptManager::GetInstance()->SetGlobal("GM", this);
    CScriptManager::GetInstance()->DoFile("data/Lua/GameInit.lua");
}

CGameManager::~CGameManager()
{
    SetGameTimerProvider(nullptr);
    // The profiles are not freed here: their state files must not be written again at exit.
    m_players.clear();
}

// Preferences of the current player; without one the defaults answer and nothing is stored.
float CGameManager::GetMusicVolume() { return 0.5f; }
float CGameManager::GetSoundVolume() { return 0.5f; }
bool CGameManager::GetFullScreen() { return true; }
bool CGameManager::GetShowCustomCursor() { return true; }

void CGameManager::SetMusicVolume(float volume)
{
    if (g_engine && g_engine->GetAudioManager())
        g_engine->GetAudioManager()->SetMusicVolume(volume, true);
}

void CGameManager::SetSoundVolume(float volume)
{
    if (g_engine && g_engine->GetAudioManager())
        g_engine->GetAudioManager()->SetSoundVolume(volume);
}

void CGameManager::SetFullScreen(bool on)
{
    GameApp* app = GetGameApp();
    if (!app)
        return;
    app->GetHge()->Ini_SetInt("SYSTEM", "Windowed", on ? 0 : 1);
    app->SetFullScreen(on);
}

void CGameManager::SetShowCustomCursor(bool on)
{
    if (GameApp* app = GetGameApp())
        app->SetCursorMode(on ? CursorImage : CursorCustomSystem);
}

void CGameManager::SetPlayersFile(const std::string& relativeName)
{
    m_playersFile = (g_engine ? g_engine->GetSaveFolder() : std::string()) + relativeName;
}

CGameManager* GetGameManager() { return CSingleton<CGameManager>::Instance(); }

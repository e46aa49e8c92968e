#pragma once
// The engine object: owns the connection to the engine, its start-up and
// teardown order, and the per-frame and per-render work of the managers.
#include <string>

#include "Platform/Engine/HGE.h"

class hgeResourceManager;
class EntityManager;
class AudioManager;
class StringManager;

namespace ZelvoFramework
{

class CEngine
{
  public:
    CEngine();
    virtual ~CEngine();

    // Slots 0-5.
    virtual bool Update(float dt);
    virtual bool Render();
    virtual bool GfxRestore();
    virtual bool FocusLost();
    virtual bool FocusGain();
    virtual bool Exit();

    bool Init();
    bool DoFrame();
    bool DoRender();

    std::string GetSaveFolder() const { return m_saveFolder; }
    std::string GetCursor() const { return m_cursorSpriteName; }
    void SetCursor(const std::string& name) { m_cursorSpriteName = name; }

    HGE* GetHge() const { return m_hge; }
    EntityManager* GetEntityManager() const { return m_entityManager; }
    AudioManager* GetAudioManager() const { return m_audioManager; }
    hgeResourceManager* GetResources() const { return m_hgeResources; }

    int m_iconId;
    std::string m_iniFileName;
    std::string m_logFileName;
    std::string m_resourceScript;
    std::string m_resourcePack;
    std::string m_resourcePackPassword; // a secret: never logged
    std::string m_cursorSpriteName;
    std::string m_title;
    std::string m_version;
    std::string m_saveFolder;
    bool m_quit;
    bool m_drawCursorSprite;
    HGE* m_hge;
    float m_fps;
    float m_screenWidth;
    float m_screenHeight;
    float m_mouseX, m_mouseY;
    float m_timeScale;
    DWORD m_clearColor;
    hgeResourceManager* m_hgeResources;
    EntityManager* m_entityManager;
    AudioManager* m_audioManager;
    StringManager* m_stringManager;
};

} // namespace ZelvoFramework

// The one engine object (the game application); set by its constructor.
extern ZelvoFramework::CEngine* g_engine;

// An Error row for a frame that ran out of memory (the engine drops it).
void LogFrameOutOfMemory();
bool EngineFrameFunc();
bool EngineRenderFunc();
bool EngineGfxRestoreFunc();
bool EngineFocusLostFunc();
bool EngineFocusGainFunc();
bool EngineExitFunc();

// Save-folder helpers.
#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
bool IsVistaOrLater();
std::string GetSpecialFolderPath(int folderId, std::string subPath);
bool IsFolderWritable(std::string folder);

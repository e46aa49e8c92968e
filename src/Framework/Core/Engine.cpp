/*
 * Sets up HGE and the managers, runs each frame and takes everything down again. Derived classes
 * fill in the settings between construction and Init, which reads them in a fixed order: log and
 * ini paths first, then the window, then resources and managers. HGE calls the free functions near
 * the end, which forward to the engine in g_engine; DoFrame updates the managers before the
 * virtual Update, and DoRender draws in the same order. The destructor releases the pieces while
 * HGE is still running and lets go of HGE last. The remaining helpers find and test folders for
 * saved data.
 */
#include "Framework/Core/Engine.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>

#include "Framework/Core/GameLog.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Media/Track.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Sprite.h"
#include "Platform/Log/Log.h"
#include "Platform/Os/MessageBox.h"
#include "Platform/Os/UserFolders.h"

ZelvoFramework::CEngine* g_engine = nullptr;

namespace
{
// The platform log sink that was set before Init put its own over it.
std::weak_ptr<platform::logging::Sink> g_engineLogSink;

// One engine log line with its prefix and one HTML row with the bare text.
enum ELogLevel
{
    // The values index the prefixes array in LogPair, so both must keep the same order:
    // LOG_WARNING is 1 and picks "-WARNING: ".
    LOG_HINT,
    LOG_WARNING,
    LOG_ERROR
};

void LogPair(HGE* hge, ELogLevel level, const std::string& text)
{
    static const char* const prefixes[] = {"----HINT: ", "-WARNING: ", "ERORR: "};
    // Without HGE the line still reaches the HTML log, which the destructor relies on when Init
    // did not get far.
    if (hge)
        hge->System_Log("%s%s", prefixes[level], text.c_str());
    CGameLog& log = CGameLog::GetInstance();
    switch (level)
    {
    case LOG_HINT:
        log.Info(text);
        break;
    case LOG_WARNING:
        log.Warning(text);
        break;
    case LOG_ERROR:
        log.Error(text);
        break;
    }
}
} // namespace

namespace ZelvoFramework
{

// Creates no managers and does not touch HGE; that is left to Init, so the settings can still be
// changed after construction.
CEngine::CEngine()
    : m_iconId(0), m_iniFileName("app.ini"), m_logFileName("app.log"), m_cursorSpriteName("Cursor"),
      m_title("Vastmoor Application"), m_quit(false), m_drawCursorSprite(true), m_hge(nullptr), m_fps(300.0f),
      m_screenWidth(800.0f), m_screenHeight(600.0f), m_mouseX(0), m_mouseY(0), m_timeScale(1.0f),
      m_clearColor(0xFF000000), m_hgeResources(nullptr), m_entityManager(nullptr), m_audioManager(nullptr),
      m_stringManager(nullptr)
{
    g_engine = this;
}

bool CEngine::Update(float)
{
    return false;
}
bool CEngine::Render()
{
    return false;
}
bool CEngine::GfxRestore()
{
    return false;
}
bool CEngine::FocusLost()
{
    return false;
}
bool CEngine::FocusGain()
{
    return false;
}
// Returning true lets HGE go on closing the window.
bool CEngine::Exit()
{
    return true;
}

bool CEngine::Init()
{
    // A missing sound device is not fatal: the user is told and start-up goes on. The box has no
    // owner because there is no game window yet.
    m_audioManager = new AudioManager();
    if (!m_audioManager->OpenDevice())
        platform::os::ShowMessageBox(nullptr, "Warning",
                                     "Sound Card not detected. The game will continue without audio.",
                                     platform::os::MB_ICON_NONE);

    // This reference is held for the engine's whole life and released at the end of the
    // destructor.
    m_hge = hgeCreate(HGE_VERSION);

    m_hge->System_SetState(HGE_FRAMEFUNC, EngineFrameFunc);
    m_hge->System_SetState(HGE_RENDERFUNC, EngineRenderFunc);
    m_hge->System_SetState(HGE_GFXRESTOREFUNC, EngineGfxRestoreFunc);
    m_hge->System_SetState(HGE_FOCUSLOSTFUNC, EngineFocusLostFunc);
    m_hge->System_SetState(HGE_FOCUSGAINFUNC, EngineFocusGainFunc);
    m_hge->System_SetState(HGE_EXITFUNC, EngineExitFunc);

    // The parts are joined with no separator, so m_saveFolder must be empty or end with one:
    // "saves/" gives "saves/app.ini".
    const std::string iniPath = m_saveFolder + m_iniFileName;
    const std::string logPath = m_saveFolder + m_logFileName;
    // The copy in the save folder is never overwritten.
    if (!platform::files::FileExists(iniPath) && platform::files::FileExists(m_iniFileName))
        platform::files::CopyFile(m_iniFileName, iniPath);

    // Must come before the Ini_GetInt and Ini_GetFloat calls below, which read from this file.
    m_hge->System_SetState(HGE_INIFILE, iniPath.c_str());
    m_hge->System_SetState(HGE_LOGFILE, logPath.c_str());

    CGameLog& log = CGameLog::GetInstance();
    log.SetFileName(m_saveFolder + "Log.html");
    log.WriteHeader();
    // The audio layer's own messages (a file it cannot decode, a broken
    // stream) become Warning rows here and lines in the engine log.
    // Every other module's lines go where the engine sent them (its log).
    HGE* hge = m_hge;
    // The new sink has to forward to the old one, but the old one is known only when SetSink
    // returns. The lambda therefore captures a shared slot, and the assignment fills it
    // afterwards.
    auto engineSink = std::make_shared<platform::logging::Sink>();
    *engineSink = platform::logging::SetSink(
        [hge, engineSink](const char* source, const std::string& line)
        {
            // The source may be null, so it is tested before strcmp.
            if (source && std::strcmp(source, "audio") == 0)
            {
                if (hge)
                    hge->System_Log("-WARNING: Audio: %s", line.c_str());
                // The text comes from outside the engine and goes into an HTML file, so its markup
                // characters are escaped.
                CGameLog::GetInstance().Warning("Audio: " + CGameLog::Escape(line));
            }
            else if (*engineSink)
                (*engineSink)(source, line);
            else
                platform::logging::ToStderr(source, line);
        });
    // Only a weak reference is kept. The lambda owns the slot, so once another sink has replaced
    // and destroyed it, the destructor can tell and leaves the new one in place.
    g_engineLogSink = engineSink;

    log.Info("Production name: " + m_title + " " + "( version: " + m_version + " )");
    m_hge->System_Log("Production name: %s ( version: %s )", m_title.c_str(), m_version.c_str());

    m_hge->System_SetState(HGE_ICON, MAKEINTRESOURCE(m_iconId));
    m_hge->System_SetState(HGE_TITLE, m_title.c_str());
    m_hge->System_SetState(HGE_SCREENWIDTH, static_cast<int>(m_screenWidth));
    m_hge->System_SetState(HGE_SCREENHEIGHT, static_cast<int>(m_screenHeight));

    // A missing entry means 0, so the default is full screen.
    m_hge->System_SetState(HGE_WINDOWED, m_hge->Ini_GetInt("SYSTEM", "Windowed", 0) != 0);
    // The test is reversed: SysCursor missing or 0 hides the system pointer, which in turn lets
    // DoRender draw the cursor sprite.
    m_hge->System_SetState(HGE_HIDEMOUSE, m_hge->Ini_GetInt("SYSTEM", "SysCursor", 0) == 0);

    m_hge->System_SetState(HGE_FPS, static_cast<int>(m_fps));
    m_hge->System_SetState(HGE_SHOWSPLASH, false);
    // Sound goes through AudioManager, so HGE's own sound stays off.
    m_hge->System_SetState(HGE_USESOUND, false);

    // The window settings above must be in place by now. On failure the pieces made so far are
    // left to the destructor.
    if (!m_hge->System_Initiate())
    {
        LogPair(m_hge, LOG_ERROR, "Error HGE creating.");
        return false;
    }
    LogPair(m_hge, LOG_HINT, "HGE is created.");

    if (m_audioManager)
    {
        LogPair(m_hge, LOG_HINT, "AudioManager is created.");
        // The stored volumes are applied only when a device was opened; without one the manager
        // stays and a warning is logged.
        if (m_audioManager->HasDevice())
        {
            m_audioManager->SetSoundVolume(m_hge->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f));
            m_audioManager->SetMusicVolume(m_hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f), true);
            LogPair(m_hge, LOG_HINT, "Audio device is created.");
        }
        else
        {
            LogPair(m_hge, LOG_WARNING, "Audio device is NOT created.");
        }
    }

    // Attached before the resource script is opened, so that files inside the pack can be found. A
    // named pack that fails to attach ends Init, while a failed precache below is only a warning.
    if (!m_resourcePack.empty())
    {
        if (!m_hge->Resource_AttachPack(m_resourcePack.c_str(), m_resourcePackPassword.c_str()))
        {
            LogPair(m_hge, LOG_ERROR, "Error ResPack attaching.");
            return false;
        }
    }

    if (!m_resourceScript.empty())
    {
        m_hgeResources = new hgeResourceManager(m_resourceScript.c_str());
        m_hge->System_Log("----HINT: ResourceManager is created. Resource file: %s",
                          m_resourceScript.c_str());
        log.Info("ResourceManager is created. Resource file: " + m_resourceScript);
        if (m_hgeResources->Precache(1))
            LogPair(m_hge, LOG_HINT, "Init resource group is loaded.");
        else
            LogPair(m_hge, LOG_WARNING, "Init resource group is NOT loaded.");
    }
    else
    {
        LogPair(m_hge, LOG_WARNING, "Resource file is not used.");
    }

    m_entityManager = new EntityManager();
    LogPair(m_hge, LOG_HINT, "EntityManager is created.");

    m_stringManager = new StringManager();
    // Sixteen bytes hold any 32-bit int: at most 11 characters and the terminator. With Language=2
    // the key is "2", and that entry under LANGUAGES names the text file; a missing entry falls
    // back to the English one.
    char key[16];
    std::snprintf(key, sizeof key, "%d", m_hge->Ini_GetInt("SYSTEM", "Language", 0));
    m_stringManager->Load(m_hge->Ini_GetString("LANGUAGES", key, "data\\Text\\English.txt"));
    LogPair(m_hge, LOG_HINT, "StringManager is created.");
    return true;
}

bool CEngine::DoFrame()
{
    // The scale affects entities, audio and Update alike: at 0.5 a 0.016 s frame counts as 0.008
    // s.
    const float dt = m_hge->Timer_GetDelta() * m_timeScale;
    m_hge->Input_GetMousePos(&m_mouseX, &m_mouseY);
    if (m_entityManager)
        m_entityManager->Update(dt);
    if (m_audioManager)
        m_audioManager->Update(dt);
    // Comes last, so derived code sees this frame's mouse position and entity state.
    Update(dt);
    // HGE ends its loop when the frame function returns true.
    return m_quit;
}

bool CEngine::DoRender()
{
    m_hge->Gfx_BeginScene();
    m_hge->Gfx_Clear(m_clearColor);
    // Entities are drawn before the virtual Render, so what a derived class draws covers them.
    if (m_entityManager)
        m_entityManager->Render();
    Render();
    // The sprite replaces the system pointer, so it is drawn only while that is hidden and the
    // mouse is over the window. It comes last to stay on top; an unknown sprite name draws
    // nothing.
    if (m_hge->System_GetState(HGE_HIDEMOUSE) && m_hge->Input_IsMouseOver() && m_drawCursorSprite &&
        m_hgeResources)
    {
        if (hgeSprite* cursor = m_hgeResources->GetSprite(m_cursorSpriteName.c_str()))
            cursor->Render(m_mouseX, m_mouseY);
    }
    m_hge->Gfx_EndScene();
    return false;
}

CEngine::~CEngine()
{
    // Teardown runs after a failed Init too: every step tolerates a missing piece.
    delete m_stringManager;
    m_stringManager = nullptr;
    LogPair(m_hge, LOG_HINT, "StringManager is destroyed.");

    if (m_entityManager)
    {
        // The member is cleared before the delete, so code run by entity destructors finds null
        // here and not a manager that is half destroyed.
        EntityManager* manager = m_entityManager;
        m_entityManager = nullptr;
        delete manager;
    }
    {
        // Read after the delete, so the number logged is what is still counted once the manager
        // has gone. The track count below works the same way.
        const int count = CCountBase::s_instanceCount;
        if (m_hge)
            m_hge->System_Log("----HINT: EntityManager is destroyed (%d).", count);
        CGameLog::GetInstance().Info("EntityManager is destroyed: " + std::to_string(count));
    }

    delete m_audioManager;
    m_audioManager = nullptr;
    {
        const int count = ZelvoFramework::CTrack::s_instanceCount;
        if (m_hge)
            m_hge->System_Log("----HINT: AudioManager is destroyed (%d).", count);
        CGameLog::GetInstance().Info("AudioManager is destroyed: " + std::to_string(count));
    }

    // Resources must go before System_Shutdown, while HGE can still free what they hold.
    if (m_hgeResources)
    {
        m_hgeResources->Purge(0);
        delete m_hgeResources;
        m_hgeResources = nullptr;
        LogPair(m_hge, LOG_HINT, "ResourceManager is destroyed.");
    }

    // Puts the earlier sink back before HGE goes away, because the engine's sink writes to the HGE
    // log.
    if (std::shared_ptr<platform::logging::Sink> engineSink = g_engineLogSink.lock())
        platform::logging::SetSink(*engineSink);
    if (m_hge)
    {
        // Shutdown comes before Release; the reference still held keeps the interface usable for
        // the log line between them.
        m_hge->System_Shutdown();
        LogPair(m_hge, LOG_HINT, "HGE is destroyed.");
        m_hge->Release();
        m_hge = nullptr;
    }
}

} // namespace ZelvoFramework

void LogFrameOutOfMemory()
{
    // Logging needs memory too: a failure here must not hide the first one.
    try
    {
        CGameLog::GetInstance().Error("Out of memory: the frame was dropped.");
    }
    catch (...)
    {
    }
}

// Only a failed allocation is logged here; other exceptions pass through without a log line.
bool EngineFrameFunc()
{
    try
    {
        return g_engine->DoFrame();
    }
    catch (const std::bad_alloc&)
    {
        LogFrameOutOfMemory();
        throw; // the engine's frame loop drops the frame
    }
}

bool EngineRenderFunc()
{
    try
    {
        return g_engine->DoRender();
    }
    catch (const std::bad_alloc&)
    {
        LogFrameOutOfMemory();
        throw;
    }
}
bool EngineGfxRestoreFunc()
{
    return g_engine->GfxRestore();
}
bool EngineFocusLostFunc()
{
    return g_engine->FocusLost();
}
bool EngineFocusGainFunc()
{
    return g_engine->FocusGain();
}
bool EngineExitFunc()
{
    return g_engine->Exit();
}

bool IsVistaOrLater()
{
    // No Windows version to report here.
    return false;
}

std::string GetSpecialFolderPath(int folderId, std::string subPath)
{
    // An empty result means failure to the caller, and an empty subPath gives one without creating
    // a folder.
    if (subPath.empty())
        return std::string();
    if (folderId == CSIDL_PERSONAL)
    {
        std::string folder = platform::files::DocumentsFolder();
        if (folder.empty())
            return std::string();
        // The whole tree is created before the path is returned, so a non-empty result from this
        // branch names a folder that has been made.
        if (!platform::os::CreateFolderTree(folder + "/" + platform::files::NormalizePath(subPath)))
            return std::string();
        std::string path = platform::files::NormalizePath(folder + "/" + subPath);
        // The closing slash lets callers append a file name directly, as Init does with
        // m_saveFolder: "Games/Save" ends as "Games/Save/".
        if (path.back() != '/')
            path += '/';
        return path;
    }
    // Application data (roaming or local) lives in the XDG data home.
    return platform::os::GetAppDataFolderCreated(subPath);
}

bool IsFolderWritable(std::string folder)
{
    // The folder must already end with a separator, since the file name is appended as it is. A
    // file of that name is overwritten and then removed.
    const std::string path = platform::files::WritePath(folder + "writetest.dat");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // A full disk must fail the probe: every byte written and a clean close.
    const bool written = std::fwrite("12345", 1, 5, file) == 5;
    // Five bytes normally wait in the stdio buffer, so fwrite can report success on a full disk
    // and the error shows only when fclose flushes them. The file is closed even after a short
    // write.
    const bool closed = std::fclose(file) == 0;
    ::unlink(path.c_str());
    return written && closed;
}

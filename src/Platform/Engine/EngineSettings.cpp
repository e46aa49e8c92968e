// CEngineCore's settings: the states (System_SetState, System_GetState) and the
// ini file.
#include "Platform/Engine/EngineCore.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Log/Log.h"
#include "Platform/Os/Cursors.h"
#include "Platform/Os/Encoding.h"

namespace platform
{
namespace engine
{
// ---- states ---------------------------------------------------------------

void CEngineCore::System_SetState(hgeBoolState state, bool value)
{
    if (!Alive())
        return;
    switch (state)
    {
    case HGE_WINDOWED:
        // After start-up the switch happens at once: no veto, no notification.
        if (m_initiated && value != m_windowed && OnMainThread("System_SetState(HGE_WINDOWED)"))
            ApplyWindowed(value);
        else if (!m_initiated)
            m_windowed = value;
        break;
    case HGE_ZBUFFER:
        m_zbuffer = value;
        break;
    case HGE_TEXTUREFILTER:
        m_textureFilter = value;
        break;
    case HGE_USESOUND:
        m_useSound = value;
        break;
    case HGE_DONTSUSPEND:
        m_dontSuspend = value;
        break;
    case HGE_HIDEMOUSE:
        m_hideMouse = value;
        ApplyCursorRule();
        break;
    case HGE_SHOWSPLASH:
        m_showSplash = value;
        break;
    case HGE_TEXTURECLAMP:
        m_textureClamp = value;
        if (m_rasterizer)
            m_rasterizer->SetTextureClamp(value); // flushes first
        break;
    default:
        break;
    }
}

void CEngineCore::System_SetState(hgeFuncState state, hgeCallback value)
{
    if (!Alive())
        return;
    switch (state)
    {
    case HGE_FRAMEFUNC:
        m_frameFunc = value;
        break;
    case HGE_RENDERFUNC:
        m_renderFunc = value;
        break;
    case HGE_FOCUSLOSTFUNC:
        m_focusLostFunc = value;
        break;
    case HGE_FOCUSGAINFUNC:
        m_focusGainFunc = value;
        break;
    case HGE_GFXRESTOREFUNC:
        m_gfxRestoreFunc = value;
        break; // never called: textures are never lost
    case HGE_EXITFUNC:
        m_exitFunc = value;
        break;
    case HGE_FULLSCREENCHANGEDFUNC:
        m_fullscreenChangedFunc = value;
        break;
    case HGE_CANSWITCHFUNC:
        m_canSwitchFunc = value;
        break;
    default:
        break;
    }
}

void CEngineCore::System_SetState(hgeHwndState state, HWND value)
{
    if (!Alive())
        return;
    if (state == HGE_HWNDPARENT)
        m_hwndParent = value;
}

void CEngineCore::System_SetState(hgeIntState state, int value)
{
    if (!Alive())
        return;
    switch (state)
    {
    case HGE_SCREENWIDTH:
        if (!m_initiated)
            m_screenWidth = value;
        break;
    case HGE_SCREENHEIGHT:
        if (!m_initiated)
            m_screenHeight = value;
        break;
    case HGE_SCREENBPP:
        if (!m_initiated)
            m_screenBpp = value;
        break;
    case HGE_SAMPLERATE:
        m_sampleRate = value;
        break;
    case HGE_FXVOLUME:
        m_fxVolume = value;
        break;
    case HGE_MUSVOLUME:
        m_musVolume = value;
        break;
    case HGE_STREAMVOLUME:
        m_streamVolume = value;
        break;
    case HGE_FPS:
        m_fps = value;
        break;
    default:
        break;
    }
}

void CEngineCore::System_SetState(hgeStringState state, const char* value)
{
    if (!Alive())
        return;
    switch (state)
    {
    case HGE_ICON:
        // An integer resource name keeps its value; a string is copied.
        if (uintptr_t(value) < 0x10000)
        {
            m_icon = value;
            m_iconName.clear();
        }
        else
        {
            m_iconName = value;
            m_icon = m_iconName.c_str();
        }
        if (m_initiated)
            ApplyIcon();
        break;
    case HGE_TITLE:
        m_title = value ? value : "";
        if (m_initiated)
            m_presenter.SetTitle(os::Cp1252ToUtf8(m_title));
        break;
    case HGE_INIFILE:
        m_iniFile = value ? value : "";
        m_ini.SetPath(m_iniFile);
        break;
    case HGE_LOGFILE:
        m_logFile = value ? value : "";
        // Every module's lines go to the log file while one is open, else to
        // stderr (also the reason a new file cannot be created).
        logging::SetSink(nullptr);
        if (m_log.SetFile(m_logFile) && m_log.IsOpen())
            logging::SetSink([this](const char*, const std::string& line) { m_log.WriteLine(line); });
        break;
    default:
        break;
    }
}

bool CEngineCore::System_GetState(hgeBoolState state)
{
    if (!Alive())
        return false;
    switch (state)
    {
    case HGE_WINDOWED:
        return m_windowed;
    case HGE_ZBUFFER:
        return m_zbuffer;
    case HGE_TEXTUREFILTER:
        return m_textureFilter;
    case HGE_USESOUND:
        return m_useSound;
    case HGE_DONTSUSPEND:
        return m_dontSuspend;
    case HGE_HIDEMOUSE:
        return m_hideMouse;
    case HGE_SHOWSPLASH:
        return m_showSplash;
    case HGE_TEXTURECLAMP:
        return m_textureClamp;
    default:
        return false;
    }
}

hgeCallback CEngineCore::System_GetState(hgeFuncState state)
{
    if (!Alive())
        return nullptr;
    switch (state)
    {
    case HGE_FRAMEFUNC:
        return m_frameFunc;
    case HGE_RENDERFUNC:
        return m_renderFunc;
    case HGE_FOCUSLOSTFUNC:
        return m_focusLostFunc;
    case HGE_FOCUSGAINFUNC:
        return m_focusGainFunc;
    case HGE_GFXRESTOREFUNC:
        return m_gfxRestoreFunc;
    case HGE_EXITFUNC:
        return m_exitFunc;
    case HGE_FULLSCREENCHANGEDFUNC:
        return m_fullscreenChangedFunc;
    case HGE_CANSWITCHFUNC:
        return m_canSwitchFunc;
    default:
        return nullptr;
    }
}

HWND CEngineCore::System_GetState(hgeHwndState state)
{
    if (!Alive())
        return nullptr;
    switch (state)
    {
    case HGE_HWND:
        return reinterpret_cast<HWND>(m_presenter.Window());
    case HGE_HWNDPARENT:
        return m_hwndParent;
    default:
        return nullptr;
    }
}

int CEngineCore::System_GetState(hgeIntState state)
{
    if (!Alive())
        return 0;
    switch (state)
    {
    case HGE_SCREENWIDTH:
        return m_screenWidth;
    case HGE_SCREENHEIGHT:
        return m_screenHeight;
    case HGE_SCREENBPP:
        return m_screenBpp;
    case HGE_SAMPLERATE:
        return m_sampleRate;
    case HGE_FXVOLUME:
        return m_fxVolume;
    case HGE_MUSVOLUME:
        return m_musVolume;
    case HGE_STREAMVOLUME:
        return m_streamVolume;
    case HGE_FPS:
        return m_fps;
    case HGE_POWERSTATUS:
        return -1; // not reported
    default:
        return 0;
    }
}

const char* CEngineCore::System_GetState(hgeStringState state)
{
    if (!Alive())
        return nullptr;
    switch (state)
    {
    case HGE_ICON:
        return m_icon;
    case HGE_TITLE:
        return m_title.c_str();
    case HGE_INIFILE:
        return m_iniFile.empty() ? nullptr : m_iniFile.c_str();
    case HGE_LOGFILE:
        return m_logFile.empty() ? nullptr : m_logFile.c_str();
    default:
        return nullptr;
    }
}

int CEngineCore::IconId() const
{
    if (uintptr_t(m_icon) < 0x10000)
        return int(uintptr_t(m_icon));
    // "#101" is the usual text form of an integer resource name.
    if (m_iconName.size() > 1 && m_iconName[0] == '#')
        return std::atoi(m_iconName.c_str() + 1);
    return -1;
}

void CEngineCore::ApplyIcon()
{
    const int id = IconId();
    if (id == 0)
        return; // the default icon
    if (id < 0 || !os::SetWindowIcon(m_presenter.Window(), id))
        System_Log("Icon resource %s not found", id < 0 ? m_iconName.c_str() : std::to_string(id).c_str());
}

// ---- ini --------------------------------------------------------------------

void CEngineCore::Ini_SetInt(const char* section, const char* name, int value)
{
    if (Alive() && section && name)
        m_ini.Set(section, name, std::to_string(value).c_str());
}

int CEngineCore::Ini_GetInt(const char* section, const char* name, int def_val)
{
    int v = def_val;
    if (Alive() && section && name && m_ini.GetInt(section, name, v))
        return v;
    return def_val;
}

void CEngineCore::Ini_SetFloat(const char* section, const char* name, float value)
{
    if (Alive() && section && name)
        m_ini.Set(section, name, CIniFile::FormatFloat(value).c_str());
}

float CEngineCore::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    float v = def_val;
    if (Alive() && section && name && m_ini.GetFloat(section, name, v))
        return v;
    return def_val;
}

void CEngineCore::Ini_SetString(const char* section, const char* name, const char* value)
{
    if (Alive() && section && name)
        m_ini.Set(section, name, value);
}

const char* CEngineCore::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    // Valid until the next call on the same thread.
    thread_local std::string result;
    result = def_val ? def_val : "";
    std::string v;
    if (Alive() && section && name && m_ini.Get(section, name, v))
        result = v;
    return result.c_str();
}

} // namespace engine
} // namespace platform

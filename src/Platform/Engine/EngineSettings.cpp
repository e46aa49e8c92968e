// CEngineCore's settings: the states (System_SetState, System_GetState) and the
// ini file.
#include "Platform/Engine/EngineCore.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "Platform/Files/EngineMutex.h"
#include "Platform/Log/Log.h"

namespace platform
{
namespace engine
{
// ---- the table of stored states ----------------------------------------------

namespace
{
// Pairs a state with the member that keeps it. The pointer names a member and not an object, so
// one constant table serves every SEngineSettings.
template <typename State, typename Value> struct SRow
{
    State state;
    Value SEngineSettings::*member;
};

// A flag without a row is ignored by System_SetState and read back as false. HGE_WINDOWED has its
// row for reading; the setter handles it before it looks here.
const SRow<hgeBoolState, bool> kBoolRows[] = {
    {HGE_WINDOWED, &SEngineSettings::windowed},           {HGE_ZBUFFER, &SEngineSettings::zbuffer},
    {HGE_TEXTUREFILTER, &SEngineSettings::textureFilter}, {HGE_USESOUND, &SEngineSettings::useSound},
    {HGE_DONTSUSPEND, &SEngineSettings::dontSuspend},     {HGE_HIDEMOUSE, &SEngineSettings::hideMouse},
    {HGE_SHOWSPLASH, &SEngineSettings::showSplash},       {HGE_TEXTURECLAMP, &SEngineSettings::textureClamp},
};
// Each state type needs its own table because the numbers overlap: HGE_FRAMEFUNC and HGE_WINDOWED
// are both 1.
const SRow<hgeFuncState, hgeCallback> kFuncRows[] = {
    {HGE_FRAMEFUNC, &SEngineSettings::frameFunc},
    {HGE_RENDERFUNC, &SEngineSettings::renderFunc},
    {HGE_FOCUSLOSTFUNC, &SEngineSettings::focusLostFunc},
    {HGE_FOCUSGAINFUNC, &SEngineSettings::focusGainFunc},
    {HGE_GFXRESTOREFUNC, &SEngineSettings::gfxRestoreFunc}, // never called: textures are never lost
    {HGE_EXITFUNC, &SEngineSettings::exitFunc},
    {HGE_FULLSCREENCHANGEDFUNC, &SEngineSettings::fullscreenChangedFunc},
    {HGE_CANSWITCHFUNC, &SEngineSettings::canSwitchFunc},
};
const SRow<hgeHwndState, HWND> kHwndRows[] = {
    {HGE_HWNDPARENT, &SEngineSettings::hwndParent}, // HGE_HWND is the window itself
};
// HGE_POWERSTATUS has no row, so setting it does nothing, and System_GetState answers it before
// the lookup.
const SRow<hgeIntState, int> kIntRows[] = {
    {HGE_SCREENWIDTH, &SEngineSettings::screenWidth},   {HGE_SCREENHEIGHT, &SEngineSettings::screenHeight},
    {HGE_SCREENBPP, &SEngineSettings::screenBpp},       {HGE_SAMPLERATE, &SEngineSettings::sampleRate},
    {HGE_FXVOLUME, &SEngineSettings::fxVolume},         {HGE_MUSVOLUME, &SEngineSettings::musVolume},
    {HGE_STREAMVOLUME, &SEngineSettings::streamVolume}, {HGE_FPS, &SEngineSettings::fps},
};

// N is deduced from the array, so a new row is searched without further changes. The result points
// into the given settings object and is valid only as long as that object lives.
template <typename State, typename Value, size_t N>
Value* FindIn(SEngineSettings& settings, const SRow<State, Value> (&rows)[N], State state)
{
    for (const SRow<State, Value>& row : rows)
        if (row.state == state)
            return &(settings.*row.member);
    return nullptr;
}
} // namespace

bool* SEngineSettings::Find(hgeBoolState state)
{
    return FindIn(*this, kBoolRows, state);
}
hgeCallback* SEngineSettings::Find(hgeFuncState state)
{
    return FindIn(*this, kFuncRows, state);
}
HWND* SEngineSettings::Find(hgeHwndState state)
{
    return FindIn(*this, kHwndRows, state);
}
int* SEngineSettings::Find(hgeIntState state)
{
    return FindIn(*this, kIntRows, state);
}
// System_SetState drops these three once the engine is initiated; the other numbers, such as
// HGE_FPS, can still be stored then.
bool SEngineSettings::FixedOnceStarted(hgeIntState state)
{
    return state == HGE_SCREENWIDTH || state == HGE_SCREENHEIGHT || state == HGE_SCREENBPP;
}

// ---- states ---------------------------------------------------------------

void CEngineCore::System_SetState(hgeBoolState state, bool value)
{
    if (!m_guard.Allows())
        return;
    // Kept apart from the table lookup below. Before start-up the flag is only stored; later
    // ApplyWindowed is called, and only for a real change on the main thread. Setting the current
    // mode again does nothing.
    if (state == HGE_WINDOWED)
    {
        // After start-up the switch happens at once: no veto, no notification.
        if (m_initiated && value != m_settings.windowed &&
            m_guard.OnMainThread("System_SetState(HGE_WINDOWED)"))
            ApplyWindowed(value);
        else if (!m_initiated)
            m_settings.windowed = value;
        return;
    }
    bool* stored = m_settings.Find(state);
    if (!stored)
        return;
    *stored = value;
    // ApplyCursorRule is not passed the new value, so the setting has to be stored before this
    // call.
    if (state == HGE_HIDEMOUSE)
        ApplyCursorRule();
    else if (state == HGE_TEXTURECLAMP)
        m_graphics.SetTextureClamp(value); // flushes first
}

void CEngineCore::System_SetState(hgeFuncState state, hgeCallback value)
{
    if (!m_guard.Allows())
        return;
    // Null is stored like any other value, which is how a callback is taken away again.
    if (hgeCallback* stored = m_settings.Find(state))
        *stored = value;
}

void CEngineCore::System_SetState(hgeHwndState state, HWND value)
{
    if (!m_guard.Allows())
        return;
    if (HWND* stored = m_settings.Find(state))
        *stored = value;
}

void CEngineCore::System_SetState(hgeIntState state, int value)
{
    // Setting HGE_SCREENWIDTH to 1024 before start-up replaces the 800; the same call afterwards
    // is ignored without a message.
    if (!m_guard.Allows() || (m_initiated && SEngineSettings::FixedOnceStarted(state)))
        return;
    if (int* stored = m_settings.Find(state))
        *stored = value;
}

void CEngineCore::System_SetState(hgeStringState state, const char* value)
{
    if (!m_guard.Allows())
        return;
    switch (state)
    {
    case HGE_ICON:
        // An integer resource name keeps its value; a string is copied.
        if (uintptr_t(value) < 0x10000)
        {
            // MAKEINTRESOURCE(101) arrives as a pointer with the value 101, which must not be read
            // as a string. Null takes this branch too and means the default icon.
            m_settings.icon = value;
            m_settings.iconName.clear();
        }
        else
        {
            // The caller's buffer may be gone later, so icon has to point at the copy. It is taken
            // anew after each assignment, because the string may move its storage.
            m_settings.iconName = value;
            m_settings.icon = m_settings.iconName.c_str();
        }
        if (m_initiated)
            ApplyIcon();
        break;
    case HGE_TITLE:
        m_settings.title = value ? value : "";
        if (m_initiated)
            m_window.SetTitle(m_settings.title);
        break;
    case HGE_INIFILE:
        m_settings.iniFile = value ? value : "";
        m_ini.SetPath(m_settings.iniFile);
        break;
    case HGE_LOGFILE:
        m_settings.logFile = value ? value : "";
        // Every module's lines go to the log file while one is open, else to
        // stderr (also the reason a new file cannot be created).
        logging::SetSink(nullptr);
        // An empty path closes the log without counting as a failure, so IsOpen is asked as well
        // before the sink is set. The sink captures this and must not be used after the engine is
        // gone.
        if (m_log.SetFile(m_settings.logFile) && m_log.IsOpen())
            logging::SetSink([this](const char*, const std::string& line) { m_log.WriteLine(line); });
        break;
    default:
        break;
    }
}

bool CEngineCore::System_GetState(hgeBoolState state)
{
    // A refused call leaves the pointer null and so gives the same false as a state that is not
    // stored.
    const bool* stored = m_guard.Allows() ? m_settings.Find(state) : nullptr;
    return stored ? *stored : false;
}

hgeCallback CEngineCore::System_GetState(hgeFuncState state)
{
    hgeCallback* stored = m_guard.Allows() ? m_settings.Find(state) : nullptr;
    return stored ? *stored : nullptr;
}

HWND CEngineCore::System_GetState(hgeHwndState state)
{
    if (!m_guard.Allows())
        return nullptr;
    // The window's handle is not kept in the settings; it is asked for each time and is null
    // before the window exists.
    if (state == HGE_HWND)
        return m_window.Handle();
    HWND* stored = m_settings.Find(state);
    return stored ? *stored : nullptr;
}

int CEngineCore::System_GetState(hgeIntState state)
{
    if (!m_guard.Allows())
        return 0;
    if (state == HGE_POWERSTATUS)
        return -1; // not reported
    const int* stored = m_settings.Find(state);
    return stored ? *stored : 0;
}

const char* CEngineCore::System_GetState(hgeStringState state)
{
    if (!m_guard.Allows())
        return nullptr;
    switch (state)
    {
    case HGE_ICON:
        // May be an integer in pointer form, so the caller has to compare it with 0x10000 before
        // reading it as a string.
        return m_settings.icon;
    case HGE_TITLE:
        return m_settings.title.c_str();
    case HGE_INIFILE:
        // An unset path is reported as null, whereas an empty title comes back as an empty string.
        // The pointer refers to the stored string and lasts only until the state is set again.
        return m_settings.iniFile.empty() ? nullptr : m_settings.iniFile.c_str();
    case HGE_LOGFILE:
        return m_settings.logFile.empty() ? nullptr : m_settings.logFile.c_str();
    default:
        return nullptr;
    }
}

int SEngineSettings::IconId() const
{
    // Null gives 0 and MAKEINTRESOURCE(101) gives 101. This test comes first because iconName is
    // empty for integer names. A string like "#101" also gives 101, and one without the # gives
    // -1.
    if (uintptr_t(icon) < 0x10000)
        return int(uintptr_t(icon));
    // "#101" is the usual text form of an integer resource name.
    if (iconName.size() > 1 && iconName[0] == '#')
        return std::atoi(iconName.c_str() + 1);
    return -1;
}

// ---- ini --------------------------------------------------------------------

void CEngineCore::Ini_SetInt(const char* section, const char* name, int value)
{
    if (m_guard.Allows() && section && name)
        m_ini.Set(section, name, std::to_string(value).c_str());
}

int CEngineCore::Ini_GetInt(const char* section, const char* name, int def_val)
{
    int v = def_val;
    // On failure def_val itself is returned, so it does not matter what a failed GetInt leaves in
    // v.
    if (m_guard.Allows() && section && name && m_ini.GetInt(section, name, v))
        return v;
    return def_val;
}

void CEngineCore::Ini_SetFloat(const char* section, const char* name, float value)
{
    if (m_guard.Allows() && section && name)
        m_ini.Set(section, name, CIniFile::FormatFloat(value).c_str());
}

float CEngineCore::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    float v = def_val;
    if (m_guard.Allows() && section && name && m_ini.GetFloat(section, name, v))
        return v;
    return def_val;
}

void CEngineCore::Ini_SetString(const char* section, const char* name, const char* value)
{
    if (m_guard.Allows() && section && name)
        m_ini.Set(section, name, value);
}

const char* CEngineCore::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    // Valid until the next call on the same thread.
    thread_local std::string result;
    // The default is copied first, so the result is never null, even when def_val is. The value is
    // read into v and replaces the default only when the lookup succeeds.
    result = def_val ? def_val : "";
    std::string v;
    if (m_guard.Allows() && section && name && m_ini.Get(section, name, v))
        result = v;
    return result.c_str();
}

} // namespace engine
} // namespace platform

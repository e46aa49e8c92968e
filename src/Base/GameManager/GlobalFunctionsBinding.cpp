// The game's global script functions: thin forwards to the engine, the audio
// manager, the entity manager's modal stack, the localization table and the
// HTML log, and the operations of GlobalFunctions.h. "GetGameManager" and
// "MakePositionKeysBySpline" are declared with the game manager's classes, the
// delayed calls by their own registration.
#include <mutex>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "Base/GameManager/GlobalFunctions.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/StringManager.h"
#include "Framework/Core/Utils.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/ResourceManager.h"
#include "Platform/Hge/Vector.h"
#include "Screens/ScreenEx.h"

namespace
{
// Asks the engine on every call instead of keeping the pointer, so the script functions can be
// declared before an engine exists. The callers treat null as nothing to do.
AudioManager* Audio()
{
    return g_engine ? g_engine->GetAudioManager() : nullptr;
}
HGE* Hge()
{
    return g_engine ? g_engine->GetHge() : nullptr;
}
EntityManager* Entities()
{
    return g_engine ? g_engine->GetEntityManager() : nullptr;
}

bool InputGetKeyState(int key)
{
    HGE* hge = Hge();
    // Without an engine or device every key reads as not pressed.
    return hge && hge->Input_GetKeyState(key);
}

// Without a device the answer is (0, 0), which a script cannot tell from a pointer in that corner.
hgeVector GetMousePos()
{
    float x = 0.0f;
    float y = 0.0f;
    if (HGE* hge = Hge())
        hge->Input_GetMousePos(&x, &y);
    return hgeVector(x, y);
}

std::string GetString(const std::string& key)
{
    return StringManager::GetInstance()->GetString(key);
}

float ScriptGetCurrentMusicTrackDuration()
{
    return GetCurrentMusicDuration(Audio());
}

// luabind fills in the lua_State itself, so a script calls this without arguments.
luabind::object GetCurrentMusicTrackName(lua_State* L)
{
    AudioManager* audio = Audio();
    // A default-constructed object reaches the script as nil, so callers have to test for nil
    // before using the name as a string.
    if (!audio || !audio->GetCurrentMusic())
        return luabind::object();
    // Lua keeps its own copy of the string, so the script's value stays good when the current
    // piece changes.
    return luabind::object(L, std::string(audio->GetCurrentMusic()->GetName()));
}

// The script gets no result: a failed load shows only as a warning in the log, and without an
// audio manager there is not even that. LoadSound behaves the same way.
void LoadMusic(const std::string& name, const std::string& file)
{
    if (AudioManager* audio = Audio())
        if (!audio->CreateMusic(name.c_str(), file.c_str(), 0.999f))
            CGameLog::GetInstance().Warning("Can't load music file: " + CGameLog::Escape(file));
}

void LoadSound(const std::string& name, const std::string& file)
{
    if (AudioManager* audio = Audio())
        if (!audio->CreateSound(name.c_str(), file.c_str(), 0.999f))
            CGameLog::GetInstance().Warning("Can't load sound file: " + CGameLog::Escape(file));
}

// The flag is accepted and changes nothing.
void TerminateMusic(const std::string& name, bool /*flag*/)
{
    if (AudioManager* audio = Audio())
        audio->TerminateMusic(name.c_str());
}

void StopMusic(const std::string& name, bool fade)
{
    AudioManager* audio = Audio();
    if (!audio)
        return;
    // Without a fade this does exactly what the script's TerminateMusic does, so StopMusic(name,
    // false) and TerminateMusic(name, flag) are interchangeable.
    if (fade)
        audio->StopMusic(name.c_str(), true);
    else
        audio->TerminateMusic(name.c_str());
}

void ScriptRestartMusic(const std::string& name)
{
    // Audio() may be null here; RestartMusic tests for it, as do the other two functions of
    // GlobalFunctions.h that take the manager.
    RestartMusic(Audio(), name);
}

void PlayMusic(const std::string& name, bool fade)
{
    if (AudioManager* audio = Audio())
        audio->PlayMusic(name.c_str(), fade);
}

void StopSound(const std::string& name)
{
    if (AudioManager* audio = Audio())
        audio->StopSound(name.c_str());
}

void PlaySound(const std::string& name)
{
    PlaySoundOnce(Audio(), name);
}

// The counterpart of SetFocusTo: the screen is named explicitly, so a script has to pass the same
// screen it pushed. A nil arrives as null in both functions and is passed on as it is.
void ReleaseFocus(CScreenEx* screen)
{
    if (EntityManager* manager = Entities())
        manager->RemoveModal(screen);
}

void SetFocusTo(CScreenEx* screen)
{
    if (EntityManager* manager = Entities())
        manager->PushModal(screen);
}

// Gives nil to the script while there is no engine. Its methods come from the "Engine" class,
// which RegisterGameManagerScriptClasses declares before it calls for the functions of this list.
ZelvoFramework::CEngine* GetEngine()
{
    return g_engine;
}

// The resource script owns what it answers.
hgeAnimation* GetAnimation(const std::string& name)
{
    hgeResourceManager* resources = g_engine ? g_engine->GetResources() : nullptr;
    return resources ? resources->GetAnimation(name.c_str()) : nullptr;
}
} // namespace

bool RegisterGlobalScriptFunctions()
{
    // A second declaration would add every function again as an ambiguous overload.
    static std::once_flag once;
    // The flag belongs to the process and not to a Lua state, so a second state created later
    // would not receive these functions. If the declaration throws, the flag stays unset and the
    // next call tries again; threads arriving meanwhile wait for the first to finish.
    std::call_once(
        once,
        []
        {
            CScriptManager* manager = CScriptManager::GetInstance();
            // RegisterGameManagerScriptClasses already holds this lock when it calls; taking it
            // here too covers a direct call.
            auto lock = manager->Lock();
            using namespace luabind;
            // Functions that need the engine go through the wrappers above, while the ones that do
            // not, such as FixAngle, are bound directly. C++ default arguments do not carry over,
            // so scripts must pass every parameter, including the ignored flag of TerminateMusic.
            module(manager->GetLuaState())
                [def("Input_GetKeyState", &InputGetKeyState), def("fix_angle", &FixAngle),
                 def("GetString", &GetString), def("ExplodeString", &ExplodeString),
                 def("ScriptGetCurrentMusicTrackDuration", &ScriptGetCurrentMusicTrackDuration),
                 def("GetCurrentMusicTrackName", &GetCurrentMusicTrackName), def("LoadMusic", &LoadMusic),
                 def("LoadSound", &LoadSound), def("TerminateMusic", &TerminateMusic),
                 def("StopMusic", &StopMusic), def("RestartMusic", &ScriptRestartMusic),
                 def("PlayMusic", &PlayMusic), def("StopSound", &StopSound), def("PlaySound", &PlaySound),
                 def("ReleaseFocus", &ReleaseFocus), def("SetFocusTo", &SetFocusTo),
                 def("GetEngine", &GetEngine), def("LogFloat", &LogScriptFloat), def("LogInt", &LogScriptInt),
                 def("Log", &LogScriptText), def("GetMousePos", &GetMousePos),
                 def("GetAnimation", &GetAnimation), def("CreateAnimation", &CreateAnimation)];
        });
    return true;
}

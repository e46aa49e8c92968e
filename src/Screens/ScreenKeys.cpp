/*
 * Wraps engine input, engine state, script calls and sounds in free functions for the screens.
 * Those that need the engine look the global one up on every call and do nothing, or return 0 or
 * false, while it is absent.
 */
#include "Screens/ScreenKeys.h"

#include "Framework/Core/Engine.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Script/ScriptArgument.h"
#include "Framework/Script/ScriptManager.h"
#include "Framework/Script/ScriptValue.h"
#include "Platform/Engine/HGE.h"

namespace
{
HGE* Hge()
{
    return g_engine ? g_engine->GetHge() : nullptr;
}

void PushString(lua_State* L, const void* argument)
{
    PushScriptArgument(L, *static_cast<const std::string*>(argument));
}
} // namespace

int GetPressedKey()
{
    HGE* hge = Hge();
    return hge ? hge->Input_GetKey() : 0;
}

void SetEngineDontSuspend(bool dontSuspend)
{
    if (HGE* hge = Hge())
        hge->System_SetState(HGE_DONTSUSPEND, dontSuspend);
}

bool GetEngineDontSuspend()
{
    HGE* hge = Hge();
    return hge && hge->System_GetState(HGE_DONTSUSPEND);
}

void CallScriptWithString(const std::string& name, const std::string& argument)
{
    // PushString casts the untyped pointer back to a std::string, so the two must agree on the
    // type.
    CScriptManager::GetInstance()->InvokeCallback(name, CScriptValue(), &PushString, &argument);
}

void PlayScreenSound(const char* name)
{
    if (AudioManager* audio = g_engine ? g_engine->GetAudioManager() : nullptr)
        audio->PlaySound(name, false);
}

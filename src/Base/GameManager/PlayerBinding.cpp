// Script class "SPlayer": a profile's name and its game-state store.
#include <mutex>

#include <luabind/luabind.hpp>

#include "Base/GameManager/Player.h"
#include "Framework/Script/ScriptManager.h"

bool RegisterPlayerScriptClass()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       CScriptManager* manager = CScriptManager::GetInstance();
                       auto lock = manager->Lock();
                       using namespace luabind;
                       // The store is handed out by reference (the player's own); an assignment
                       // takes the other store's values and keeps the player's state file.
                       module(
                           manager->GetLuaState())[class_<SPlayer>("SPlayer")
                                                       .def_readonly("name", &SPlayer::name)
                                                       .def_readwrite("m_gameState", &SPlayer::m_gameState)];
                   });
    return true;
}

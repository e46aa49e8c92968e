// The game's global script API of the game manager's scope: "CGameManager",
// "SpriteEntity", "Rect", "Vector", "Engine" and "vector_string".
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Player.h"
#include "Base/GameManager/GlobalFunctions.h"
#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Animation/SplineKeys.h"
#include "Framework/Core/Engine.h"
#include "Framework/Entities/SpriteEntity.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Hge/Rect.h"
#include "Platform/Hge/Vector.h"
#include "Screens/ScreenController.h"

SCRIPT_ARGUMENT_TYPE(CGameManager);

namespace
{
typedef std::vector<std::string> StringVector;

// Indexes are zero-based, unlike Lua's own tables: with three strings 0 to 2 are valid, and 3 or
// -1 throws, which luabind hands to the script as an error. The result is a copy, so it stays good
// after a later erase or push_back.
std::string StringAt(const StringVector& v, int index)
{
    // The size is cast to int to keep the comparison signed; against the unsigned size an index of
    // -1 would become a huge number.
    if (index < 0 || index >= static_cast<int>(v.size()))
        throw std::out_of_range("vector_string index out of range");
    return v[static_cast<size_t>(index)];
}

// The later strings move down by one, so a script that erases while it walks must go backwards or
// stay at the same index. From {a, b, c}, erase(0) leaves b at index 0 and a size of 2.
void EraseAt(StringVector& v, int index)
{
    if (index < 0 || index >= static_cast<int>(v.size()))
        throw std::out_of_range("vector_string index out of range");
    // The range check has to come first: erasing at end() or beyond is undefined behaviour, not an
    // exception.
    v.erase(v.begin() + index);
}

// A free function stands in for the member because the address of a standard library member
// function is not portable. The int result matches the int indexes of get and erase.
int SizeOf(const StringVector& v)
{
    return static_cast<int>(v.size());
}
// std::vector overloads push_back for const and movable arguments; this wrapper gives the binding
// a single signature to take the address of.
void PushBack(StringVector& v, const std::string& s)
{
    v.push_back(s);
}

// luabind passes the script object as the first parameter of a free function, so scripts call this
// and the two functions below as methods, as in v:Length().
float VectorLength(hgeVector& v)
{
    return v.Length();
}
hgeVector& VectorRotate(hgeVector& v, float angle)
{
    return v.Rotate(angle);
}
// A nil from the script arrives as a null pointer and goes to Angle unchanged. The parameter has
// no default here, so the script has to pass the second vector or nil explicitly.
float VectorAngle(hgeVector& v, const hgeVector* other)
{
    return v.Angle(other);
}
} // namespace

// CScreenController and CEntity are named as bases but not registered here, so they must already
// be registered in this Lua state. Meant to be called once, since a repeat would declare the two
// global functions at the end of the list a second time.
bool RegisterGameManagerScriptClasses()
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // Held until the function returns, so the whole declaration, including the call at the end,
    // runs without another holder of the lock touching the Lua state.
    auto lock = manager->Lock();
    using namespace luabind;
    // module without a name puts everything into the script's global table. In the operator
    // entries float() only names the operand type and is not a zero; the vector has to stand on
    // the left, so v * 2 finds an overload and 2 * v does not. SpriteEntity is declared without a
    // constructor, so scripts can receive one but not make one by calling the class.
    module(manager->GetLuaState())[class_<CGameManager, CScreenController>("CGameManager")
                                       .def("GetTimer", &CGameManager::GetTimer)
                                       .def("GetPlayer", &CGameManager::GetPlayer)
                                       .def("GetCurrPlayer", &CGameManager::GetCurrPlayer)
                                       .def("SetCurrPlayer", &CGameManager::SetCurrPlayer)
                                       .def("AddPlayer", &CGameManager::AddPlayer)
                                       .def("DeletePlayer", &CGameManager::DeletePlayer)
                                       .def("SavePlayers", &CGameManager::SavePlayers)
                                       .def("GetLastPlayer", &CGameManager::GetLastPlayer)
                                       .def("GetProfilesCount", &CGameManager::GetProfilesCount)
                                       .def("GetMusicVolume", &CGameManager::GetMusicVolume)
                                       .def("SetMusicVolume", &CGameManager::SetMusicVolume)
                                       .def("GetSoundVolume", &CGameManager::GetSoundVolume)
                                       .def("SetSoundVolume", &CGameManager::SetSoundVolume)
                                       .def("SetFullScreen", &CGameManager::SetFullScreen)
                                       .def("GetFullScreen", &CGameManager::GetFullScreen)
                                       .def("GetShowCustomCursor", &CGameManager::GetShowCustomCursor)
                                       .def("SetShowCustomCursor", &CGameManager::SetShowCustomCursor)
                                       .def("IsDebugTasksMode", &CGameManager::IsDebugTasksMode)
                                       .def_readwrite("last_players_load_result_",
                                                      &CGameManager::last_players_load_result_),
                                   class_<ZelvoFramework::CSpriteEntity, ZelvoFramework::CEntity,
                                          EntityHolder<ZelvoFramework::CSpriteEntity>>("SpriteEntity"),
                                   class_<hgeRect>("Rect")
                                       .def(constructor<>())
                                       .def_readwrite("x1", &hgeRect::x1)
                                       .def_readwrite("y1", &hgeRect::y1)
                                       .def_readwrite("x2", &hgeRect::x2)
                                       .def_readwrite("y2", &hgeRect::y2),
                                   class_<hgeVector>("Vector")
                                       .def(constructor<>())
                                       .def(constructor<float, float>())
                                       .def_readwrite("x", &hgeVector::x)
                                       .def_readwrite("y", &hgeVector::y)
                                       .def("Length", &VectorLength)
                                       .def("Rotate", &VectorRotate)
                                       .def("Angle", &VectorAngle)
                                       .def(-const_self)
                                       .def(const_self + const_self)
                                       .def(const_self - const_self)
                                       .def(const_self * float())
                                       .def(const_self / float())
                                       .def(const_self == const_self),
                                   class_<ZelvoFramework::CEngine>("Engine")
                                       .def("SetCursor", &ZelvoFramework::CEngine::SetCursor)
                                       .def("GetCursor", &ZelvoFramework::CEngine::GetCursor),
                                   class_<StringVector>("vector_string")
                                       .def(constructor<>())
                                       .def("push_back", &PushBack)
                                       .def("get", &StringAt)
                                       .def("size", &SizeOf)
                                       .def("erase", &EraseAt),
                                   def("GetGameManager", &GetGameManager),
                                   def("MakePositionKeysBySpline", &ScriptMakePositionKeysBySpline)];
    // The lock is still held here and the callee takes it again, so this relies on Lock() being
    // re-entrant within one thread.
    RegisterGlobalScriptFunctions();
    return true;
}

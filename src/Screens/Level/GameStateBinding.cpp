// Script classes "CGameStateRecord" and "CGameState".
#include <mutex>
#include <stdexcept>
#include <string>

#include <luabind/luabind.hpp>

#include "Framework/Script/ScriptManager.h"
#include "Screens/Level/GameState.h"

namespace
{
typedef CGameState::CGameStateRecord Record;

// Gives scripts a signed count to match RecordGet's index, which starts at 0: the last value is at
// size - 1, and an empty record has none.
int RecordSize(const Record& record)
{
    return static_cast<int>(record.GetSize());
}

std::string RecordGet(const Record& record, int index)
{
    // Without this test -1 would turn into 4294967295 in the cast; Get would still throw, but name
    // an index the script never gave.
    if (index < 0)
        throw std::out_of_range("game state record: negative index " + std::to_string(index));
    return record.Get(static_cast<unsigned>(index));
}
} // namespace

bool RegisterGameStateScriptClasses()
{
    // Later calls skip the registration and still answer true. If the registration throws, the
    // flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       CScriptManager* manager = CScriptManager::GetInstance();
                       auto lock = manager->Lock();
                       using namespace luabind;
                       // SetState and RemoveState are overloaded, so a plain member address would
                       // be ambiguous; these types pick one version each. Scripts choose by
                       // argument count: SetState with three arguments replaces an old value,
                       // RemoveState with one drops the whole state.
                       typedef void (CGameState::*SetOne)(const std::string&, const std::string&);
                       typedef void (CGameState::*SetOld)(const std::string&, const std::string&,
                                                          const std::string&);
                       typedef void (CGameState::*RemoveAll)(const std::string&);
                       typedef void (CGameState::*RemoveOne)(const std::string&, const std::string&);
                       // GetState hands scripts the store's own record, not a copy: AddValue on it
                       // changes the store, and it must not be used after its state or store is
                       // gone.
                       module(manager->GetLuaState())
                           [class_<Record>("CGameStateRecord")
                                .def(constructor<>())
                                .def("AddValue", &Record::AddValue)
                                .def("HasValue", &Record::HasValue)
                                .def("GetSize", &RecordSize)
                                .def("Get", &RecordGet),
                            // A store a script makes is saved to its file when the script state releases it.
                            class_<CGameState>("CGameState")
                                .def(constructor<const std::string&>())
                                .def("AddState", &CGameState::AddState)
                                .def("SetState", static_cast<SetOne>(&CGameState::SetState))
                                .def("SetState", static_cast<SetOld>(&CGameState::SetState))
                                .def("HasState", &CGameState::HasState)
                                .def("GetState", &CGameState::GetState)
                                .def("RemoveState", static_cast<RemoveAll>(&CGameState::RemoveState))
                                .def("RemoveState", static_cast<RemoveOne>(&CGameState::RemoveState))
                                .def("Clear", &CGameState::Clear)
                                .def("ClearByPrefix", &CGameState::ClearByPrefix)];
                   });
    return true;
}

// The script form of the one-argument callback, against the real state: the
// global and the method forms, failures reported once per call without the
// stack growing, and the script value released on destruction.
#include "Framework/Entities/Entity.h"
#include "Framework/Script/ScriptFixture.h"
#include "Framework/Script/ScriptInvocationArg.h"
#include "Framework/Script/ScriptValue.h"

using ZelvoFramework::CEntity;

namespace
{
// A script value of the global of that name.
CScriptValue ValueOf(lua_State* L, const char* global)
{
    lua_getglobal(L, global);
    CScriptValue value(L, -1);
    lua_pop(L, 1);
    return value;
}
} // namespace

TEST_F(ScriptFixture, InvocationCallsTheGlobalOrTheValuesMethod)
{
    Run("function SiCallback(e, extra) siLog = 'global:' .. e:GetName() .. ':' .. tostring(extra) end\n"
        "siTable = { name = 'tbl' }\n"
        "function siTable.SiCallback(self, e) siLog = 'method:' .. self.name .. ':' .. e:GetName() end\n"
        "siFalse = false\n");
    CEntity control;
    control.SetName("ctrl");

    struct SCase
    {
        const char* object; // global holding the script value, or null
        const char* log;
    };
    const SCase cases[] = {
        {nullptr, "global:ctrl:nil"},
        {"siTable", "method:tbl:ctrl"},
        {"siNoSuchGlobal", "global:ctrl:nil"}, // nil: the global form
        {"siFalse", "global:ctrl:nil"},
    };
    for (const SCase& c : cases)
    {
        Run("siLog = nil");
        CScriptInvocationArg<CEntity*> callback("SiCallback",
                                                c.object ? ValueOf(L, c.object) : CScriptValue());
        callback.Invoke(&control);
        EXPECT_EQ(c.log, Global("siLog")) << (c.object ? c.object : "name only");
    }
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(ScriptFixture, FailingInvocationsReportEachCallAndKeepTheStack)
{
    // 10,000 rows would only slow the file down: the console side counts.
    CGameLog::GetInstance().SetFileName("");
    Run("siRaiser = { }\nfunction siRaiser.Fire(self, e) error('fired') end\n"
        "function SiRaises(e) error('raises') end\n");
    CEntity control;
    CScriptInvocationArg<CEntity*> missing("SiNoSuchFunction");
    CScriptInvocationArg<CEntity*> raising("SiRaises");
    CScriptInvocationArg<CEntity*> method("Fire", ValueOf(L, "siRaiser"));
    CScriptInvocationArg<CEntity*> missingMethod("NoSuchMethod", ValueOf(L, "siRaiser"));
    CInvocationArg<CEntity*>* callbacks[] = {&missing, &raising, &method, &missingMethod};

    const int top = lua_gettop(L);
    for (CInvocationArg<CEntity*>* callback : callbacks)
    {
        m_lines.clear();
        for (int i = 0; i < 10000; ++i)
            callback->Invoke(&control);
        EXPECT_EQ(10000u, m_lines.size());
        EXPECT_EQ(top, lua_gettop(L));
    }
}

TEST_F(ScriptFixture, InvocationErrorWritesTheLogRow)
{
    CEntity control;
    CScriptInvocationArg<CEntity*>("SiAbsent").Invoke(&control);
    EXPECT_EQ(1u, m_lines.size());
    EXPECT_EQ(1, m_shown);
    EXPECT_EQ(1, LogErrorRows());
}

TEST_F(ScriptFixture, DestroyedInvocationLetsTheScriptCollectItsValue)
{
    Run("siWeak = setmetatable({}, { __mode = 'k' })\n"
        "siHeld = { }\n"
        "siWeak[siHeld] = true\n"
        "function SiCount() local n = 0 for _ in pairs(siWeak) do n = n + 1 end return n end\n");
    auto* callback = new CScriptInvocationArg<CEntity*>("Any", ValueOf(L, "siHeld"));
    Run("siHeld = nil\ncollectgarbage('collect')\nassert(SiCount() == 1, 'collected while held')");
    delete callback;
    Run("collectgarbage('collect')\nassert(SiCount() == 0, 'still held after destruction')");
}

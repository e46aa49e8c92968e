// The global script functions as the scripts see them after a real start-up
// (the game manager's registration declares them): each reaches its service.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <string>
#include <vector>

// lua.h does not mark its functions as C for a C++ compiler, so without this block the linker
// would look for C++ names.
extern "C"
{
#include <lua.h>
}

#include "Base/GameApp.h"
#include "Framework/Animation/Animation.h"
#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Runs the chunk and answers the global "result" as text ("<error>" when the
// chunk failed, "<nil>" for nil).
std::string RunForResult(const std::string& code)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    // The lock is held from clearing the global to popping it, so the value read belongs to this
    // chunk. One test calls this function while holding the lock itself, so the lock has to be
    // re-entrant.
    auto lock = manager->Lock();
    lua_State* L = manager->GetLuaState();
    // Clears what an earlier call left behind, so a chunk that never gets to run cannot answer
    // with an old value.
    lua_pushnil(L);
    lua_setglobal(L, "result");
    // The marker is assigned in the same chunk ahead of the code, so an error that stops the code
    // before it sets the result leaves "<error>" in place.
    manager->DoString("result = '<error>'\n" + code);
    lua_getglobal(L, "result");
    // lua_tostring gives null for booleans, tables and objects, which then read as "<other>"; that
    // is why the chunks wrap such values in tostring. The text is copied into the string before
    // the pop, since Lua guarantees the pointer only while the value is on the stack.
    std::string value = lua_isnil(L, -1) ? "<nil>" : (lua_tostring(L, -1) ? lua_tostring(L, -1) : "<other>");
    lua_pop(L, 1);
    return value;
}

class GlobalScriptTest : public ::testing::Test
{
  protected:
    // Each test boots a game of its own. If the boot fails, the test body is skipped but TearDown
    // still runs, so Shutdown has to cope with a harness that did not come up.
    void SetUp() override { ASSERT_TRUE(m_harness.Boot()); }
    void TearDown() override { m_harness.Shutdown(); }
    CGameHarness m_harness;
};

TEST_F(GlobalScriptTest, PlainFunctionsReachTheirOperations)
{
    struct Case
    {
        const char* code;
        const char* expected;
    };
    // Every chunk leaves text or nil in the global. In the ExplodeString row both separators
    // split, giving a, b and c, so size, first and last entry join to "3ac". The angle 6.2831855
    // narrows to exactly one turn as a float and folds to a plain 0. Key code 100000 lies far
    // outside the key table and must read as not pressed.
    const Case cases[] = {
        {"result = tostring(math.abs(fix_angle(-0.5) - 5.7831855) < 1e-6)", "true"},
        {"result = tostring(fix_angle(6.2831855))", "0"},
        {"local v = ExplodeString(',;', 'a,b;c') result = v:size() .. v:get(0) .. v:get(2)", "3ac"},
        {"result = GetString('no such key')", "$ NO STRING $no such key"},
        {"result = tostring(GetEngine() ~= nil and GetGameManager() == GM)", "true"},
        {"local p = GetMousePos() result = type(p.x) .. type(p.y)", "numbernumber"},
        {"result = tostring(Input_GetKeyState(65)) .. tostring(Input_GetKeyState(100000))", "falsefalse"},
        {"result = tostring(GetAnimation('no such animation'))", "nil"},
        {"result = tostring(GetAnimation('CursorDefault'):GetFrames())", "8"},
        {"result = GetCurrentMusicTrackName()", "<nil>"},
        {"result = tostring(ScriptGetCurrentMusicTrackDuration())", "0"},
        {"Log('abc') LogInt(7) LogFloat(0.5) result = 'done'", "done"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunForResult(c.code), c.expected) << c.code;
    }
    const std::string html = m_harness.HtmlLog();
    for (const char* row : {"Lua: abc\t<", "Lua: 7\t<", "Lua: 0.5\t<"})
        EXPECT_NE(html.find(restest::CrLf(row)), std::string::npos) << row;
}

TEST_F(GlobalScriptTest, SplineKeysRefuseBadCountsAndTimesWithAScriptError)
{
    CScriptManager* manager = CScriptManager::GetInstance();
    const std::string points = "Vector(0, 0), Vector(0, 100), Vector(100, 0), Vector(100, 100)";
    // An accepted count gives one key more than the count, because both ends of the curve get one:
    // 4 gives 5 and 0 still gives 1. In Lua 0/0 is NaN and 1/0 is infinity, neither of them an
    // error in itself, so the function has to refuse them.
    const struct
    {
        const char* rest; // count, duration, start time
        int keys;         // on the x track afterwards; -1: a script error
    } cases[] = {
        {"4, 1, 0", 5},     {"0, 1, 0", 1},    {"1000, 1, 0", 1001}, {"-1, 1, 0", -1},   {"2.5, 1, 0", -1},
        {"1001, 1, 0", -1}, {"4, 0/0, 0", -1}, {"4, 1, 1/0", -1},    {"4, 1, -1/0", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rest);
        // The effector is stored in a global before the call that may fail, so it can still be
        // inspected after a script error.
        const std::string code =
            "spline_effector = AnimationEffector() MakePositionKeysBySpline(spline_effector, " + points +
            ", " + c.rest + ") result = 'ok'";
        EXPECT_EQ(RunForResult(code), c.keys < 0 ? "<error>" : "ok");
        auto lock = manager->Lock();
        luabind::object held = luabind::globals(manager->GetLuaState())["spline_effector"];
        // The pointer belongs to the Lua object and stays valid only while something in Lua refers
        // to it; nothing here may keep it past the loop.
        auto* effector = luabind::object_cast<ZelvoFramework::CAnimationEffector*>(held);
        ASSERT_NE(effector, nullptr);
        // A refused call must leave the track empty: the arguments are checked before any key is
        // added.
        EXPECT_EQ(effector->GetKeyCount(1), c.keys < 0 ? 0 : c.keys);
    }
    // Both messages are looked for once, after the whole table: the first comes from the counts
    // -1, 2.5 and 1001, the second from the rows with 0/0 and 1/0.
    EXPECT_NE(m_harness.HtmlLog().find("the count must be a whole number from 0 to 1000"), std::string::npos);
    EXPECT_NE(m_harness.HtmlLog().find("the duration and the start time must be finite numbers"),
              std::string::npos);
    // Drops the last effector and collects it while the game is still up, before TearDown shuts
    // the harness down.
    RunForResult("spline_effector = nil collectgarbage() result = 'ok'");
}

TEST_F(GlobalScriptTest, AnUnreadableSoundFileIsAWarningNamingIt)
{
    AudioManager* audio = g_engine->GetAudioManager();
    ASSERT_TRUE(audio && audio->HasDevice());
    // An AAC file's opening: a container the decoder does not know.
    const std::string file = m_harness.SaveRoot() + "/voice.m4a";
    // The length is passed because the text starts with zero bytes: built from the bare pointer,
    // the string would end at the first one and be empty. The literal is split after \x20 since
    // the f that follows is a hex digit and would be read as part of the escape.
    restest::WriteBytes(file, std::string("\0\0\0\x20"
                                          "ftypM4A \0\0\0\0M4A mp42isom",
                                          24) +
                                  std::string(400, '\x11'));
    // Both loads stand in one chunk, so "ok" also proves that the first failure did not stop the
    // script before the second.
    EXPECT_EQ(
        RunForResult("LoadSound('voice', '" + file + "') LoadMusic('voice', '" + file + "') result = 'ok'"),
        "ok");
    EXPECT_EQ(audio->FindSoundTrack("voice"), nullptr);
    EXPECT_EQ(audio->FindMusicTrack("voice"), nullptr);

    const std::string html = m_harness.HtmlLog();
    const std::string warning = "Warning:</FONT>\n\t\t</STRONG></FONT>";
    for (const std::string& row :
         {warning + "Can't load sound file: " + file, warning + "Can't load music file: " + file,
          warning + "Audio: cannot open sound file"})
        EXPECT_NE(html.find(restest::CrLf(row)), std::string::npos) << row;
    // The audio layer's own line reaches the engine log too, naming the file.
    const std::string engineLog = m_harness.EngineLog();
    const size_t line = engineLog.find("-WARNING: Audio: cannot open sound file");
    ASSERT_NE(line, std::string::npos);
    // The search starts at the warning, so an earlier mention of the file elsewhere in the log
    // does not count.
    EXPECT_NE(engineLog.find("voice.m4a", line), std::string::npos);
}

TEST_F(GlobalScriptTest, FocusMovesScreensOnTheModalStack)
{
    EntityManager* entities = g_engine->GetEntityManager();
    // Sizes are compared with the one found here, as the start-up may already have put screens on
    // the stack.
    const size_t before = entities->GetModalStack().size();
    // The screen is kept in a global because every RunForResult call is a chunk of its own; a
    // local would be gone by the ReleaseFocus call.
    EXPECT_EQ(RunForResult("focused = CreateScreen() SetFocusTo(focused) result = 'ok'"), "ok");
    ASSERT_EQ(entities->GetModalStack().size(), before + 1);
    ZelvoFramework::CEntity* top = entities->GetActiveEntity();
    EXPECT_EQ(RunForResult("ReleaseFocus(focused) result = 'ok'"), "ok");
    EXPECT_EQ(entities->GetModalStack().size(), before);
    EXPECT_NE(entities->GetActiveEntity(), top);
    // nil is ignored rather than crashing.
    EXPECT_EQ(RunForResult("SetFocusTo(nil) ReleaseFocus(nil) result = 'ok'"), "ok");
    EXPECT_EQ(entities->GetModalStack().size(), before);
}

TEST_F(GlobalScriptTest, MusicAndSoundGlobalsDriveTheAudioManager)
{
    AudioManager* audio = g_engine->GetAudioManager();
    ASSERT_TRUE(audio && audio->HasDevice());
    // A one-second constant WAV written into the save root.
    const std::string file = m_harness.SaveRoot() + "/tone.wav";
    {
        // Builds a 16-bit mono PCM file by hand. 44100 frames of 2 bytes make 88200 data bytes, so
        // the RIFF size field holds 36 + 88200 = 88236, which counts everything after that field.
        // The byte rate is 44100 * 2 = 88200.
        std::string header = "RIFF", data;
        const int frames = 44100;
        // WAV numbers are little-endian, and shifting the bytes out one by one gives that order on
        // any host: 88200 is 0x00015888 and is written as 88 58 01 00.
        auto u32 = [](std::string& s, uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                s += char((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [](std::string& s, uint16_t v)
        {
            s += char(v & 0xFF);
            s += char(v >> 8);
        };
        for (int i = 0; i < frames; ++i)
            u16(data, 8000);
        u32(header, 36 + uint32_t(data.size()));
        header += "WAVEfmt ";
        u32(header, 16);
        u16(header, 1);
        u16(header, 1);
        u32(header, 44100);
        u32(header, 88200);
        u16(header, 2);
        u16(header, 16);
        header += "data";
        u32(header, uint32_t(data.size()));
        restest::WriteBytes(file, header + data);
    }
    // One file is loaded under three names, so the tracks differ only in name and kind and each
    // lasts 44100 / 44100 = 1 second.
    const std::string load = "LoadMusic('theme', '" + file + "') LoadMusic('other', '" + file +
                             "') LoadSound('click', '" + file + "') ";
    EXPECT_EQ(RunForResult(load + "PlayMusic('theme', false) result = GetCurrentMusicTrackName()"), "theme");
    EXPECT_EQ(audio->FindMusicTrack("theme")->GetVolume(), 0.999f);
    EXPECT_EQ(RunForResult("result = tostring(ScriptGetCurrentMusicTrackDuration())"), "1");

    EXPECT_EQ(RunForResult("RestartMusic('other') result = GetCurrentMusicTrackName()"), "other");
    // Restarting one piece only begins to stop the other, which is still known to the manager at
    // this point.
    EXPECT_TRUE(audio->FindMusicTrack("theme")->IsStopping());

    // Terminating keeps the current piece; stopping with a fade clears it.
    EXPECT_EQ(RunForResult("TerminateMusic('other', true) result = GetCurrentMusicTrackName()"), "other");
    // Unlike the takeover above, terminating silences the stream at once and makes the track
    // inactive, even though its name is still reported as current. The chunks that follow
    // therefore play it again before stopping it.
    EXPECT_FALSE(audio->FindMusicTrack("other")->IsActive());
    EXPECT_FALSE(audio->FindMusicTrack("other")->GetStream()->isPlaying());
    EXPECT_EQ(
        RunForResult("PlayMusic('other', true) StopMusic('other', true) result = GetCurrentMusicTrackName()"),
        "<nil>");
    EXPECT_EQ(RunForResult(
                  "PlayMusic('other', true) StopMusic('other', false) result = GetCurrentMusicTrackName()"),
              "other");

    ZelvoFramework::CSoundTrack* click = audio->FindSoundTrack("click");
    ASSERT_NE(click, nullptr);
    // The one-argument form plays the sound once, as the looping check below confirms.
    EXPECT_EQ(RunForResult("PlaySound('click') result = 'ok'"), "ok");
    EXPECT_TRUE(click->GetStream()->isPlaying());
    EXPECT_FALSE(click->IsLooping());
    EXPECT_EQ(RunForResult("StopSound('click') result = 'ok'"), "ok");
    EXPECT_FALSE(click->GetStream()->isPlaying());
    // Names the manager does not know are ignored.
    EXPECT_EQ(RunForResult(
                  "PlaySound('x') StopSound('x') RestartMusic('x') TerminateMusic('x', false) result = 'ok'"),
              "ok");
}

TEST_F(GlobalScriptTest, CreateAnimationHandsScriptsAFrameAnimation)
{
    const std::string file = m_harness.SaveRoot() + "/strip.png";
    restest::WritePng(file, 64, 16, restest::Solid(0xFFFFFFFF));
    // Four frames of 16 pixels fill the 64 pixel strip exactly. Lua prints the whole number 10
    // without a decimal point, which gives "4 10".
    EXPECT_EQ(RunForResult("anim = CreateAnimation('" + file +
                           "', 0, 0, 16, 16, 4, 10) result = anim:GetFrames() .. ' ' .. anim:GetSpeed()"),
              "4 10");
    // pcall turns the error for the missing file into a false followed by a message, and tostring
    // looks only at the first of them.
    EXPECT_EQ(RunForResult("result = tostring(pcall(CreateAnimation, '" + m_harness.SaveRoot() +
                           "/none.png', 0, 0, 1, 1, 1, 1))"),
              "false");
    // Lua does not own what the function hands out: the test frees it.
    CScriptManager* manager = CScriptManager::GetInstance();
    auto lock = manager->Lock();
    // The pointer has to be fetched before the global is cleared, since afterwards nothing leads
    // to the animation any more.
    CAnimation* animation =
        luabind::object_cast<CAnimation*>(luabind::globals(manager->GetLuaState())["anim"]);
    RunForResult("anim = nil collectgarbage('collect')");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetFrames(), 4) << "still alive after collection";
    // Lua's reference is already gone here, so no script is left holding a pointer to the deleted
    // animation.
    delete animation;
}
} // namespace

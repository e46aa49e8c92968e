// The engine object: creation and release, states, the text log, random numbers.
#include <climits>
#include "Platform/Test/TestApi.h"
#include <set>

#include "EngineTestSupport.h"
#include "Platform/Engine/Random.h"
#include "Platform/Log/Log.h"

using namespace enginetest;

namespace
{
// A plain function whose address can be compared when a callback state is read back.
bool g_true()
{
    return true;
}

TEST(EngineObject, OnlyTheKnownVersionGivesTheOneObjectAndAReference)
{
    EXPECT_EQ(nullptr, hgeCreate(0x170));
    EXPECT_EQ(nullptr, hgeCreate(0));
    HGE* a = hgeCreate(HGE_VERSION);
    HGE* b = hgeCreate(HGE_VERSION);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    // Two successful creates give two references, so the refused versions above must not have
    // counted one.
    EXPECT_EQ(2, platform::test::EngineReferences());
    b->Release();
    a->System_SetState(HGE_FPS, 300);
    EXPECT_EQ(300, a->System_GetState(HGE_FPS)); // still alive with one reference
    a->Release();
}

TEST(EngineObject, AfterTheLastReleaseEveryCallIsAHarmlessNoOp)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    const HTEXTURE tex = hge->Texture_Create(4, 4);
    // A texture handle is given out before System_Initiate; it is kept to be used as a stale
    // handle after the release.
    ASSERT_NE(0u, tex);
    hge->Release();
    // The surplus release has to be absorbed. If the count went below zero, the create further
    // down would not bring the object back to life.
    hge->Release(); // one too many
    hge->Texture_Free(tex);
    hge->System_Log("dropped %d", 1);
    hge->System_SetState(HGE_FPS, 50);
    // The 50 set just above was dropped, and a getter on the released object gives the empty
    // value, not the last one.
    EXPECT_EQ(0, hge->System_GetState(HGE_FPS));
    EXPECT_FALSE(hge->System_Initiate());
    EXPECT_FALSE(hge->System_Start());
    EXPECT_EQ(0u, hge->Texture_Create(4, 4));
    EXPECT_EQ(nullptr, hge->Texture_Lock(tex));
    hgeQuad q = {};
    hge->Gfx_RenderQuad(&q);
    // A new reference starts from the defaults.
    HGE* again = hgeCreate(HGE_VERSION);
    // Neither a value from before the release nor the 50 set after it may leak into the new
    // object.
    EXPECT_EQ(HGEFPS_UNLIMITED, again->System_GetState(HGE_FPS));
    again->Release();
}

class EngineStates : public EngineFixture
{
};

TEST_F(EngineStates, KnownStatesReadBackAndUnknownNumbersAreIgnored)
{
    hge->System_SetState(HGE_FRAMEFUNC, g_true);
    hge->System_SetState(HGE_FULLSCREENCHANGEDFUNC, g_true);
    hge->System_SetState(HGE_CANSWITCHFUNC, g_true);
    EXPECT_EQ(&g_true, hge->System_GetStateFunc(HGE_FRAMEFUNC));
    // Pins the enumerators' numbers: inserting a state in the middle of the enumeration would
    // shift them and fail here.
    EXPECT_EQ(14, int(HGE_FULLSCREENCHANGEDFUNC));
    EXPECT_EQ(53, int(HGE_CANSWITCHFUNC));
    EXPECT_EQ(51, int(HGE_TEXTURECLAMP));

    EXPECT_FALSE(hge->System_GetState(HGE_TEXTURECLAMP));
    hge->System_SetState(HGE_TEXTURECLAMP, true);
    EXPECT_TRUE(hge->System_GetState(HGE_TEXTURECLAMP));
    hge->System_SetState(HGE_DONTSUSPEND, true);
    EXPECT_TRUE(hge->System_GetState(HGE_DONTSUSPEND));
    hge->System_SetState(HGE_SCREENWIDTH, 1024);
    EXPECT_EQ(1024, hge->System_GetState(HGE_SCREENWIDTH));
    // The byte above 0x7F has to come back as given, without conversion or rejection as invalid
    // UTF-8.
    hge->System_SetState(HGE_TITLE, "Title \xE9");
    EXPECT_STREQ("Title \xE9", hge->System_GetState(HGE_TITLE));
    // MAKEINTRESOURCE packs a number into a pointer, so there is no text behind it. The state has
    // to keep the pointer itself, and the check compares addresses, not strings.
    hge->System_SetState(HGE_ICON, MAKEINTRESOURCE(101));
    EXPECT_EQ(MAKEINTRESOURCE(101), hge->System_GetState(HGE_ICON));
    EXPECT_EQ(nullptr, hge->System_GetStateHwnd(HGE_HWND)); // no window yet

    // Numbers no state has: setters do nothing, getters give the empty value.
    hge->System_SetState(hgeBoolState(50), true);
    // 13 lies directly below the 14 checked above, as 50 does below 51, so a lookup that is off by
    // one would touch a real state. The last two checks look for that.
    hge->System_SetState(hgeFuncState(13), g_true);
    hge->System_SetState(hgeIntState(99), 7);
    hge->System_SetState(hgeStringState(42), "x");
    EXPECT_FALSE(hge->System_GetState(hgeBoolState(50)));
    EXPECT_EQ(nullptr, hge->System_GetState(hgeFuncState(13)));
    EXPECT_EQ(0, hge->System_GetState(hgeIntState(99)));
    EXPECT_EQ(nullptr, hge->System_GetState(hgeStringState(42)));
    EXPECT_TRUE(hge->System_GetState(HGE_TEXTURECLAMP)); // neighbours untouched
    EXPECT_EQ(&g_true, hge->System_GetStateFunc(HGE_FRAMEFUNC));
}

TEST_F(EngineStates, WindowedAfterStartSwitchesAtOnceAndScreenSizeIsFixed)
{
    // Static because the callback is a plain function pointer and its lambda cannot capture a
    // local. It is set to 0 separately, as a static keeps its value when the test is repeated in
    // one process.
    static int switched;
    switched = 0;
    // The comma expression counts the call and then returns true.
    hge->System_SetState(HGE_FULLSCREENCHANGEDFUNC, [] { return ++switched, true; });
    // This callback would refuse a switch. Setting HGE_WINDOWED directly must go through all the
    // same, without consulting it or reporting the change.
    hge->System_SetState(HGE_CANSWITCHFUNC, [] { return false; });
    Start();
    EXPECT_NE(nullptr, hge->System_GetStateHwnd(HGE_HWND));
    hge->System_SetState(HGE_WINDOWED, false); // no veto, no notification
    EXPECT_FALSE(hge->System_GetState(HGE_WINDOWED));
    EXPECT_EQ(0, switched);
    hge->System_SetState(HGE_SCREENWIDTH, 800);
    // After the start a new width is ignored without an error, and the getter goes on reporting
    // the 64 in use.
    EXPECT_EQ(64, hge->System_GetState(HGE_SCREENWIDTH));
}

TEST_F(EngineStates, StartFailsWithoutInitiateOrFrameFunction)
{
    // The first failure is for want of initialisation; after Start() from the fixture, the second
    // is for want of a frame function, which this test does not set.
    EXPECT_FALSE(hge->System_Start());
    Start();
    EXPECT_FALSE(hge->System_Start());
    EXPECT_STRNE("", hge->System_GetErrorMessage());
}

class EngineLog : public EngineFixture
{
};

TEST_F(EngineLog, WorksBeforeInitiateAndAfterShutdownOneFlushedLinePerCall)
{
    const std::string dir = NewFolder();
    WriteFile(dir + "app.log", "old content\n");
    hge->System_Log("before the file: dropped");
    hge->System_SetState(HGE_LOGFILE, (dir + "app.log").c_str());
    // Naming the file opens and empties it at once, before any line is logged; the line sent
    // earlier is not kept and written later.
    EXPECT_EQ("", ReadFile(dir + "app.log")); // truncated
    hge->System_Log("Production name: %s ( version: %s )", "Game", " build 1");
    EXPECT_EQ("Production name: Game ( version:  build 1 )\n", ReadFile(dir + "app.log")); // flushed at once
    // A message that already ends in a line end gets no second one, as the full comparison below
    // shows.
    hge->System_Log("ends in a line end\n");
    Start();
    // Shutdown must not close the log, because programs still write their last lines after it.
    hge->System_Shutdown();
    hge->System_Log("----HINT: HGE is destroyed.");
    // Long enough to overrun a small fixed formatting buffer; the text has to arrive whole and
    // with its line end.
    const std::string big(3000, 'x');
    hge->System_Log("%s", big.c_str());
    EXPECT_EQ(
        "Production name: Game ( version:  build 1 )\nends in a line end\n----HINT: HGE is destroyed.\n" +
            big + "\n",
        ReadFile(dir + "app.log"));
}

TEST_F(EngineLog, BackslashPathsAreWrittenWithSlashes)
{
    const std::string dir = NewFolder();
    // The name mixes both separators; the file has to end up inside sub, not in one whose name
    // contains a backslash.
    std::string windowsStyle = dir + "sub\\app.log";
    ASSERT_EQ(0, std::system(("mkdir -p '" + dir + "sub'").c_str()));
    hge->System_SetState(HGE_LOGFILE, windowsStyle.c_str());
    hge->System_Log("line");
    EXPECT_EQ("line\n", ReadFile(dir + "sub/app.log"));
}

TEST_F(EngineLog, EveryModulesLinesGoToTheLogFileWhileOneIsOpen)
{
    const std::string dir = NewFolder();
    WriteFile(dir + "notazip.zip", "plain text");
    hge->System_SetState(HGE_LOGFILE, (dir + "app.log").c_str());
    EXPECT_FALSE(hge->Resource_AttachPack((dir + "notazip.zip").c_str())); // the files module
    platform::logging::Write("unknown audio device 'x'", "audio");
    const std::string log = ReadFile(dir + "app.log");
    EXPECT_NE(std::string::npos, log.find("not a readable zip archive\n")) << log;
    // The line end in front shows that the text starts its line, without the "audio: " prefix the
    // same module's lines carry on stderr.
    EXPECT_NE(std::string::npos, log.find("\nunknown audio device 'x'\n")) << log;

    // Without a file the lines are the terminal's again.
    hge->System_SetState(HGE_LOGFILE, "");
    testing::internal::CaptureStderr();
    platform::logging::Write("after the file", "audio");
    EXPECT_EQ("audio: after the file\n", testing::internal::GetCapturedStderr());
    // The file still holds just what it did before, so the last line went to the terminal alone.
    EXPECT_EQ(log, ReadFile(dir + "app.log"));
}

TEST(EngineRandom, TheSequenceOfASeedIsFixed)
{
    // xorshift32 (13, 17, 5) from seed 1: the published first values.
    platform::engine::CRandom r(1);
    // Worked by hand: 1 ^ (1 << 13) is 8193, shifting that right by 17 gives 0 and changes
    // nothing, and 8193 ^ (8193 << 5) is 270369.
    EXPECT_EQ(270369u, r.Next());
    EXPECT_EQ(67634689u, r.Next());
    EXPECT_EQ(2647435461u, r.Next());
}

TEST_F(EngineStates, RandomIntIncludesBothEndsAndSeedsRepeat)
{
    hge->Random_Seed(1234);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = hge->Random_Int(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        first.push_back(v);
    }
    // The range from -2 to 2 has five values, and 2000 draws are ample to meet each one.
    EXPECT_EQ(5u, seen.size()); // both ends reached
    // The same seed has to restart the sequence from its first value, not continue it.
    hge->Random_Seed(1234);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(first[i], hge->Random_Int(-2, 2));

    EXPECT_EQ(0, hge->Random_Int(0, -1)); // (0, count - 2) with one element left
    EXPECT_EQ(7, hge->Random_Int(7, 7));
    for (int i = 0; i < 1000; ++i)
    {
        // The full range has 2^32 values, a count that wraps to 0 in 32 bits and would then be a
        // zero divisor. Any int is a valid result, so the value is not checked.
        const int full = hge->Random_Int(INT_MIN, INT_MAX); // no overflow
        (void)full;
        const float f = hge->Random_Float(-256, 256);
        ASSERT_GE(f, -256.0f);
        // Unlike Random_Int, the upper bound is excluded here.
        ASSERT_LT(f, 256.0f);
    }
    EXPECT_EQ(3.0f, hge->Random_Float(3.0f, 3.0f));
}
} // namespace

// The teardown list of the process-wide objects: the written order, the root
// of the program's entry against the exit step of a process without one, and
// the making on first use (one object, also for a call from inside its
// constructor; a second thread's call is in tests/Threads).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Singleton.h"
#include "Common/FreshProcess.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Core/ProcessRoot.h"
#include "Framework/Harness/GameHarness.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
// Never destroyed: the exit step fills it after the static destructors began.
std::vector<std::string>& Ended()
{
    static std::vector<std::string>* ended = new std::vector<std::string>();
    return *ended;
}

const char* const kProbeNames[] = {"probe 0", "probe 1", "probe 2", "probe 3", "probe 4"};

// Says on stderr and in Ended() that it ended: the exit step runs after the
// test's checks, so only its output can tell.
template <int N> struct SProbe
{
    ~SProbe()
    {
        const std::string line = "ended " + std::to_string(N);
        Ended().push_back(line);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
};

template <int N> SProbe<N>* Probe(EProcessEnd end)
{
    const SProcessRow row = {kProbeNames[N], end, end == EProcessEnd::Reverse ? nullptr : "a test row"};
    return CProcessObject<SProbe<N>>::Get(row);
}

// Only the rows of this file, in the list's order.
std::vector<std::string> ProbeOrder()
{
    std::vector<std::string> order;
    for (const std::string& name : CProcessRoot::TeardownOrder())
        if (name.rfind("probe ", 0) == 0)
            order.push_back(name);
    return order;
}

void ExpectExitStderr(void (*body)(), const char* pattern)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), pattern);
}
} // namespace

// Reverse rows end newest first, then the script state's row whatever its
// age; a kept row never ends. An ended object is not made again.
TEST(ProcessRoot, TheRootEndsTheRowsInTheWrittenOrder)
{
    RunInFreshProcess(
        []
        {
            {
                CProcessRoot root;
                Probe<1>(EProcessEnd::ScriptState);
                Probe<2>(EProcessEnd::Reverse);
                Probe<3>(EProcessEnd::KeptUntilExit);
                Probe<4>(EProcessEnd::Reverse);
                EXPECT_EQ(ProbeOrder(), (std::vector<std::string>{"probe 4", "probe 2", "probe 1"}));
                // Asked again: the same objects, nothing recorded twice.
                EXPECT_EQ(Probe<2>(EProcessEnd::Reverse), CProcessObject<SProbe<2>>::Peek());
                EXPECT_EQ(ProbeOrder().size(), 3u);
            }
            EXPECT_EQ(Ended(), (std::vector<std::string>{"ended 4", "ended 2", "ended 1"}));
            EXPECT_TRUE(ProbeOrder().empty());
            EXPECT_EQ(Probe<2>(EProcessEnd::Reverse), nullptr);
            EXPECT_EQ(CProcessObject<SProbe<4>>::Peek(), nullptr);
            EXPECT_NE(CProcessObject<SProbe<3>>::Peek(), nullptr);
        });
}

// Without a root the list runs once at exit, in the same order.
TEST(ProcessRoot, WithoutARootTheListRunsAtExit)
{
    ExpectExitStderr(
        []
        {
            Probe<1>(EProcessEnd::ScriptState);
            Probe<2>(EProcessEnd::Reverse);
            Probe<3>(EProcessEnd::Reverse);
            EXPECT_TRUE(Ended().empty());
        },
        "^ended 3\nended 2\nended 1\n$");
}

// The root runs the list when it goes; an object first made after it is
// ended at exit, and nothing ends twice.
TEST(ProcessRoot, TheRootRunsTheListOnceAndExitEndsWhatCameLater)
{
    ExpectExitStderr(
        []
        {
            {
                CProcessRoot root;
                Probe<1>(EProcessEnd::ScriptState);
                Probe<2>(EProcessEnd::Reverse);
            }
            std::fprintf(stderr, "root gone\n");
            std::fflush(stderr);
            Probe<3>(EProcessEnd::Reverse);
        },
        "^ended 2\nended 1\nroot gone\nended 3\n$");
}

// An ended object is freed and a kept one stays reachable: the leak check
// (in a child that runs it, whatever the suite's options) finds nothing.
TEST(ProcessRoot, NeitherEndedNorKeptObjectsReportAsLeaks)
{
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string saved = options ? options : "";
    setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "detect_leaks=1").c_str(), 1);
    RunInFreshProcess(
        []
        {
            {
                CProcessRoot root;
                Probe<1>(EProcessEnd::ScriptState);
                Probe<2>(EProcessEnd::Reverse);
                Probe<3>(EProcessEnd::KeptUntilExit);
            }
            EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
        });
    if (options)
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
#else
    GTEST_SKIP() << "only the AddressSanitizer build checks leaks";
#endif
}

namespace
{
int s_throwsLeft = 1;
struct SFailsOnce
{
    SFailsOnce()
    {
        if (s_throwsLeft-- > 0)
            throw std::runtime_error("not now");
    }
};

// Asks for itself while being made, as the game manager's entry script does.
class CSelfAsking
{
  public:
    CSelfAsking();
    CSelfAsking* seenInside = nullptr;
    CSelfAsking* peekedInside = nullptr;
};
CSelfAsking::CSelfAsking()
{
    seenInside = CSingleton<CSelfAsking>::Instance();
    peekedInside = CSingleton<CSelfAsking>::Peek();
}

const SProcessRow kTestRow = {"probe test object", EProcessEnd::Reverse, nullptr};
} // namespace

// A failed making leaves nothing behind: the next call makes it anew.
TEST(ProcessObject, AThrowingConstructorLeavesNoObjectAndTheNextCallMakesOne)
{
    EXPECT_THROW(CProcessObject<SFailsOnce>::Get(kTestRow), std::runtime_error);
    EXPECT_EQ(CProcessObject<SFailsOnce>::Peek(), nullptr);
    EXPECT_NE(CProcessObject<SFailsOnce>::Get(kTestRow), nullptr);
}

// CSingleton keeps its answer from inside the constructor and joins the list.
TEST(ProcessObject, ASingletonAskedFromItsConstructorIsTheOneBeingBuiltAndIsInTheList)
{
    EXPECT_EQ(CSingleton<CSelfAsking>::Peek(), nullptr);
    CSelfAsking* made = CSingleton<CSelfAsking>::Instance();
    EXPECT_EQ(made->seenInside, made);
    EXPECT_EQ(made->peekedInside, made);
    EXPECT_EQ(CSingleton<CSelfAsking>::Instance(), made);
    const std::vector<std::string> order = CProcessRoot::TeardownOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), typeid(CSelfAsking).name()), 1);
}

// The game's own objects after a start: the game manager and the string
// table before the Lua state, which ends last; the kept ones are not listed.
TEST(ProcessObject, TheGamesObjectsEndBeforeTheLuaState)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    const std::vector<std::string> order = CProcessRoot::TeardownOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "CScriptManager");
    EXPECT_EQ(std::count(order.begin(), order.end(), "CScriptManager"), 1);
    EXPECT_NE(std::find(order.begin(), order.end(), typeid(CGameManager).name()), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), "StringManager"), order.end());
    for (const char* kept : {"CGameLog", "CResourceManager", "CConsole", "CNotificationCenterImpl"})
        EXPECT_EQ(std::find(order.begin(), order.end(), kept), order.end()) << kept;
}

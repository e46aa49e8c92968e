// Run loops on the real engine, headless: stop timing, nesting, event kinds,
// and the application's hover and responder routing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Core/Application.h"
#include "Framework/Core/InputEvent.h"
#include "Framework/Core/RunLoop.h"
#include "Framework/Core/RunLoopDelegate.h"
#include "Framework/Harness/GameHarness.h"
#include "Base/GameApp.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Drives run loops and the application's event routing with injected or hand-made input, and
// compares the recorded calls with an exact expected sequence. The loop tests share a fixture that
// starts a bare engine, and a delegate that logs each callback and can stop its loop at a chosen
// update. The event test checks a table of engine events against the kinds they turn into. The
// application test boots the whole game instead and adds box elements that write to one shared
// log, so the order of entries across elements is checked too.
class CEngineFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        platform::test::UseManualClock(0.01);
        m_hge = hgeCreate(HGE_VERSION);
        // Singletons of earlier tests may keep the engine alive with their callbacks.
        for (hgeFuncState state : {HGE_RENDERFUNC, HGE_FOCUSLOSTFUNC, HGE_FOCUSGAINFUNC, HGE_GFXRESTOREFUNC,
                                   HGE_EXITFUNC, HGE_FULLSCREENCHANGEDFUNC, HGE_CANSWITCHFUNC})
            m_hge->System_SetState(state, nullptr);
        m_hge->System_SetState(HGE_SCREENWIDTH, 64);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 48);
        m_hge->System_SetState(HGE_WINDOWED, true);
        // The window states above have to be set before this call, which uses them. If it fails,
        // the test body is skipped but TearDown still runs.
        ASSERT_TRUE(m_hge->System_Initiate());
        // Without this limit a loop that misses its stop would hang the test run. The first loop
        // test needs only 3 frames, so the limit does not cut it short.
        platform::test::QuitAfterFrames(500); // a backstop only
    }
    void TearDown() override
    {
        m_hge->System_Shutdown();
        // Gives back the reference taken by hgeCreate, after the engine has shut down.
        m_hge->Release();
        platform::test::ResetAll();
    }
    HGE* m_hge = nullptr;
};

struct CRecordingDelegate : CRunLoopDelegate
{
    std::vector<std::string> calls;
    int updates = 0;
    // The count is raised before it is compared, so the first value tested is 1 and -1 means the
    // delegate does not stop the loop by itself.
    int stopAtUpdate = -1;
    std::function<void(CRunLoop*, int)> onUpdate;

    void HandleEvent(CRunLoop*, CInputEvent* event) override
    {
        calls.push_back("event " + std::to_string(event->m_kind));
    }
    void RunLoopWillStart(CRunLoop*) override { calls.push_back("start"); }
    void RunLoopDidStop(CRunLoop*) override { calls.push_back("stop"); }
    void RunLoopUpdate(CRunLoop* loop, float) override
    {
        ++updates;
        calls.push_back("update");
        // Runs before the stop check, so a hook still gets its call in the update that stops the
        // loop. It receives the number of the current update, starting at 1.
        if (onUpdate)
            onUpdate(loop, updates);
        if (updates == stopAtUpdate)
            loop->Stop();
    }
};
} // namespace

TEST_F(CEngineFixture, StopDuringUpdateEndsTheLoopOneFrameLaterAfterItsEvents)
{
    CRecordingDelegate delegate;
    delegate.stopAtUpdate = 2;
    // Injected input reaches the next frame's queue, as a real key press would.
    delegate.onUpdate = [](CRunLoop*, int n)
    {
        if (n == 1)
            platform::test::InjectKeyDown(HGEK_A);
    };
    CRunLoop loop(&delegate);
    // The test's own reference. The check for a count of 1 at the end shows that Run gives back
    // whatever references it takes.
    loop.AddRef();
    const long framesBefore = platform::test::FramesRun();
    loop.Run();
    // Frame 2 still handles its input; frame 3 stops without an update.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"start", "update", "update", "event 7", "stop"}));
    // Counted as a difference, because the frame counter need not be 0 when the test starts. Two
    // updates plus the frame that only stops make 3.
    EXPECT_EQ(platform::test::FramesRun() - framesBefore, 3);
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_TRUE(g_runLoopStack.empty());
    EXPECT_EQ(loop.GetRefCount(), 1);
}

TEST_F(CEngineFixture, NestedLoopRunsInsideAFrameAndReturnsToTheOuterOne)
{
    CRecordingDelegate inner;
    inner.stopAtUpdate = 3;
    CRunLoop innerLoop(&inner);
    innerLoop.AddRef();

    CRecordingDelegate outer;
    int depthInside = 0;
    size_t stackInside = 0;
    inner.onUpdate = [&](CRunLoop*, int)
    {
        // Overwritten in each inner update, so the values checked later come from the third one.
        depthInside = platform::test::LoopDepth();
        stackInside = g_runLoopStack.size();
    };
    outer.onUpdate = [&](CRunLoop* loop, int n)
    {
        // Run returns only when the inner loop has stopped, so all three inner updates happen
        // within the outer loop's first one.
        if (n == 1)
            innerLoop.Run();
        if (n == 2)
        {
            // The inner loop has taken itself off the stack by now, and its end must not have
            // stopped the engine for the outer loop.
            EXPECT_EQ(g_runLoopStack.size(), 1u);
            EXPECT_TRUE(platform::test::IsEngineActive());
            loop->Stop();
        }
    };
    CRunLoop outerLoop(&outer);
    outerLoop.AddRef();
    outerLoop.Run();

    EXPECT_EQ(inner.updates, 3);
    EXPECT_EQ(outer.updates, 2);
    // One level for the outer loop and one for the inner loop that runs inside its update.
    EXPECT_EQ(depthInside, 2);
    EXPECT_EQ(stackInside, 2u);
    EXPECT_TRUE(g_runLoopStack.empty());
}

TEST(InputEvent, KindsFromEngineEvents)
{
    struct SCase
    {
        int type, key, kind;
    } cases[] = {
        {INPUT_MBUTTONDOWN, HGEK_LBUTTON, InputLeftDown},
        {INPUT_MBUTTONUP, HGEK_LBUTTON, InputLeftUp},
        {INPUT_MBUTTONDOWN, HGEK_RBUTTON, InputRightDown},
        {INPUT_MBUTTONUP, HGEK_RBUTTON, InputRightUp},
        {INPUT_MBUTTONDOWN, HGEK_MBUTTON, InputNone},
        {INPUT_MOUSEMOVE, 0, InputMouseMove},
        {INPUT_MOUSEWHEEL, 0, InputWheel},
        {INPUT_KEYDOWN, HGEK_A, InputKeyDown},
        {INPUT_KEYUP, HGEK_A, InputKeyUp},
        {99, 0, InputNone},
    };
    for (const SCase& c : cases)
    {
        // Zeroed first, so the fields a row does not set are the same for every case.
        hgeInputEvent engineEvent = {};
        engineEvent.type = c.type;
        engineEvent.key = c.key;
        engineEvent.x = 3;
        engineEvent.y = 4;
        engineEvent.wheel = -2;
        CInputEvent event(engineEvent);
        // The type and key printed on failure tell which row of the table broke.
        EXPECT_EQ(event.m_kind, c.kind) << c.type << "/" << c.key;
        EXPECT_EQ(event.m_x, 3);
        EXPECT_EQ(event.m_wheel, -2);
    }
}

namespace
{
// An element covering a box, recording what reaches it.
class CBoxElement : public CElement
{
  public:
    // The box spans x1 up to but not including x2. The consume flag is what the element answers to
    // button and wheel events: true ends the routing, false lets the event go on to the next
    // responder.
    CBoxElement(std::vector<std::string>& log, const std::string& name, float x1, float x2, bool consume)
        : m_log(log), m_x1(x1), m_x2(x2), m_consume(consume)
    {
        SetName(name);
    }
    // The right edge is excluded so that neighbours do not overlap: with A at 0 to 100 and B at
    // 100 to 200, x = 100 hits only B.
    bool HitTest(float x, float y) override { return x >= m_x1 && x < m_x2 && y >= 0 && y < 100; }
    bool MouseEnter(const CInputEvent&) override { return Note("enter"); }
    bool MouseLeave(const CInputEvent&) override { return Note("leave"); }
    bool LeftMouseDown(const CInputEvent&) override
    {
        // Logged before answering, so an element that passes the event on still appears in the
        // log.
        Note("down");
        return m_consume;
    }
    bool MouseWheel(const CInputEvent&) override
    {
        Note("wheel");
        return m_consume;
    }

  private:
    bool Note(const char* what)
    {
        m_log.push_back(GetName() + " " + what);
        return true;
    }
    // A reference to the test's log, which has to outlive the element.
    std::vector<std::string>& m_log;
    float m_x1, m_x2;
    bool m_consume;
};
} // namespace

TEST(Application, HoverFollowsTheMouseAndClicksBubbleAlongTheChain)
{
    // Declared before everything that writes to it, so it is destroyed last.
    std::vector<std::string> log;
    // Only A's next responder, in no tree: the test owns it, and it outlives A.
    CBoxElement behind(log, "behind", 0, 100, true);
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    GameApp* app = harness.App();
    CBoxElement* a = new CBoxElement(log, "A", 0, 100, false);
    CBoxElement* b = new CBoxElement(log, "B", 100, 200, true);
    a->SetNextResponder(&behind);
    app->AddChild(a);
    app->AddChild(b);

    hgeInputEvent move = {};
    move.type = INPUT_MOUSEMOVE;
    auto moveTo = [&](float x)
    {
        // The hover test takes its position from the engine's mouse, so the mouse has to be moved
        // before the event is handled.
        app->GetHge()->Input_SetMousePos(x, 50);
        CInputEvent event(move); // the event's own position is not used
        app->HandleEvent(app->GetRunLoop(), &event);
    };
    moveTo(10);
    moveTo(20); // within A: nothing
    hgeInputEvent down = {};
    down.type = INPUT_MBUTTONDOWN;
    down.key = HGEK_LBUTTON;
    CInputEvent click(down);
    // A is hovered and does not consume the click, so it goes on to its next responder: "A down",
    // then "behind down".
    app->HandleEvent(app->GetRunLoop(), &click);
    moveTo(150);
    // The same event now reaches B, because the target is the hovered element. B consumes it, so
    // one entry is added.
    app->HandleEvent(app->GetRunLoop(), &click);
    // Outside both boxes: B is left and nothing is entered, which leaves no hovered element for
    // the wheel event.
    moveTo(500);
    hgeInputEvent wheel = {};
    wheel.type = INPUT_MOUSEWHEEL;
    CInputEvent wheelEvent(wheel);
    app->HandleEvent(app->GetRunLoop(), &wheelEvent); // no element: the application drops it

    // The whole log is compared, so an extra entry fails as well, such as a second "A enter" from
    // the move to 20 or any "wheel".
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down", "behind down", "A leave", "B enter",
                                             "B down", "B leave"}));
    EXPECT_EQ(app->GetHoveredElement(), nullptr);
}

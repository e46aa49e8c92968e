// Clip rectangle, composition elements and sequences, driven in C++ with an
// uninitialised engine (drawing calls are no-ops; the element's quad shows
// what would be drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "Framework/Animation/Animation.h"
#include "Framework/Animation/CompositionSequence.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/RenderContext.h"
#include "Framework/Core/TempFolder.h"
#include "Platform/Test/TestApi.h"
#include "../Entities/EntityFixture.h"

namespace
{

// One frame with no texture is enough, as the tests read the vertices and colours the element
// works out. The channels of the default colour differ, so swapped channels would show.
CAnimation* MakePicture(float w = 32.0f, float h = 32.0f, DWORD color = 0xFF102030)
{
    CAnimation* picture = new CAnimation(TextureHandle(), 1, 1.0f, 0.0f, 0.0f, w, h);
    picture->SetColor(color);
    return picture;
}

// The action is counted by reference and SetEndAction hands it to the sequence, so a test that
// reads it after the sequence is gone calls AddRef first and Release at the end. With an empty
// function it just counts its calls.
class CRecordingAction : public CInvocationArg<CCompositionSequence*>
{
  public:
    explicit CRecordingAction(std::function<void(CCompositionSequence*)> onInvoke) : m_onInvoke(onInvoke) {}
    void Invoke(CCompositionSequence* sequence) override
    {
        ++m_calls;
        if (m_onInvoke)
            m_onInvoke(sequence);
    }
    int m_calls = 0;
    std::function<void(CCompositionSequence*)> m_onInvoke;
};

class CompositionFixture : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        m_oldContext = g_renderContext;
        // The global now points into this fixture, so TearDown must put the old pointer back
        // before the object goes.
        g_renderContext = &m_context;
    }
    void TearDown() override
    {
        g_renderContext = m_oldContext;
        // Cleared here as well, so a test that stops halfway cannot leave the flag set for the
        // next one.
        g_effectorTargetIsCompositionElement = false;
        EntityFixture::TearDown();
    }
    // Each render sees a new frame id, as in the game.
    void RenderFrame(CCompositionElement& element)
    {
        // A test that renders two elements within the same frame calls NextFrame itself, since
        // this helper would give them different ids.
        m_context.NextFrame();
        element.Render();
    }
    static DWORD Alpha(const hgeQuad& q) { return q.v[0].col >> 24; }

    CRenderContext m_context;
    CRenderContext* m_oldContext = nullptr;
};

// ---- clip rectangle ----------------------------------------------------------

TEST(RenderClipperTest, SetResetAndAssignKeepTheRectangle)
{
    CRenderClipper clipper;
    EXPECT_FALSE(clipper.IsClippingEnabled());
    clipper.BeginClipping(); // disabled: no engine call, nothing to break
    clipper.EndClipping();

    clipper.SetClippingRect(10.9f, 20.5f, 100.7f, 50.2f);
    EXPECT_TRUE(clipper.IsClippingEnabled());
    EXPECT_FLOAT_EQ(100.7f, clipper.GetClipWidth());

    // Reset turns the flag off but keeps the numbers, so GetClipX still gives 10.9.
    clipper.ResetClippingRect();
    EXPECT_FALSE(clipper.IsClippingEnabled());
    EXPECT_FLOAT_EQ(10.9f, clipper.GetClipX());
    clipper.SetClippingRect(1, 2, 3, 4);
    EXPECT_TRUE(clipper.IsClippingEnabled());
    EXPECT_FLOAT_EQ(4.0f, clipper.GetClipHeight());

    CRenderClipper disabled;
    disabled.SetClippingRect(5, 6, 7, 8);
    disabled.ResetClippingRect();
    // The off state is copied along with the rectangle, so a clipper that was on goes off.
    clipper.AssignClippingRect(&disabled);
    EXPECT_FALSE(clipper.IsClippingEnabled());
    EXPECT_FLOAT_EQ(5.0f, clipper.GetClipX());
    EXPECT_FLOAT_EQ(8.0f, clipper.GetClipHeight());
    clipper.AssignClippingRect(nullptr);
    EXPECT_FLOAT_EQ(5.0f, clipper.GetClipX());
}

// Values beyond the int range (or NaN) reach the engine clamped, NaN as 0; seen
// by what a screen-sized quad paints through the clip on a started engine.
TEST(RenderClipperTest, OutOfRangeRectangleIsSafe)
{
    // This test has no fixture, so it starts and shuts down an engine of its own.
    platform::test::ResetAll();
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, 64);
    hge->System_SetState(HGE_SCREENHEIGHT, 48);
    ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
    // This is far beyond the int range, where a plain conversion from float to int is undefined in
    // C++, as it is for NaN.
    const float huge = 1e30f;
    const struct
    {
        float x, y, w, h;
        // The expected box is what remains after clamping and the cut at the 64 x 48 screen: from
        // (2, 3) a huge size leaves 64 - 2 = 62 by 48 - 3 = 45. A huge negative x plus an equally
        // huge width ends at 0, so nothing is painted.
        int bx, by, bw, bh; // the painted box; bw 0: nothing painted
    } cases[] = {
        {10.9f, 20.5f, 5.7f, 3.2f, 10, 20, 5, 3}, // truncated toward zero
        {NAN, NAN, 8, 4, 0, 0, 8, 4},
        {NAN, 1, INFINITY, 2, 0, 1, 64, 2},
        {2, 3, huge, huge, 2, 3, 62, 45},
        {huge, -huge, 10, INFINITY, 0, 0, 0, 0},    // starts beyond the right edge
        {-huge, 0, huge, 10, 0, 0, 0, 0},           // ends at the left edge
        {NAN, 1e30f, -1e30f, INFINITY, 0, 0, 0, 0}, // below the screen, negative width
    };
    for (const auto& c : cases)
    {
        CRenderClipper clipper;
        clipper.SetClippingRect(c.x, c.y, c.w, c.h);
        hge->Gfx_BeginScene();
        // The clear comes before the clip goes on, so the white of the case before is wiped from
        // the whole frame.
        hge->Gfx_Clear(0xFF000000);
        clipper.BeginClipping();
        // The quad is plain white over the whole screen, so the white found afterwards has the
        // shape of the clip.
        hgeQuad q = {};
        const float xs[4] = {0, 64, 64, 0}, ys[4] = {0, 0, 48, 48};
        for (int i = 0; i < 4; ++i)
            q.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFF, 0, 0};
        q.blend = BLEND_DEFAULT;
        hge->Gfx_RenderQuad(&q);
        clipper.EndClipping();
        hge->Gfx_EndScene();

        std::vector<DWORD> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(platform::test::CopyFramebuffer(pixels, w, h));
        // Both ends are inclusive here, hence the + 1 in the sizes below. If x1 is still -1, no
        // white pixel was found and the size is 0.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((pixels[size_t(y) * w + x] & 0xFFFFFF) == 0xFFFFFF)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        const int bw = x1 < 0 ? 0 : x1 - x0 + 1, bh = x1 < 0 ? 0 : y1 - y0 + 1;
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.w) + ", " +
                     std::to_string(c.h));
        EXPECT_EQ(bw, c.bw);
        if (c.bw > 0)
        {
            EXPECT_EQ(x0, c.bx);
            EXPECT_EQ(y0, c.by);
            EXPECT_EQ(bh, c.bh);
        }
    }
    hge->System_Shutdown();
    hge->Release();
    platform::test::ResetAll();
}

// ---- composition element -----------------------------------------------------

TEST_F(CompositionFixture, ElementOpacityThresholdAndBlendColour)
{
    struct Case
    {
        float opacity;
        bool blend;
        // Alpha is the opacity times the alpha of the colour in use: 0x80 * 0.5 = 0x40. A blend
        // colour replaces the picture's colour and does not mix with it.
        DWORD expected; // whole vertex colour
    } cases[] = {
        {0.009f, false, 0xFF102030}, // not drawn: the copied picture colour, unscaled
        {0.01f, false, 0x02102030},  // 255 * 0.01 = 2.55, truncated
        {0.5f, true, 0x40AABBCC},    // alpha 128 * 0.5
        {1.0f, false, 0xFF102030},
    };
    for (const Case& c : cases)
    {
        // A new element for each case, since one that is not drawn shows whatever colour its quad
        // already holds.
        CCompositionElement element(MakePicture());
        element.SetOpacity(c.opacity);
        if (c.blend)
            element.SetBlendColor(0x80AABBCC);
        RenderFrame(element);
        EXPECT_EQ(c.expected, element.GetQuad().v[0].col) << c.opacity;
        EXPECT_EQ(c.expected, element.GetQuad().v[3].col) << c.opacity;
    }
}

TEST_F(CompositionFixture, HotSpotIsThePivot)
{
    CCompositionElement element(MakePicture());
    // (16, 16) is the middle of the 32 x 32 picture, so the turn has to leave that point at (100,
    // 200). If it turned about a corner, the midpoint between two opposite corners would move.
    element.SetHotSpot(16, 16);
    element.SetXY(100, 200);
    // The angle is in radians: the ends of the top edge then differ in height by 32 * sin(0.5),
    // about 15, well past the 1 asked for in the last check.
    element.SetAngle(0.5f);
    RenderFrame(element);
    const hgeQuad& q = element.GetQuad();
    // Opposite corners stay symmetric about the position: the centre is fixed.
    EXPECT_NEAR(100.0f, (q.v[0].x + q.v[2].x) / 2, 1e-3f);
    EXPECT_NEAR(200.0f, (q.v[0].y + q.v[2].y) / 2, 1e-3f);
    // And the picture did turn.
    EXPECT_GT(std::fabs(q.v[1].y - q.v[0].y), 1.0f);
}

TEST_F(CompositionFixture, MovingParentMovesChildInSameFrame)
{
    CCompositionElement parent(MakePicture());
    CCompositionElement child(MakePicture());
    child.SetParentElement(&parent);
    child.SetXY(10, 0);
    m_context.NextFrame();
    parent.Render();
    child.Render();
    EXPECT_FLOAT_EQ(10.0f, child.GetQuad().v[0].x);

    parent.SetXY(50, 5);
    m_context.NextFrame();
    // The child's place has to come from the parent's new position, 50 + 10 = 60, before the
    // parent's own Render in this frame.
    child.Render(); // the child first: it must still pick up the move
    parent.Render();
    EXPECT_FLOAT_EQ(60.0f, child.GetQuad().v[0].x);
    EXPECT_FLOAT_EQ(5.0f, child.GetQuad().v[0].y);

    // A parent cycle is refused.
    parent.SetParentElement(&child);
    EXPECT_EQ(nullptr, parent.GetParentElement());
}

TEST_F(CompositionFixture, LifeWindowUsesElementVisibility)
{
    CCompositionElement element(MakePicture());
    CAnimationEffectorEx* effector = element.GetEffector();
    effector->SetKey(ZelvoFramework::ETrackX, 0, 0);
    effector->SetKey(ZelvoFramework::ETrackX, 3, 30);
    // These are a start and an end, not a start and a length: the updates below reach 0.5, 1.5 and
    // 2.5, and of these just 1.5 is inside the window.
    effector->SetLifeTime(1, 2);
    // Rewind puts the time at 0, before the window, and the element must be hidden at once,
    // without waiting for an Update.
    element.Rewind(false);
    EXPECT_FALSE(element.IsElementVisible());
    EXPECT_TRUE(element.IsVisible()); // the entity flag is not touched

    element.Update(0.5f);
    EXPECT_FALSE(element.IsElementVisible());
    element.Update(1.0f);
    EXPECT_TRUE(element.IsElementVisible());
    element.Update(1.0f);
    EXPECT_FALSE(element.IsElementVisible());
    EXPECT_TRUE(element.IsVisible());
    EXPECT_FALSE(g_effectorTargetIsCompositionElement);
}

// ---- composition sequence ----------------------------------------------------

class SequenceFixture : public CompositionFixture
{
  protected:
    // An element whose effector moves x from 0 to 100 over 1 second.
    CCompositionElement* AddMover(CCompositionSequence& sequence, const std::string& name)
    {
        CCompositionElement* element = new CCompositionElement(MakePicture());
        element->SetName(name);
        element->GetEffector()->SetKey(ZelvoFramework::ETrackX, 0, 0);
        element->GetEffector()->SetKey(ZelvoFramework::ETrackX, 1, 100);
        // The sequence owns the element from here on, so callers do not delete what they get back.
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(sequence.AddElement(element));
        return element;
    }
};

TEST_F(SequenceFixture, TimedEndWithSpeedStopsThenCallsAction)
{
    CCompositionSequence sequence;
    AddMover(sequence, "a");
    sequence.SetDuration(2);
    sequence.SetSpeed(2);
    sequence.SetDestroysOnEnd(false);
    bool pausedWhenCalled = false;
    CRecordingAction* action =
        new CRecordingAction([&](CCompositionSequence* s) { pausedWhenCalled = s->IsPaused(); });
    sequence.SetEndAction(action);
    EXPECT_TRUE(sequence.IsPaused());
    sequence.Play();
    EXPECT_FALSE(sequence.IsPaused());

    // 4 * 0.25 * 2 is exactly 2.0 in floating point, so this really tests the equal case. The 0.01
    // afterwards brings the time to 2.02, past the duration.
    for (int i = 0; i < 4; ++i)
        sequence.Update(0.25f); // scaled time 2.0: equal is not the end
    EXPECT_EQ(0, action->m_calls);
    sequence.Update(0.01f);
    EXPECT_EQ(1, action->m_calls);
    EXPECT_TRUE(pausedWhenCalled);
    EXPECT_TRUE(sequence.IsAlive());
}

TEST_F(SequenceFixture, DefaultEndCallsActionThenDestroys)
{
    // On the heap, because the manager deletes it after its end.
    CCompositionSequence* sequence = new CCompositionSequence();
    CCompositionElement* element = AddMover(*sequence, "a");
    sequence->SetDuration(0.5f);
    bool aliveWhenCalled = false;
    CRecordingAction* action =
        new CRecordingAction([&](CCompositionSequence* s) { aliveWhenCalled = s->IsAlive(); });
    sequence->SetEndAction(action);
    CProbe* holder = Register("holder");
    sequence->AttachTo(holder);
    sequence->AttachTo(holder); // registered once
    sequence->Play();
    // An update of zero seconds merges the pending entities into the manager's list without moving
    // time on.
    m_manager->Update(0.0f);
    ASSERT_EQ(1, std::count(m_manager->GetEntities().begin(), m_manager->GetEntities().end(), sequence));

    action->AddRef(); // outlives the sequence for the check below
    // 0.6 passes the duration of 0.5. The action runs while the sequence is alive, then the
    // sequence is destroyed, but the object itself stays until the next Update, so it and its
    // element can still be read below.
    m_manager->Update(0.6f);
    EXPECT_EQ(1, action->m_calls);
    EXPECT_TRUE(aliveWhenCalled);
    EXPECT_FALSE(sequence->IsAlive());
    EXPECT_EQ(sequence, element->GetOwnerSequence());
    m_manager->Update(0.0f); // deletes the sequence and its element (fixture checks the count)
    // The test's own reference is the one left: the deleted sequence gave up the other.
    EXPECT_EQ(1, action->GetRefCount());
    action->Release();
}

TEST_F(SequenceFixture, PlayAtHoldsThenAdvancesByWholeFrame)
{
    CCompositionSequence sequence;
    CCompositionElement* element = AddMover(sequence, "a");
    // The first update leaves 0.5 - 0.3 = 0.2 of the delay and the effector's time at 0. The
    // second is not cut down to the 0.1 that lies beyond the delay.
    sequence.PlayAt(0.5f);
    sequence.Update(0.3f);
    EXPECT_FLOAT_EQ(0.0f, element->GetEffector()->GetTime());
    sequence.Update(0.3f); // uses up the delay: the whole 0.3 counts
    EXPECT_FLOAT_EQ(0.3f, element->GetEffector()->GetTime());
}

TEST_F(SequenceFixture, CyclicRestartsWithoutEndAction)
{
    CCompositionSequence sequence;
    CCompositionElement* element = AddMover(sequence, "a");
    sequence.SetDuration(1);
    sequence.SetCyclic(true);
    CRecordingAction* action = new CRecordingAction(nullptr);
    sequence.SetEndAction(action);
    sequence.Play();
    sequence.Update(0.6f);
    EXPECT_FLOAT_EQ(60.0f, element->GetX());
    // 1.2 passes the duration of 1: the time goes back to 0, not to the 0.2 left over, and the
    // element's x is reset in the same update.
    sequence.Update(0.6f);
    EXPECT_FLOAT_EQ(0.0f, sequence.GetCurrentTime());
    EXPECT_FLOAT_EQ(0.0f, element->GetX());
    EXPECT_EQ(0, action->m_calls);
    EXPECT_TRUE(sequence.IsAlive());
}

TEST_F(SequenceFixture, PauseResumeAndRestart)
{
    CCompositionSequence sequence;
    sequence.SetDuration(5);
    sequence.Play();
    sequence.Update(1);
    sequence.Pause();
    // This second is lost, not caught up after Resume: the total below is 2, not 3.
    sequence.Update(1);
    EXPECT_FLOAT_EQ(1.0f, sequence.GetCurrentTime());
    sequence.Resume();
    sequence.Update(1);
    EXPECT_FLOAT_EQ(2.0f, sequence.GetCurrentTime());
    sequence.Resume(); // not paused: from the start
    EXPECT_FLOAT_EQ(0.0f, sequence.GetCurrentTime());
}

TEST_F(SequenceFixture, NamesAndParentLinks)
{
    CCompositionSequence sequence;
    CCompositionElement* first = AddMover(sequence, "twin");
    CCompositionElement* second = AddMover(sequence, "twin");
    CCompositionElement* child = AddMover(sequence, "child");
    // Two elements may share a name; the search gives the one added last, and the earlier one once
    // that has been removed.
    EXPECT_EQ(second, sequence.GetElementByName("twin"));
    EXPECT_EQ(nullptr, sequence.GetElementByName("nobody"));

    // The child's name comes first, the parent's second. An element as its own parent, or an empty
    // name on either side, is dropped right at registration.
    sequence.RegisterParentInfo("child", "child");
    sequence.RegisterParentInfo("", "twin");
    sequence.RegisterParentInfo("child", "");
    EXPECT_TRUE(sequence.GetParentLinks().empty());

    // Names are not matched with the elements until Play, which resolves the links and empties the
    // list.
    sequence.RegisterParentInfo("ghost", "twin"); // dropped at the resolve
    sequence.RegisterParentInfo("child", "twin");
    sequence.Play();
    EXPECT_EQ(second, child->GetParentElement());
    EXPECT_TRUE(sequence.GetParentLinks().empty());

    // Removing a parent unlinks its children; the caller owns it again.
    sequence.RemoveElement(second);
    EXPECT_EQ(nullptr, child->GetParentElement());
    EXPECT_EQ(first, sequence.GetElementByName("twin"));
    delete second;
}

TEST_F(SequenceFixture, OpacityInheritance)
{
    for (bool inherit : {false, true})
    {
        CCompositionSequence sequence;
        CCompositionElement* element = AddMover(sequence, "a");
        element->SetOpacity(0.5f);
        // 0.005 is below the drawing limit of 0.01. When it is not inherited, the element keeps
        // its own 255 * 0.5 = 127.5, truncated to 127.
        sequence.SetOpacity(0.005f);
        sequence.SetConsiderParentOpacity(inherit);
        RenderFrame(sequence);
        EXPECT_EQ(inherit ? 0u : 127u, Alpha(element->GetQuad())) << inherit;
    }
}

TEST_F(SequenceFixture, AddElementRefusesDoubleOwnership)
{
    CCompositionSequence outer;
    CCompositionSequence* inner = new CCompositionSequence();
    CCompositionElement* element = new CCompositionElement(nullptr);
    EXPECT_TRUE(outer.AddElement(inner));
    EXPECT_TRUE(inner->AddElement(element));

    EXPECT_FALSE(outer.AddElement(element));  // held by another sequence
    EXPECT_FALSE(inner->AddElement(element)); // already held
    EXPECT_FALSE(outer.AddElement(&outer));
    EXPECT_FALSE(inner->AddElement(&outer)); // would hold its own holder
    EXPECT_FALSE(outer.AddElement(nullptr));
    CCompositionElement* merged = new CCompositionElement(nullptr);
    m_manager->AddEntity(merged);
    // This update moves the element from the pending list into the manager's own, and from then on
    // the sequence refuses it. One that is still pending is accepted, as the next test shows.
    m_manager->Update(0.0f);
    EXPECT_FALSE(outer.AddElement(merged)); // the manager's already
    EXPECT_EQ(1u, outer.GetElements().size());
}

// An element still waiting in the manager's pending list goes to the
// sequence alone: the manager never merges, updates or deletes it.
TEST_F(SequenceFixture, AddElementTakesAPendingElementFromTheManager)
{
    CCompositionSequence* sequence = new CCompositionSequence();
    CProbe* holder = Register("holder");
    CCompositionElement* pending = new CCompositionElement(MakePicture());
    m_manager->AddEntity(pending);
    CCompositionSequence* pendingSequence = new CCompositionSequence();
    m_manager->AddEntity(pendingSequence);
    // The holder counts too: Register leaves it pending until the first Update.
    ASSERT_EQ(3u, m_manager->GetPendingEntities().size());

    EXPECT_TRUE(sequence->AddElement(pending));
    EXPECT_TRUE(sequence->AddElement(pendingSequence));
    EXPECT_EQ(std::vector<ZelvoFramework::CEntity*>{holder}, m_manager->GetPendingEntities());
    EXPECT_FALSE(pending->IsRegistered());
    EXPECT_EQ(sequence, pending->GetOwnerSequence());

    sequence->AttachTo(holder); // the outer one registers, the held ones stay out
    m_manager->Update(0.0f);
    // These are the holder and the outer sequence; the two held entities are not among them, so
    // the sequence is the one to delete them.
    EXPECT_EQ(2u, m_manager->GetEntities().size());
    sequence->Destroy();
    m_manager->Update(0.0f); // deletes the sequence and both (fixture checks the count)
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search moves on by one character, so overlapping finds count: "aa" is in "aaa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// While a sequence holds an element or a sequence, attaching or registering
// it is refused with a Warning: it keeps one owner, whatever the order of
// the deletions afterwards.
TEST_F(SequenceFixture, AHeldElementIsNeitherAttachedNorRegistered)
{
    CTempFolder temp;
    const std::string logFile = temp / "Log.html";
    // The refusals are read back from a log of this test's own. The log is shared, so its file
    // name is changed again at the end, before the temporary folder goes.
    CGameLog::GetInstance().SetFileName(logFile);
    CGameLog::GetInstance().WriteHeader();

    CCompositionSequence* outer = new CCompositionSequence();
    outer->SetName("outer");
    CCompositionSequence* inner = new CCompositionSequence();
    inner->SetName("inner");
    CCompositionElement* element = new CCompositionElement(MakePicture());
    element->SetName("element");
    ASSERT_TRUE(outer->AddElement(inner));
    ASSERT_TRUE(inner->AddElement(element));
    CProbe* holder = Register("holder");

    struct Case
    {
        const char* name;
        std::function<void()> attempt;
        ZelvoFramework::CEntity* entity;
    };
    const Case cases[] = {
        {"AttachANestedSequence", [&] { inner->AttachTo(holder); }, inner},
        {"AttachAnElement", [&] { element->AttachTo(holder); }, element},
        {"RegisterANestedSequence", [&] { m_manager->AddEntity(inner); }, inner},
        {"RegisterAnElement", [&] { m_manager->AddEntity(element); }, element},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string refusal = "\"" + c.entity->GetName() + "\" not";
        // The log grows from case to case and each name is tried twice, so the count is compared
        // with the one taken just before the attempt.
        const int before = Count(ReadFileBytes(logFile), refusal);
        c.attempt();
        EXPECT_EQ(nullptr, c.entity->GetParent());
        EXPECT_FALSE(c.entity->IsRegistered());
        EXPECT_EQ(before + 1, Count(ReadFileBytes(logFile), refusal)) << "one Warning row";
    }
    EXPECT_EQ(std::vector<ZelvoFramework::CEntity*>{holder}, m_manager->GetPendingEntities());

    // Taken out, it may be attached again (and registers then).
    outer->RemoveElement(inner);
    inner->AttachTo(holder);
    EXPECT_TRUE(inner->IsRegistered());
    // inner is with the manager now, so deleting its former owner must leave it alive; otherwise
    // the calls below would use a dead object.
    delete outer;
    inner->Play();
    m_manager->Update(0.0f);
    m_manager->Update(0.1f);
    CGameLog::GetInstance().SetFileName("");
}

// A nested sequence that destroys itself at its end ends once: one end
// action, then it leaves its owner, which deletes it.
TEST_F(SequenceFixture, ANestedSequenceThatDestroysItselfEndsOnce)
{
    CCompositionSequence* outer = new CCompositionSequence();
    outer->SetDuration(10.0f);
    CCompositionSequence* inner = new CCompositionSequence();
    inner->SetDuration(0.25f);
    CRecordingAction* action = new CRecordingAction(nullptr);
    action->AddRef();
    inner->SetEndAction(action);
    AddMover(*inner, "a");
    ASSERT_TRUE(outer->AddElement(inner));
    outer->AttachTo(Register("holder"));
    inner->Play();
    outer->Play();
    // Taken once all the objects exist, so a lower count after the loop means that some were
    // deleted.
    const int live = ZelvoFramework::CCountBase::s_instanceCount;
    // Six steps make 0.6, well past inner's 0.25 and far short of outer's 10. The steps after
    // inner's end give a second end the chance to show.
    for (int i = 0; i < 6; ++i)
    {
        m_manager->Update(0.1f);
        m_manager->Render();
    }
    EXPECT_EQ(1, action->m_calls);
    EXPECT_TRUE(outer->GetElements().empty());
    EXPECT_LT(ZelvoFramework::CCountBase::s_instanceCount, live); // inner and its element are gone
    EXPECT_EQ(1, action->GetRefCount());
    action->Release();
}

} // namespace

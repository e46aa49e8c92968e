/*
 * Checks how controls compete for the mouse, turn a press and a release into a click, and run the
 * action attached to them; also their attributes, rectangle, list of live controls and lifetime.
 * Frames are built with NewFrame and input edges, Update then calls the handlers, and a completed
 * click or key press ends in the action's Invoke, which writes "action" to the same journal as the
 * handlers. Because of the shared journal, order between reports and actions can be checked. The
 * sound test needs a different fixture, one with an engine and an audio manager.
 */
#include "Framework/GUI/GUIControl.h"

#include <functional>
#include <memory>

#include "Framework/Media/MediaFixture.h"
#include "GuiFixture.h"

namespace
{
// Journals its hover and button reports; the base click behaviour stays.
class CRecControl : public CGUIControl
{
  public:
    CRecControl(Journal& journal, const std::string& tag) : m_journal(journal), m_tag(tag)
    {
        // Each control gets the same rectangle, so a second one lies exactly over the first and
        // the mouse at (50, 50) is inside both.
        SetRect(0, 0, 100, 100);
    }
    void OnLeftButton(bool down) override
    {
        m_journal.push_back(m_tag + (down ? ":left down" : ":left up"));
        // Forwarded because the base handler is what completes a click. It runs after the journal
        // entry, so "left up" stands before the "action" it causes.
        CGUIControl::OnLeftButton(down);
    }
    void OnMouseOver(bool inside) override { m_journal.push_back(m_tag + (inside ? ":enter" : ":leave")); }
    void OnRightButton(bool down) override
    {
        m_journal.push_back(m_tag + (down ? ":right down" : ":right up"));
    }
    // Reads the flag, not the journal: a control can be told of a leave without having been
    // hovered, so the reports alone do not give the state.
    bool Hovered() const { return (GetFlags() & FlagMouseOver) != 0; }

  private:
    Journal& m_journal;
    std::string m_tag;
};

// Records that it ran and, through an optional flag, that it was destroyed, which a test could not
// ask a deleted object. The flag has to outlive the action.
class CRecAction : public CGUIControlAction
{
  public:
    CRecAction(Journal& journal, bool* deleted = nullptr) : m_journal(journal), m_deleted(deleted) {}
    ~CRecAction() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    void Invoke(CGUIControl* control) override
    {
        m_journal.push_back("action");
        // Calling an empty std::function throws, so actions without a callback skip it.
        if (m_onInvoke)
            m_onInvoke(control);
    }
    std::function<void(CGUIControl*)> m_onInvoke;

  private:
    Journal& m_journal;
    bool* m_deleted;
};

class GUIControlTest : public GuiFixture
{
  protected:
    std::unique_ptr<CRecControl> MakeControl(const std::string& tag)
    {
        return std::unique_ptr<CRecControl>(new CRecControl(m_journal, tag));
    }
    // Each comparison adds 0 or 1. Handler entries contain a tag and a colon, so they cannot be
    // mistaken for "action".
    int Actions() const
    {
        int n = 0;
        for (const std::string& entry : m_journal)
            n += entry == "action";
        return n;
    }
};
} // namespace

TEST(CRectF, ContainsItsFourEdges)
{
    // The last two constructor values are width and height: 10 + 30 puts the right edge at 40 and
    // 20 + 40 the bottom edge at 60, and both still count as inside.
    const struct
    {
        CRectF rect;
        float x, y;
        bool inside;
    } cases[] = {
        {CRectF(10, 20, 30, 40), 10, 20, true}, // top-left corner
        {CRectF(10, 20, 30, 40), 40, 60, true}, // bottom-right corner
        {CRectF(10, 20, 30, 40), 40.01f, 30, false},
        {CRectF(10, 20, 30, 40), 20, 19.99f, false},
        {CRectF(), 0, 0, true}, // the empty rectangle holds its corner
        {CRectF(), 0.01f, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, c.rect.Contains(c.x, c.y)) << c.x << "," << c.y;
}

// Two controls under the mouse; a tracks first, then b. Who holds the mouse,
// and b's hover reports while a tracks.
TEST_F(GUIControlTest, OverlappingControlsArbitrateByLayerThenScreenZ)
{
    enum EState
    {
        Normal,
        Paused,
        ParentHidden,
        Invisible,
        Destroyed
    };
    // Layers are compared first, then z. In the tie, a takes the mouse in its own update and loses
    // it again when b updates after it, so b ends up hovered.
    const struct
    {
        const char* name;
        float layerA, zA, layerB, zB;
        EState stateB;
        bool aHovered, bHovered;
    } cases[] = {
        {"higher z wins", 0, 1, 0, 2, Normal, false, true},
        {"higher layer beats higher z", 0, 5, 2, 1, Normal, false, true},
        {"lower layer loses", 3, 0, 1, 9, Normal, true, false},
        {"tie goes to the tracking control", 1, 1, 1, 1, Normal, false, true},
        {"paused never covers", 0, 0, 0, 9, Paused, true, false},
        {"hidden through a parent never covers", 0, 0, 0, 9, ParentHidden, true, false},
        {"invisible never covers", 0, 0, 0, 9, Invisible, true, false},
        {"destroyed never covers", 0, 0, 0, 9, Destroyed, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_journal.clear();
        auto a = MakeControl("a");
        auto b = MakeControl("b");
        CProbe parent(m_journal, "parent");
        a->SetLayer(c.layerA);
        a->SetZ(c.zA);
        b->SetLayer(c.layerB);
        b->SetZ(c.zB);
        if (c.stateB == Paused)
            b->Stop();
        else if (c.stateB == ParentHidden)
        {
            // b's own state is left alone here; it is hidden only through its parent, which must
            // be enough to keep it from covering a.
            b->AttachTo(&parent);
            parent.Hide();
        }
        else if (c.stateB == Invisible)
            b->SetVisible(false);
        else if (c.stateB == Destroyed)
            b->Destroy();

        NewFrame(50, 50);
        a->Update(0.016f);
        // A losing competitor hears a leave even when it was never hovered.
        if (c.aHovered)
        {
            // Only "lower layer loses" has a normal b beaten by a, so there b hears the leave. A
            // paused, hidden, invisible or destroyed b is no competitor and hears nothing.
            EXPECT_EQ(c.stateB == Normal ? Tags{"b"} : Tags{}, Calls("leave"));
        }
        // A b in one of the other states is not updated, and its flag has to be clear without
        // that.
        if (c.stateB == Normal)
            b->Update(0.016f);
        EXPECT_EQ(c.aHovered, a->Hovered());
        EXPECT_EQ(c.bHovered, b->Hovered());
    }
}

// With equal layer and z the control updated last holds the mouse, so update order matters. Each
// takeover reports the loser's leave before the winner's enter, here three times within a single
// frame.
TEST_F(GUIControlTest, EqualControlsTakeTheMouseFromEachOtherInTurn)
{
    auto a = MakeControl("a");
    auto b = MakeControl("b");
    NewFrame(50, 50);
    a->Update(0.016f);
    b->Update(0.016f);
    a->Update(0.016f);
    // The loser hears a leave whether or not it was hovered.
    EXPECT_EQ((Journal{"b:leave", "a:enter", "a:leave", "b:enter", "b:leave", "a:enter"}), m_journal);
}

// Frames of (mouse x, button edges); the control covers (0,0)-(100,100).
TEST_F(GUIControlTest, ClickFiresOnlyWhenPressedAndReleasedOverTheControl)
{
    enum EEdge
    {
        None,
        Down,
        Up,
        DownUp,
        Lost // focus loss: not held any more, without a release edge
    };
    struct SFrame
    {
        float x;
        EEdge edge;
    };
    // A click needs a press edge over the control and a release over it, but not a stay in
    // between: going to x 150 and back to 50 still fires once. A press made at 150 is never the
    // control's own, so dragging in and releasing gives 0.
    const struct
    {
        const char* name;
        std::vector<SFrame> frames;
        bool enabled;
        int actions;
    } cases[] = {
        {"press and release inside", {{50, Down}, {50, None}, {50, Up}}, true, 1},
        {"press and release in one frame", {{50, DownUp}}, true, 1},
        {"press inside, drag out, release", {{50, Down}, {150, None}, {150, Up}}, true, 0},
        {"press inside, out and back in, release", {{50, Down}, {150, None}, {50, Up}}, true, 1},
        {"press outside, drag in, release", {{150, Down}, {50, None}, {50, Up}}, true, 0},
        {"button no longer held counts as a release", {{50, Down}, {50, Lost}}, true, 1},
        {"disabled", {{50, Down}, {50, Up}}, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_journal.clear();
        // Drops buttons and edges left by the previous case, so each one starts with nothing held.
        Input().Reset();
        auto control = MakeControl("c");
        control->SetEnabled(c.enabled);
        // The control's reference keeps the action alive and deletes it with the control, so the
        // test does not free it.
        control->SetAction(new CRecAction(m_journal));
        for (const SFrame& frame : c.frames)
        {
            // Must come before the edges are added, because it clears those already there.
            NewFrame(frame.x, 50);
            // For DownUp both tests match, and the press goes in ahead of the release within the
            // same frame.
            if (frame.edge == Down || frame.edge == DownUp)
                ButtonDown(HGEK_LBUTTON);
            if (frame.edge == Up || frame.edge == DownUp)
                ButtonUp(HGEK_LBUTTON);
            if (frame.edge == Lost)
                Input().ReleaseAll();
            control->Update(0.016f);
        }
        EXPECT_EQ(c.actions, Actions());
        if (!c.enabled) // still tracks the mouse and the button
        {
            // No "action" follows the release: being disabled blocks the click's effect, not the
            // reports.
            EXPECT_EQ((Journal{"c:enter", "c:left down", "c:left up"}), m_journal);
        }
    }
}

TEST_F(GUIControlTest, ReleaseWhileCoveredIsNotSeenUntilUncovered)
{
    auto a = MakeControl("a");
    auto b = MakeControl("b");
    // An invisible b does not cover a, so the press lands on a.
    b->SetVisible(false);
    NewFrame(50, 50);
    ButtonDown(HGEK_LBUTTON);
    a->Update(0.016f);
    ASSERT_TRUE(a->GetFlags() & CGUIControl::FlagLeftDown);

    b->SetVisible(true);
    b->SetZ(1);
    NewFrame(50, 50);
    ButtonUp(HGEK_LBUTTON);
    a->Update(0.016f);
    // The cover hides the release from a, so a goes on treating the button as down.
    EXPECT_TRUE(a->GetFlags() & CGUIControl::FlagLeftDown);
    EXPECT_TRUE(Calls("left up").empty());

    // Uncovered: the control is entered again and the button is no longer
    // held, so the release is reported now and completes the click.
    b->SetVisible(false);
    // Attached only after the press, so the one action counted at the end can come only from the
    // late release.
    a->SetAction(new CRecAction(m_journal));
    NewFrame(50, 50);
    a->Update(0.016f);
    EXPECT_EQ(Tags{"a"}, Calls("left up"));
    EXPECT_FALSE(a->GetFlags() & CGUIControl::FlagLeftDown);
    EXPECT_EQ(1, Actions());
}

TEST_F(GUIControlTest, KeyEquivalentFiresOnlyForPositiveCodesWhileEnabled)
{
    const struct
    {
        int key;
        bool enabled;
        int actions;
    } cases[] = {{65, true, 1}, {65, false, 0}, {0, true, 0}, {-1, true, 0}};
    // For 0 and -1 the test presses 65 instead, to show that a control with such a code reacts to
    // no key.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        m_journal.clear();
        auto control = MakeControl("c");
        control->SetKeyEquivalent(c.key);
        control->SetEnabled(c.enabled);
        control->SetAction(new CRecAction(m_journal));
        NewFrame(500, 500); // the mouse is elsewhere
        if (c.key > 0)
            KeyDown(c.key);
        else
            KeyDown(65);
        control->Update(0.016f);
        // The new frame clears the key edge while the key stays held. A second action would mean
        // that holding repeats it.
        NewFrame(500, 500); // held, not newly pressed
        control->Update(0.016f);
        EXPECT_EQ(c.actions, Actions());
    }
}

// Replacing the action from within its own Invoke drops the control's reference to it. Something
// must hold it until the call returns, as the running callback is itself a member of that action.
TEST_F(GUIControlTest, ActionReplacingItselfStaysAliveUntilItsCallReturns)
{
    auto control = MakeControl("c");
    bool firstDeleted = false;
    // Starts as true so that the test also fails if the callback never runs.
    bool deletedDuringCall = true;
    CRecAction* first = new CRecAction(m_journal, &firstDeleted);
    first->m_onInvoke = [&](CGUIControl* c)
    {
        c->SetAction(new CRecAction(m_journal));
        deletedDuringCall = firstDeleted;
    };
    control->SetAction(first);
    control->SendAction();
    EXPECT_FALSE(deletedDuringCall);
    EXPECT_TRUE(firstDeleted);
    control->SendAction(); // the replacement
    EXPECT_EQ(2, Actions());
}

TEST_F(GUIControlTest, ActionKeptByAnotherHolderOutlivesReplacement)
{
    auto control = MakeControl("c");
    bool deleted = false;
    // Two holders share the action here. SetAction(nullptr) gives up the control's reference, and
    // only Reset drops the last one and deletes it.
    CPointer<CGUIControlAction> kept(new CRecAction(m_journal, &deleted));
    control->SetAction(kept.Get());
    control->SetAction(nullptr);
    EXPECT_FALSE(deleted);
    kept.Reset();
    EXPECT_TRUE(deleted);
}

TEST_F(GUIControlTest, AttributeOfTheSameNameIsReplacedWhateverItsType)
{
    CGUIControl control;
    std::string text = "unchanged";
    // An unknown name leaves the caller's string as it was, so a default can be put in before the
    // call.
    control.GetPropertyString("Font name", text);
    EXPECT_EQ("unchanged", text);

    control.SetAttribute(3.5f, "Font name");
    control.GetPropertyString("Font name", text);
    EXPECT_EQ("unchanged", text); // a float is not a string

    // One name holds one value: storing a string removes the float, and the later float removes
    // the string again.
    control.SetAttribute(std::string("Main"), "Font name");
    control.GetPropertyString("Font name", text);
    EXPECT_EQ("Main", text);
    float value = 0;
    EXPECT_FALSE(control.GetPropertyFloat("Font name", value));

    control.SetAttribute(2.0f, "Font name");
    // Put back by hand, because text still holds "Main" and an untouched string could not be told
    // from one read again.
    text = "unchanged";
    control.GetPropertyString("Font name", text);
    EXPECT_EQ("unchanged", text);
    EXPECT_TRUE(control.GetPropertyFloat("Font name", value));
    EXPECT_EQ(2.0f, value);
}

// The rectangle's corner follows the control's own position. SetXY(10, 20) replaces the corner (1,
// 2) and leaves width 30 and height 40 alone.
TEST_F(GUIControlTest, MovingTakesTheLocalPositionAndKeepsTheSize)
{
    CProbe parent(m_journal, "parent");
    parent.SetXY(200, 300);
    CGUIControl control;
    control.AttachTo(&parent);
    control.SetRect(1, 2, 30, 40);
    control.SetXY(10, 20);
    EXPECT_EQ(10, control.GetRect().x); // local, not screen (210)
    EXPECT_EQ(20, control.GetRect().y);
    EXPECT_EQ(30, control.GetRect().w);
    EXPECT_EQ(40, control.GetRect().h);
    parent.SetX(0); // the control's local position is unchanged
    EXPECT_EQ(10, control.GetRect().x);
}

TEST_F(GUIControlTest, ListsEveryLiveControl)
{
    // Counts are taken relative to this, since the list is static and may hold controls from
    // elsewhere. A new control goes to the back, and its destructor takes it out.
    const size_t before = CGUIControl::s_controls.size();
    {
        CGUIControl a, b;
        ASSERT_EQ(before + 2, CGUIControl::s_controls.size());
        EXPECT_EQ(&b, CGUIControl::s_controls.back());
    }
    EXPECT_EQ(before, CGUIControl::s_controls.size());
}

TEST_F(GUIControlTest, RegisteredControlIsDeletedByItsLastHolder)
{
    CGUIControl* control = new CGUIControl();
    m_manager->AddEntity(control);
    {
        CPointer<CGUIControl> held(control);
        // One reference from the manager and one from held. A new control starts without any, so
        // the count equals the number of holders.
        EXPECT_EQ(2, control->GetRefCount());
    } // the manager's reference keeps it
    EXPECT_EQ(1, control->GetRefCount());

    // Taken before Destroy: without it the manager would drop the last reference during the
    // updates and the checks below would read a deleted object.
    CPointer<CGUIControl> late(control);
    control->Destroy();
    m_manager->Update(0.016f);
    m_manager->Update(0.016f);
    EXPECT_EQ(1, control->GetRefCount()); // the manager let go; still held here
    const int live = ZelvoFramework::CCountBase::s_instanceCount;
    late.Reset();
    EXPECT_EQ(live - 1, ZelvoFramework::CCountBase::s_instanceCount);
}

namespace
{
class GUIControlSoundTest : public MediaFixture
{
  protected:
    void SetUp() override
    {
        MediaFixture::SetUp();
        // Runs after the base SetUp, which has to provide m_audio before the engine can borrow it.
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_audioManager = m_audio.get();
    }
    void TearDown() override
    {
        // Cleared before the engine goes, so that the engine cannot dispose of a manager the
        // fixture owns. The base TearDown follows last, once nothing uses the audio any more.
        m_engine->m_audioManager = nullptr; // the fixture's own
        m_engine.reset();
        g_engine = nullptr;
        MediaFixture::TearDown();
    }
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
};
} // namespace

TEST_F(GUIControlSoundTest, SoundStartsBeforeTheActionRunsAndNotWhenDisabled)
{
    ASSERT_TRUE(m_audio->CreateSound("click", WriteConstantWav("click.wav", 0.5f, 44100).c_str(), 1.0f));
    ZelvoFramework::CSoundTrack* track = m_audio->GetSound("click");
    ASSERT_NE(nullptr, track);
    Journal journal;
    CGUIControl control;
    control.SetActionSound("click");
    CRecAction* action = new CRecAction(journal);
    bool playingAtAction = false;
    // Samples the track from inside Invoke, the one moment that shows whether the sound was
    // started before the action or after it.
    action->m_onInvoke = [&](CGUIControl*) { playingAtAction = IsPlaying(track); };
    control.SetAction(action);

    // The disabled case goes first, while the track has not been started; later it would already
    // be playing and prove nothing.
    control.SetEnabled(false);
    control.SendAction();
    EXPECT_FALSE(IsPlaying(track));
    EXPECT_TRUE(journal.empty());

    control.SetEnabled(true);
    control.SendAction();
    EXPECT_EQ(Journal{"action"}, journal);
    EXPECT_TRUE(playingAtAction);
}

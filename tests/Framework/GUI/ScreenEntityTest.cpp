/*
 * Checks screens that fade in and out, pass mapped keys on as button names and leave mouse
 * tracking to others. ScreenShow, ScreenHide and ScreenDestroy only start a fade; the entity
 * manager's Update moves the opacity by twice the frame time and finishes the job at the end of
 * the range. The manager owns the screens, so a test's raw pointer is good only until the update
 * that deletes the screen.
 */
#include "Framework/Entities/ScreenEntity.h"

#include <algorithm>

#include "GuiFixture.h"

namespace
{
// Records button names and left-button reports, and makes the protected key mapping and pause
// state reachable for the tests.
class CRecScreen : public CScreenEntity
{
  public:
    CRecScreen(Journal& journal, const std::string& name) : CScreenEntity(name), m_journal(journal) {}
    void ButtonPress(const std::string& button) override { m_journal.push_back(button); }
    void OnLeftButton(bool down) override { m_journal.push_back("left"); }
    using CScreenEntity::MapKey;
    bool Paused() const { return m_paused; }

  private:
    Journal& m_journal;
};

class ScreenEntityTest : public GuiFixture
{
  protected:
    // The zero-length update lets the screen join without moving any fade, so a test starts at
    // exactly the opacity it asked for.
    CRecScreen* MakeScreen(float opacity)
    {
        CRecScreen* screen = new CRecScreen(m_journal, "screen");
        screen->SetOpacity(opacity);
        m_manager->AddEntity(screen);
        m_manager->Update(0); // joins the entity list
        return screen;
    }
};
} // namespace

TEST_F(ScreenEntityTest, FadeInRisesTwicePerSecondAndEndsOnReachingOne)
{
    CRecScreen* screen = MakeScreen(0);
    screen->ScreenShow();
    // Each update adds 0.1 s times 2, so five of them lead from 0 to 1. IsShowing is checked
    // before each step and must stay true up to the last.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (float value : expected)
    {
        EXPECT_TRUE(screen->IsShowing());
        m_manager->Update(0.1f);
        EXPECT_NEAR(value, screen->GetOpacity(), 1e-5f);
    }
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_TRUE(screen->IsVisible());
}

TEST_F(ScreenEntityTest, FadeOutEndsHiddenAndPausedWithItsChildrenStopped)
{
    CRecScreen* screen = MakeScreen(0.3f);
    CProbe* child = Register("child");
    child->AttachTo(screen);
    ASSERT_TRUE(screen->IsInRenderList());
    screen->ScreenHide();
    // Children stop as soon as the fade starts, while the screen itself is still visible.
    EXPECT_TRUE(child->IsPaused());
    m_manager->Update(0.1f);
    EXPECT_NEAR(0.1f, screen->GetOpacity(), 1e-5f);
    EXPECT_FALSE(screen->IsHidden());
    m_manager->Update(0.1f);
    // From 0.1 the step of 0.2 would give -0.1. The result is held at exactly 0, hence no
    // tolerance.
    EXPECT_EQ(0.0f, screen->GetOpacity());
    EXPECT_FALSE(screen->IsHiding());
    EXPECT_TRUE(screen->IsHidden());
    EXPECT_TRUE(screen->Paused());
    EXPECT_FALSE(screen->IsInRenderList());

    // Shown again: visible, running, and the children resumed.
    screen->ScreenShow();
    EXPECT_FALSE(screen->IsHidden());
    EXPECT_FALSE(screen->Paused());
    EXPECT_FALSE(child->IsPaused());
}

// A fade-out that starts at or below 0 ends in the next update, whether the
// screen's own opacity or an ancestor's is 0, and whatever the frame time.
TEST_F(ScreenEntityTest, FadeOutStartingAtZeroEndsInTheNextUpdate)
{
    struct Case
    {
        const char* name;
        float own;
        float parent; // < 0: no parent
        bool destroy;
        float dt;
    };
    // Under the transparent parent the screen's own opacity is 1, but 1 times 0 is 0 on screen,
    // and that product is what ends the fade.
    const Case cases[] = {
        {"HideAtZero", 0.0f, -1.0f, false, 0.1f},
        {"DestroyAtZero", 0.0f, -1.0f, true, 0.1f},
        {"DestroyAtZeroInAZeroFrame", 0.0f, -1.0f, true, 0.0f},
        {"DestroyUnderATransparentParent", 1.0f, 0.0f, true, 0.1f},
        {"ShownAtZeroThenDestroyed", 0.0f, -1.0f, true, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecScreen* screen = MakeScreen(c.own);
        if (c.parent >= 0.0f)
        {
            CProbe* parent = Register("parent");
            parent->SetOpacity(c.parent);
            screen->AttachTo(parent);
        }
        // Show and destroy are both called before any update, so the fade-out has to replace a
        // fade-in that never took a step.
        if (std::string(c.name) == "ShownAtZeroThenDestroyed")
            screen->ScreenShow();
        if (c.destroy)
            screen->ScreenDestroy();
        else
            screen->ScreenHide();
        m_manager->Update(c.dt);
        EXPECT_FALSE(screen->IsHiding());
        EXPECT_TRUE(screen->IsHidden());
        EXPECT_FALSE(screen->IsInRenderList());
        EXPECT_EQ(c.destroy, !screen->IsAlive());
        // A screen that was only hidden ends up paused and alive; a destroyed one is not paused.
        EXPECT_EQ(!c.destroy, screen->Paused());
        // The hidden screen is still alive, so it is destroyed here to keep it out of the next
        // case. The parent is fetched through it before the updates that delete both.
        if (!c.destroy)
            screen->Destroy();
        if (ZelvoFramework::CEntity* parent = screen->GetParent())
            parent->Destroy();
        m_manager->Update(0.1f); // deleted
        m_manager->Update(0.1f);
    }
}

TEST_F(ScreenEntityTest, ScreenDestroyDeletesTheScreenAndChildrenOneUpdateLater)
{
    CRecScreen* screen = MakeScreen(0.2f);
    CProbe* child = Register("child");
    child->AttachTo(screen);
    m_manager->Update(0);
    const int live = ZelvoFramework::CCountBase::s_instanceCount;
    screen->ScreenDestroy();
    m_manager->Update(0.1f);
    EXPECT_FALSE(screen->IsAlive());
    // Opacity has reached 0 and the screen is marked dead, yet no object has gone: the pointer
    // stays usable until the following update.
    EXPECT_EQ(live, ZelvoFramework::CCountBase::s_instanceCount);
    m_manager->Update(0.1f);
    EXPECT_EQ(live - 2, ZelvoFramework::CCountBase::s_instanceCount);
    // Both objects are gone, but only the probe writes its deletion to the journal.
    EXPECT_EQ(Tags{"child"}, Calls("delete"));
}

// Changing direction neither jumps nor restarts: 1 falls to 0.6 in two steps, then each turn moves
// 0.2 from there, to 0.8 and back to 0.6.
TEST_F(ScreenEntityTest, OpposingFadeReversesFromTheCurrentOpacity)
{
    CRecScreen* screen = MakeScreen(1);
    screen->ScreenHide();
    m_manager->Update(0.1f);
    m_manager->Update(0.1f);
    EXPECT_NEAR(0.6f, screen->GetOpacity(), 1e-5f);
    screen->ScreenShow();
    m_manager->Update(0.1f);
    EXPECT_NEAR(0.8f, screen->GetOpacity(), 1e-5f);
    screen->ScreenHide();
    m_manager->Update(0.1f);
    EXPECT_NEAR(0.6f, screen->GetOpacity(), 1e-5f);
}

TEST_F(ScreenEntityTest, FadeUnderAHalfOpaqueParentStepsFromTheScreenOpacity)
{
    CProbe* parent = Register("parent");
    parent->SetOpacity(0.5f);
    CRecScreen* screen = MakeScreen(0);
    screen->AttachTo(parent);
    screen->ScreenShow();
    // own = 0.5 * own + 0.2 each frame: it settles near 0.4 and never ends.
    const float expected[] = {0.2f, 0.3f, 0.35f, 0.375f};
    for (float value : expected)
    {
        m_manager->Update(0.1f);
        EXPECT_NEAR(value, screen->GetOpacity(), 1e-5f);
    }
    EXPECT_TRUE(screen->IsShowing());
}

TEST_F(ScreenEntityTest, MappedKeysPressButtonsInKeyOrderOnlyWhileOnTop)
{
    CRecScreen* screen = MakeScreen(1);
    screen->MapKey(90, "Zed");
    screen->MapKey(80, "SelectPlayer");
    m_manager->PushModal(screen);
    ASSERT_TRUE(screen->IsActive());
    NewFrame(0, 0);
    KeyDown(90);
    KeyDown(80);
    m_manager->Update(0.016f);
    // Key 90 was mapped and pressed first, yet 80 is reported first: the order is that of the key
    // codes.
    EXPECT_EQ((Journal{"SelectPlayer", "Zed"}), m_journal);

    m_journal.clear();
    CProbe* other = Register("other");
    m_manager->PushModal(other);
    EXPECT_FALSE(screen->IsActive());
    NewFrame(0, 0);
    KeyDown(80);
    m_manager->Update(0.016f);
    // Searches for the one name because the probe on top may write entries of its own to the
    // journal.
    EXPECT_TRUE(std::find(m_journal.begin(), m_journal.end(), "SelectPlayer") == m_journal.end());
}

TEST_F(ScreenEntityTest, DoesNotTrackTheMouseItself)
{
    CRecScreen* screen = MakeScreen(1);
    screen->SetRect(0, 0, 100, 100);
    NewFrame(50, 50);
    ButtonDown(HGEK_LBUTTON);
    m_manager->Update(0.016f);
    // The mouse is well inside the rectangle and a press edge is waiting, so a control that
    // tracked would set the flag and report "left".
    EXPECT_EQ(0u, screen->GetFlags() & CGUIControl::FlagMouseOver);
    EXPECT_TRUE(std::find(m_journal.begin(), m_journal.end(), "left") == m_journal.end());
}

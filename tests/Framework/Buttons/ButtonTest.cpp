// The push button in C++: which sprite it draws in which state and how, the
// pixel hit test, what its listener, its action and the scripts hear, pausing,
// and the caption it owns.
#include "Framework/Entities/ButtonExEntity.h"

#include <algorithm>
#include <cmath>

#include "ButtonFixture.h"
#include "Framework/Entities/TextEntity.h"
#include "Platform/Hge/Sprite.h"

namespace
{
// Plays a button through single frames of mouse input and compares what was drawn and reported.
// The listener and this action write into one journal, so their order relative to each other is
// checked as well, while calls into scripts are counted in Lua globals and read back as text. A
// new button needs one frame to join the entity list before it reacts. Tests that loop over cases
// destroy their button and step once more, so that no two buttons share the same place.
class CRecAction : public CGUIControlAction
{
  public:
    explicit CRecAction(Journal& journal) : m_journal(journal) {}
    void Invoke(CGUIControl* control) override { m_journal.push_back("action:" + control->GetName()); }

  private:
    Journal& m_journal;
};

class ButtonTest : public ButtonFixture
{
  protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        // ButtonMouseEntered is called by its fixed name, whereas OnEnterPlay and OnLeavePlay run
        // only for a button that was given their names. Appending + and - keeps the order of the
        // calls visible.
        Run("entered = 0\n"
            "function ButtonMouseEntered() entered = entered + 1 end\n"
            "calls = ''\n"
            "function OnEnterPlay() calls = calls .. '+' end\n"
            "function OnLeavePlay() calls = calls .. '-' end\n");
    }

    // A registered button named "play" at (100, 100) reporting to m_listener,
    // in the manager's entity list.
    CButtonExEntity* MakeButton(const std::string& up = "Up", const std::string& over = "Over",
                                const std::string& down = "Down")
    {
        // The constructor registers the button with the manager, so there is no AddEntity call
        // here.
        CButtonExEntity* b = new CButtonExEntity(up, over, down, "play", &m_listener);
        b->SetXY(100, 100);
        b->SetAction(new CRecAction(m_journal));
        Step(500, 500); // joins the manager's entity list; updated from the next frame on
        return b;
    }

    // Reads the corners left by the last Render, top left and top right, so it is a width only for
    // an unrotated sprite that has been drawn.
    static float DrawnWidth(const hgeSprite* s) { return s->GetQuad().v[1].x - s->GetQuad().v[0].x; }

    // The listener keeps a reference to the journal, which is inherited and therefore constructed
    // before this member.
    CRecListener m_listener{m_journal};
};
} // namespace

TEST_F(ButtonTest, ConstructionRegistersAndAttachesAnEmptyCaptionAbove)
{
    // Covers three kinds of sprite name: a known one, an unknown one and an empty one. The last
    // two both leave a null sprite, and the listener may be null too.
    CButtonExEntity* b = new CButtonExEntity("Up", "NoSuchSprite", "", "play", nullptr);
    EXPECT_TRUE(b->IsRegistered());
    EXPECT_EQ("play", b->GetName());
    EXPECT_EQ(1.0f, b->GetZ());
    EXPECT_EQ(Sprite("Up"), b->GetSpriteUp());
    EXPECT_EQ(nullptr, b->GetSpriteOver()) << "a name the resource script lacks";
    EXPECT_EQ(nullptr, b->GetSpriteDown());

    CTextEntity* caption = b->GetCaption();
    ASSERT_NE(nullptr, caption);
    EXPECT_EQ(b, caption->GetParent());
    EXPECT_FALSE(caption->IsRegistered());
    EXPECT_EQ("", caption->GetName());
    EXPECT_EQ(2.0f, caption->GetScrZ()) << "drawn over the button in the same layer";
    b->SetTitle("MENU_PLAY");
    EXPECT_EQ("MENU_PLAY", b->GetTitle()) << "verbatim, no localization";
    EXPECT_EQ("MENU_PLAY", caption->GetText());

    // The setters look the name up again, so an unknown name clears a sprite that was set before.
    b->SetSpriteDown("Down");
    b->SetSpriteUp("NoSuchSprite");
    EXPECT_EQ(Sprite("Down"), b->GetSpriteDown());
    EXPECT_EQ(nullptr, b->GetSpriteUp());
}

TEST_F(ButtonTest, DrawsTheSpriteOfItsStateWithItsColourAndScale)
{
    enum EState
    {
        Away,
        Hovered,
        Pressed,
        DisabledHovered
    };
    // Two factors can give the same width: hovered is 20 x 1.5 = 30 and pressed is 30 x 1 = 30.
    // The sprite itself is therefore compared as well.
    const struct
    {
        const char* name;
        EState state;
        const char* sprite;
        DWORD rgb;
        float width; // sprite width x extra scale x entity scale 1
    } cases[] = {
        {"up", Away, "Up", 0xFFFFFF, 10},
        {"over, with the over scale", Hovered, "Over", 0xFFFFFF, 30},
        {"down, at scale 1", Pressed, "Down", 0xFFFFFF, 30},
        {"disabled: down in grey at scale 1", DisabledHovered, "Down", 0xA5A5A5, 30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CButtonExEntity* b = MakeButton();
        b->SetMouseOverScale(1.5f);
        b->SetOpacity(0.5f);
        if (c.state == DisabledHovered)
            b->SetEnabled(false);
        Step(c.state == Away ? 500.0f : 100.0f, 100);
        if (c.state == Pressed)
            Step(100, 100, +1);
        // The current sprite is the one last drawn, so Render has to come before the checks.
        b->Render();
        ASSERT_EQ(Sprite(c.sprite), b->GetCurrentSprite());
        const hgeSprite* s = b->GetCurrentSprite();
        // Opacity 0.5 gives alpha 127 (0x7F), as 0.5 x 255 = 127.5 loses its fraction. All four
        // corners carry the same colour.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(0x7F000000u | c.rgb, s->GetColor(i)) << i;
        EXPECT_FLOAT_EQ(c.width, DrawnWidth(s));
        EXPECT_FLOAT_EQ(100.0f - c.width / 2, s->GetQuad().v[0].x) << "centred on the position";
        // Lets go of the mouse button away from the control, so the pressed case neither clicks
        // nor leaves the button held for the next case.
        Step(500, 100, -1);
        b->Destroy();
        Step(500, 100);
    }
}

TEST_F(ButtonTest, WithoutAnOverSpriteTheHoveredButtonDrawsNothingAndKeepsTheMouse)
{
    CButtonExEntity* b = MakeButton("Up", "", "Down");
    b->Render(); // up is the last drawn sprite
    Step(100, 100);
    ASSERT_TRUE(b->IsMouseOver());
    // The sprite is 10 wide with its hot spot in the middle, so x0 is 95. Were it drawn again
    // after the move to 101, its left edge would be at 96.
    const float x0 = Sprite("Up")->GetQuad().v[0].x;
    b->SetXY(101, 100);
    b->Render();
    EXPECT_EQ(x0, Sprite("Up")->GetQuad().v[0].x) << "nothing drawn while hovered";
    EXPECT_EQ(Sprite("Up"), b->GetCurrentSprite());
    m_journal.clear();
    // Flicker would alternate enter and leave from frame to frame, so several frames are needed to
    // show that there is none.
    for (int i = 0; i < 3; ++i)
    {
        Step(101, 100);
        b->Render();
    }
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_TRUE(m_journal.empty()) << "no enter and leave flicker frame by frame";
}

TEST_F(ButtonTest, ClickReportsEachStepToTheListenerAndFiresTheActionOnce)
{
    CButtonExEntity* b = MakeButton();
    b->SetEventHandlerOnEnter("OnEnterPlay");
    b->SetEventHandlerOnLeave("OnLeavePlay");
    Step(100, 100);
    Step(100, 100, +1);
    EXPECT_TRUE(b->IsPressed());
    Step(100, 100, -1);
    EXPECT_FALSE(b->IsPressed());
    Step(500, 100);
    // The release is reported before the action fires, both in the frame of the button's release.
    EXPECT_EQ((Journal{"enter:play", "press:play", "release:play", "action:play", "leave:play"}), m_journal);
    EXPECT_EQ("1", Global("entered"));
    EXPECT_EQ("+-", Global("calls"));

    // Pressed over it, released away from it: no action.
    m_journal.clear();
    Step(100, 100);
    Step(100, 100, +1);
    Step(500, 100);
    Step(500, 100, -1);
    // Leaving does not cancel the press: the release is still reported from outside, only the
    // action is withheld.
    EXPECT_EQ((Journal{"enter:play", "press:play", "leave:play", "release:play"}), m_journal);
    EXPECT_EQ("2", Global("entered"));
}

TEST_F(ButtonTest, HiddenAndTransparentButtons)
{
    // Being hidden or having opacity 0 only suppresses the ButtonMouseEntered call. It takes
    // DisableIfHidden to stop the click.
    const struct
    {
        const char* name;
        bool visible;
        float opacity;
        bool disableIfHidden;
        const char* entered; // calls of "ButtonMouseEntered"
        bool clicked;
    } cases[] = {
        {"visible", true, 1, false, "1", true},
        {"own opacity 0: no entry call, still clickable", true, 0, false, "0", true},
        {"hidden: tracks and clicks", false, 1, false, "0", true},
        {"hidden with DisableIfHidden: ignores the mouse", false, 1, true, "0", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The Lua counter survives from case to case, unlike the button.
        Run("entered = 0");
        m_journal.clear();
        CButtonExEntity* b = MakeButton();
        b->SetVisible(c.visible);
        b->SetOpacity(c.opacity);
        b->DisableIfHidden(c.disableIfHidden);
        Step(100, 100);
        Step(100, 100, +1);
        Step(100, 100, -1);
        EXPECT_EQ(c.entered, Global("entered"));
        EXPECT_EQ(c.clicked, std::find(m_journal.begin(), m_journal.end(), "action:play") != m_journal.end());
        b->Destroy();
        Step(500, 100);
    }
}

TEST_F(ButtonTest, StopReportsALeaveAndGoUnderTheMouseReportsAnEnterAgain)
{
    CButtonExEntity* b = MakeButton();
    Step(100, 100);
    Step(100, 100, +1);
    m_journal.clear();
    // The leave is reported by Stop itself, without waiting for an update.
    b->Stop();
    EXPECT_TRUE(b->IsPaused());
    EXPECT_EQ((Journal{"leave:play"}), m_journal);
    Step(100, 100, -1); // paused: the release is not seen
    EXPECT_EQ((Journal{"leave:play"}), m_journal);

    Run("entered = 0");
    // No frame runs in between, so Go looks up the mouse position itself. The press is forgotten
    // although its release was never seen.
    b->Go();
    EXPECT_FALSE(b->IsPaused());
    EXPECT_FALSE(b->IsPressed());
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_EQ((Journal{"leave:play", "enter:play"}), m_journal);
    EXPECT_EQ("1", Global("entered"));

    // Away from the mouse, Go reports nothing; a paused button ignores hover.
    m_journal.clear();
    // Moves the mouse without an update, so the button still counts as hovered and Stop reports a
    // leave. Go then finds the mouse at 500 and stays silent.
    m_hge->Input_SetMousePos(500, 100);
    b->Stop();
    b->Go();
    EXPECT_EQ((Journal{"leave:play"}), m_journal);
}

TEST_F(ButtonTest, HitTestReadsTheOverSpritesPixelsInTheButtonsFrame)
{
    const float pi = static_cast<float>(M_PI);
    // The sprite spans x from 90 to 110 and is opaque below 100. Turned by pi, 105 reads the pixel
    // column of 95. At scale 2, the offset of 85 is -15 / 2 = -7.5, which is column 2.5 and
    // opaque, while at scale 1 that point lies outside.
    const struct
    {
        const char* name;
        float angle, scale;
        bool rectTest;
        float x, y;
        bool hit;
    } cases[] = {
        {"opaque half", 0, 1, false, 95, 100, true},
        {"transparent half", 0, 1, false, 105, 100, false},
        {"outside the sprite", 0, 1, false, 80, 100, false},
        {"turned half round: halves swap", pi, 1, false, 105, 100, true},
        {"turned half round, other half", pi, 1, false, 95, 100, false},
        {"scaled 2: the opaque half reaches further", 0, 2, false, 85, 100, true},
        {"rectangle hit decides", 0, 1, true, 105, 100, true},
        {"rectangle miss falls back to the pixels", 0, 1, true, 95, 100, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CButtonExEntity* b = MakeButton("Up", "Half", "Down");
        b->SetAngle(c.angle);
        b->SetScale(c.scale);
        b->UseRectAndTextureTestpoint(c.rectTest);
        b->SetRect(100, 100, 10, 10); // the rectangle covers the right half only
        // Called directly, so the mouse stays at (500, 500) and no hover state is involved.
        EXPECT_EQ(c.hit, b->HitTest(c.x, c.y));
        b->Destroy();
        Step(500, 500);
    }

    // No sprite at all: the control rectangle alone.
    CButtonExEntity* bare = MakeButton("", "", "");
    bare->SetRect(100, 100, 10, 10);
    EXPECT_TRUE(bare->HitTest(105, 105));
    EXPECT_FALSE(bare->HitTest(95, 100));
    // Scaled to nothing: no pixel, no division by zero.
    CButtonExEntity* flat = MakeButton("Up", "Half", "Down");
    flat->SetScaleX(0);
    EXPECT_FALSE(flat->HitTest(95, 100));
}

TEST_F(ButtonTest, DestroyChildrenTakesTheCaptionTooAndTheButtonStillDeletesIt)
{
    CButtonExEntity* b = MakeButton();
    CProbe* child = Make("child");
    m_manager->AddEntity(child);
    child->AttachTo(b);
    CTextEntity* caption = b->GetCaption();
    b->SetTitle("Play");
    Step(500, 500);
    ASSERT_TRUE(caption->IsInRenderList());

    // Both are marked dead and detached at once, but the objects still exist, which is why the
    // checks below can read them. The child is deleted in the next frame.
    b->DestroyChildren();
    EXPECT_TRUE(b->GetChildren().empty());
    EXPECT_FALSE(caption->IsAlive());
    EXPECT_FALSE(child->IsAlive());
    EXPECT_EQ(nullptr, caption->GetParent());
    Step(500, 500);
    EXPECT_EQ((Tags{"child"}), Calls("delete"));
    EXPECT_TRUE(b->IsAlive());

    // From here on the caption pointer may dangle, so the loop below compares its address and
    // never dereferences it.
    b->Destroy();
    Step(500, 500);
    // The fixture's teardown checks that every entity, the caption included, is gone.
    for (CEntity* e : m_manager->GetRenderList())
        EXPECT_NE(static_cast<CEntity*>(caption), e);
}

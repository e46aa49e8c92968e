/*
 * Checks how GUI entities track the mouse and buttons, how the listbox lays out, selects and
 * removes rows, and how animation and sprite entities draw. In the tracking tests a frame is set
 * up with NewFrame and button edges, then an entity's Update reads both and calls handlers that
 * append "tag:event" strings to the fixture's journal. Entities are updated by hand, so the test
 * decides who tracks and when. The sprite test at the end stands outside the fixture and brings up
 * its own engine to read real pixels.
 */
#include <memory>

#include "Framework/Entities/AnimEntity.h"
#include "Framework/Entities/GUIEntity.h"
#include "Framework/Entities/ListboxEntity.h"
#include "Framework/Entities/ListboxListener.h"
#include "Framework/Entities/SpriteEntity.h"
#include "GuiFixture.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Test/TestApi.h"

using ZelvoFramework::CAnimEntity;
using ZelvoFramework::CGUIEntity;
using ZelvoFramework::CListboxEntity;
using ZelvoFramework::CSpriteEntity;

namespace
{
// Turns handler calls into journal entries and does not forward to the base class, so tests see
// exactly what was reported and in which order. It holds the journal by reference, so the journal
// has to outlive it.
class CRecGUIEntity : public CGUIEntity
{
  public:
    CRecGUIEntity(Journal& journal, const std::string& tag) : m_journal(journal), m_tag(tag)
    {
        // The same rectangle for each instance: two of them overlap fully and only layer, z and
        // state can decide which one covers the other.
        SetRect(0, 0, 100, 100);
    }
    void OnMouseOver(bool inside) override { m_journal.push_back(m_tag + (inside ? ":enter" : ":leave")); }
    void OnLeftButton(bool down) override { m_journal.push_back(m_tag + (down ? ":left down" : ":left up")); }
    void OnRightButton(bool down) override
    {
        m_journal.push_back(m_tag + (down ? ":right down" : ":right up"));
    }

  private:
    Journal& m_journal;
    std::string m_tag;
};

class CRecListener : public ZelvoFramework::CListboxListener
{
  public:
    void OnListboxClick(const std::string& box, const std::string& text) override
    {
        m_clicks.push_back(box + "/" + text);
    }
    std::vector<std::string> m_clicks;
};

// Row height and hit area set directly, without a font.
class CTestListbox : public CListboxEntity
{
  public:
    // The row height is assigned once the base constructor is done. Row count and row under the
    // mouse both follow from it, so the tests can work with a round 30.
    CTestListbox(CRecListener* listener, float rowHeight) : CListboxEntity("players", listener)
    {
        m_rowHeight = rowHeight;
    }
};

class FrameworkEntitiesTest : public GuiFixture
{
  protected:
    std::unique_ptr<CRecGUIEntity> Make(const std::string& tag)
    {
        return std::unique_ptr<CRecGUIEntity>(new CRecGUIEntity(m_journal, tag));
    }
};
} // namespace

TEST_F(FrameworkEntitiesTest, GUIEntityIsCoveredOnlyByAHigherVisibleUnpausedEntity)
{
    enum EState
    {
        Normal,
        Paused,
        Hidden
    };
    // Layer is compared first and z only settles equal layers: with a at layer 0, z 9 and b at
    // layer 1, z 0, b covers a although its z is lower. Equal layer and z cover nothing.
    const struct
    {
        const char* name;
        float layerA, zA, layerB, zB;
        EState stateB;
        bool covered;
    } cases[] = {
        {"higher z covers", 0, 1, 0, 2, Normal, true},
        {"higher layer covers a higher z", 0, 9, 1, 0, Normal, true},
        {"lower layer does not", 2, 0, 1, 9, Normal, false},
        {"a tie does not", 1, 1, 1, 1, Normal, false},
        {"paused never covers", 0, 0, 0, 9, Paused, false},
        {"hidden never covers", 0, 0, 0, 9, Hidden, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_journal.clear();
        auto a = Make("a");
        auto b = Make("b");
        a->SetLayer(c.layerA);
        a->SetZ(c.zA);
        b->SetLayer(c.layerB);
        b->SetZ(c.zB);
        if (c.stateB == Paused)
            b->Stop();
        if (c.stateB == Hidden)
            b->Hide();
        NewFrame(50, 50);
        ButtonDown(HGEK_LBUTTON);
        ButtonDown(HGEK_RBUTTON);
        // Only a is updated. That b covers it must follow from b's layer, z and state alone, not
        // from b having tracked the mouse.
        a->Update(0.016f);
        EXPECT_EQ(!c.covered, a->IsMouseOver());
        EXPECT_EQ(!c.covered, a->IsLeftDown());
        EXPECT_EQ(!c.covered, a->IsRightDown());
        // The other entity is not told anything by a's tracking.
        EXPECT_TRUE(Calls("leave").empty());
    }
}

// A left-down state ends only on a release edge seen while uncovered. The edge in the second frame
// falls while b covers a, the third frame has no edge at all, and only the fourth delivers one.
TEST_F(FrameworkEntitiesTest, ReleaseWhileCoveredIsLostUntilALaterReleaseUncovered)
{
    auto a = Make("a");
    auto b = Make("b");
    b->Stop();
    NewFrame(50, 50);
    ButtonDown(HGEK_LBUTTON);
    a->Update(0.016f);
    // Resuming b and raising its z makes it cover a from the next update on, which gives the
    // single "a:leave" in the journal.
    b->Go();
    b->SetZ(1);
    NewFrame(50, 50);
    ButtonUp(HGEK_LBUTTON);
    a->Update(0.016f);
    EXPECT_TRUE(a->IsLeftDown());
    b->Stop();
    NewFrame(50, 50); // not held any more, but only a release edge counts
    a->Update(0.016f);
    EXPECT_TRUE(a->IsLeftDown());
    NewFrame(50, 50);
    ButtonDown(HGEK_LBUTTON);
    ButtonUp(HGEK_LBUTTON);
    a->Update(0.016f);
    EXPECT_FALSE(a->IsLeftDown());
    // The second "a:left down" shows that a press edge is reported even when the entity already
    // counts the button as down.
    EXPECT_EQ((Journal{"a:enter", "a:left down", "a:leave", "a:enter", "a:left down", "a:left up"}),
              m_journal);
}

// A tie covers neither side, so both entities hover in the same frame.
TEST_F(FrameworkEntitiesTest, EqualEntitiesBothHoverAndLeavingIsReportedOnce)
{
    auto a = Make("a");
    auto b = Make("b");
    NewFrame(50, 50);
    a->Update(0.016f);
    b->Update(0.016f);
    EXPECT_TRUE(a->IsMouseOver());
    EXPECT_TRUE(b->IsMouseOver());
    // The second pass finds a already outside and must add nothing. b is not updated again, so it
    // reports no leave of its own.
    for (int i = 0; i < 2; ++i)
    {
        NewFrame(100, 50); // the right edge is outside
        a->Update(0.016f);
    }
    EXPECT_EQ(Tags{"a"}, Calls("leave"));
}

// Position is the centre of the box: at (200, 100) with size 40 by 20 it spans x 180 to 220 and y
// 90 to 110, with the left and top edges inside. After SetX(300) the span is 280 to 320.
TEST_F(FrameworkEntitiesTest, HitAreaIsCentredAndFollowsMovesButNotAttaching)
{
    CRecListener listener;
    CTestListbox box(&listener, 30);
    box.SetXY(200, 100);
    box.SetSize(40, 20);
    EXPECT_TRUE(box.HitTest(180, 90));
    EXPECT_FALSE(box.HitTest(220, 100)); // right and bottom edges are outside
    EXPECT_FALSE(box.HitTest(200, 110));
    box.SetX(300);
    EXPECT_TRUE(box.HitTest(280, 90));
    EXPECT_FALSE(box.HitTest(180, 90));

    CProbe parent(m_journal, "parent");
    // An offset this large would push the hit area far away from (280, 90) if attaching moved it.
    parent.SetXY(1000, 1000);
    box.AttachTo(&parent);
    EXPECT_TRUE(box.HitTest(280, 90));
}

TEST_F(FrameworkEntitiesTest, ListboxDrawsOnlyRowsEndingAboveItsBottomEdge)
{
    const struct
    {
        float height;
        int items;
        // Height 100 with rows of 30 has bottoms at 30, 60 and 90, so three fit. At height 90 the
        // third row ends exactly on the edge and is dropped, at 20 not even the first fits, and
        // two items limit the count to two.
        int drawn;
    } cases[] = {{100, 5, 3}, {90, 5, 2}, {100, 2, 2}, {20, 5, 0}};
    for (const auto& c : cases)
    {
        CRecListener listener;
        CTestListbox box(&listener, 30);
        for (int i = 0; i < c.items; ++i)
            box.AddItem("row" + std::to_string(i), i);
        box.SetSize(200, c.height);
        EXPECT_EQ(c.drawn, box.GetDrawnRowCount()) << c.height;
        box.Render(); // no font: the rows' bars only, and no crash
    }
}

TEST_F(FrameworkEntitiesTest, ListboxClickSelectsARowAndTellsTheListenerOnPress)
{
    CRecListener listener;
    CTestListbox box(&listener, 30);
    box.SetXY(100, 100);
    box.SetSize(200, 100); // y from 50 to 150
    box.AddItem("Ann", 7);
    box.AddItem("Bob", 8);

    // The box top is at y 50, so (85 - 50) / 30 gives 1.17, which is row 1, "Bob".
    NewFrame(100, 85); // row 1
    ButtonDown(HGEK_LBUTTON);
    box.Update(0.016f);
    EXPECT_EQ(1, box.GetSelected());
    NewFrame(100, 85);
    ButtonUp(HGEK_LBUTTON);
    box.Update(0.016f);
    // One entry after press and release, so the release adds none. The part before the slash is
    // the name given to the constructor; the part after it is not the row's text, and the row hit
    // is read from GetSelected.
    EXPECT_EQ(std::vector<std::string>{"players/11111"}, listener.m_clicks);

    // Below the last row: the selection stays, the listener still hears the press.
    NewFrame(100, 140);
    ButtonDown(HGEK_LBUTTON);
    box.Update(0.016f);
    EXPECT_EQ(1, box.GetSelected());
    // No release has happened since the second press, so the press alone reaches the listener.
    EXPECT_EQ(2u, listener.m_clicks.size());
}

TEST_F(FrameworkEntitiesTest, ListboxItemsKeepTheirOrderAndIgnoreEmptyTexts)
{
    CRecListener listener;
    CTestListbox box(&listener, 30);
    box.AddItem("", 1);
    box.AddItem("Ann", 2);
    box.AddItem("Bob", 3);
    box.AddItem("Cid", 4);
    EXPECT_EQ(3, box.GetItemCount());
    EXPECT_EQ(-1, box.FindItem(""));
    EXPECT_EQ(-1, box.FindItem("Dan"));
    EXPECT_EQ(1, box.FindItem("Bob"));

    box.SetSelected(2);
    // Indices -1 and 3 lie just outside the valid 0 to 2 and leave the list as it is.
    box.RemoveItem(-1);
    box.RemoveItem(3);
    EXPECT_EQ(3, box.GetItemCount());
    box.RemoveItem(0); // above the selection: not shifted
    // The selection is a plain index: Cid has moved from 2 to 1, the selection still says 2.
    EXPECT_EQ(2, box.GetSelected());
    EXPECT_EQ("Bob", box.GetItem(0)->text);
    EXPECT_EQ(3, box.GetItem(0)->value);
    box.RemoveItem(1);
    box.SetSelected(0);
    box.RemoveItem(0); // the selected row
    EXPECT_EQ(-1, box.GetSelected());
    EXPECT_EQ(0, box.GetItemCount());
    EXPECT_EQ(nullptr, box.GetItem(0));
}

TEST_F(FrameworkEntitiesTest, AnimationIsDrawnWithItsAlphaScaledByTheScreenOpacity)
{
    hgeAnimation animation(0, 1, 1, 0, 0, 8, 8);
    animation.SetColor(0xFF336699u);
    CProbe parent(m_journal, "parent");
    parent.SetOpacity(0.5f);
    CAnimEntity entity;
    entity.AttachTo(&parent);
    entity.SetAnimation(&animation);
    entity.Render();
    // Alpha 0xFF times 0.5 is 127.5, cut to 0x7F, while red, green and blue keep their values. The
    // result stays in the animation object itself, at the first and the last of its four corners.
    EXPECT_EQ(0x7F336699u, animation.GetColor(0));
    EXPECT_EQ(0x7F336699u, animation.GetColor(3));
}

TEST_F(FrameworkEntitiesTest, SettingTheOwnedAnimationAgainKeepsItUsable)
{
    hgeAnimation source(0, 4, 10, 0, 0, 8, 8);
    source.SetColor(0x80FFFFFFu);
    CAnimEntity entity;
    entity.SetAnimationCopy(source);
    hgeAnimation* owned = entity.GetAnimation();
    // A different address shows that the entity made its own object, so later changes to it do not
    // touch source.
    ASSERT_NE(&source, owned);
    // The argument refers to the very object being replaced. Deleting it first would make the copy
    // read freed memory.
    entity.SetAnimationCopy(*owned); // copied before the old one goes
    // Passing the pointer already held must not delete it, or the entity would be left with a
    // dangling one.
    entity.SetAnimation(entity.GetAnimation());
    ASSERT_NE(nullptr, entity.GetAnimation());
    EXPECT_EQ(4, entity.GetAnimation()->GetFrames());
    entity.Render();
    EXPECT_EQ(0x80FFFFFFu, entity.GetAnimation()->GetColor(0));
}

TEST(SpriteEntity, EmptyTextureNameStretchedOverTheScreenCoversIt)
{
    platform::test::ResetAll();
    HGE* hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(nullptr, hge);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, 1024);
    hge->System_SetState(HGE_SCREENHEIGHT, 768);
    ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
    {
        // The inner block ends the entity's life while the engine is still up, before
        // System_Shutdown and Release.
        CSpriteEntity entity;
        EXPECT_FALSE(entity.IsUpdatable());
        entity.LoadTextureSprite("");
        entity.SetScaleX(1024);
        entity.SetScaleY(768);
        ASSERT_TRUE(hge->Gfx_BeginScene());
        // Clearing to black first makes each pixel the sprite misses stand out from its white.
        hge->Gfx_Clear(0xFF000000u);
        entity.Render();
        hge->Gfx_EndScene();
    }
    int w = 0, h = 0;
    const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
    ASSERT_NE(nullptr, pixels);
    ASSERT_EQ(1024 * 768, w * h);
    // Counts pixels that are not pure white once the alpha byte is masked off, so a grey one from
    // a blended edge fails the test as well as a black one.
    int black = 0;
    for (int i = 0; i < w * h; ++i)
        black += (pixels[i] & 0x00FFFFFFu) != 0x00FFFFFFu;
    EXPECT_EQ(0, black);
    hge->System_Shutdown();
    hge->Release();
    platform::test::ResetAll();
}

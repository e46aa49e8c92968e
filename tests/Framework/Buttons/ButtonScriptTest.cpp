// The button and the text entity as scripts see them: the script classes,
// their factories, who owns what they make, and a click that reaches a
// script callback, in a test fixture and through the real game.
#include <gtest/gtest.h>

#include "Base/GameApp.h"
#include "ButtonFixture.h"
#include "Framework/Entities/ButtonExEntity.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/TextEntity.h"
#include "Framework/Harness/GameHarness.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Runs Lua chunks that build buttons and texts, then checks from C++ what the entity manager holds
// and what the script globals recorded. Entities a script registers wait in the manager's pending
// list until an update, so the ownership and factory tests read them there without a Step. The
// click tests do step frames, and compare the strings that the script callbacks left behind. The
// last test boots the whole game instead of using this fixture.
class ButtonScriptTest : public ButtonFixture
{
  protected:
    void TearDown() override
    {
        // The script state comes from a singleton, so its globals would outlive the test. They are
        // dropped and collected before the base teardown deletes the manager and the sprites,
        // because a text still held by Lua would count as a leftover entity.
        Run("b, t, w, l, e, s, btn = nil, nil, nil, nil, nil, nil, nil\n"
            "ScreenButtonMouseEnter, ScreenButtonMouseLeave, OnPlay = nil, nil, nil\n"
            "collectgarbage('collect')");
        ButtonFixture::TearDown();
    }

    // Relies on new entities being appended at the back. Gives null both for an empty list and
    // when the newest entity is of another type.
    template <class T> T* LastPending() const
    {
        const std::vector<CEntity*>& pending = m_manager->GetPendingEntities();
        return pending.empty() ? nullptr : dynamic_cast<T*>(pending.back());
    }
};
} // namespace

TEST_F(ButtonScriptTest, ScriptBuiltButtonBelongsToTheManagerAndTextToLua)
{
    // The last two lines of the chunk matter most: with no script reference left, a full
    // collection would delete the button if Lua owned it.
    Run("b = CButtonExEntity('Up', 'Over', 'Down', 'play', nil)\n"
        "b:SetTitle('Go')\n"
        "assert(b:GetTitle() == 'Go' and b:GetCaption():GetText() == 'Go')\n"
        "b:SetXY(100, 100)\n" // inherited from the entity class
        "b:SetSpriteOver('Half')\n"
        "b:SetMouseOverScale(2)\n"
        "b:DisableIfHidden(true)\n"
        "b:UseRectAndTextureTestpoint(true)\n"
        "b:SetEventHandlerOnEnter('A')\n"
        "b:SetEventHandlerOnLeave('B')\n"
        "b = nil\n"
        "collectgarbage('collect')\n");
    CButtonExEntity* button = LastPending<CButtonExEntity>();
    ASSERT_NE(nullptr, button) << "registered by its constructor, kept after the script let go";
    EXPECT_EQ("play", button->GetName());
    EXPECT_EQ(100.0f, button->GetX());
    EXPECT_EQ(Sprite("Half"), button->GetSpriteOver());

    // A script-built text is Lua's: collected with its last reference.
    const int before = ZelvoFramework::CCountBase::s_instanceCount;
    Run("t = CTextEntity('label', nil)\n"
        "t:SetText('50%')\n"
        "t:SetColor('FF00FF00')\n"
        "t:SetBorderSize(100, 20)\n"
        "assert(t:GetText() == '50%' and t:GetWidth() == 100 and t:GetName() == 'label')\n");
    EXPECT_EQ(before + 1, ZelvoFramework::CCountBase::s_instanceCount);
    Run("t = nil\ncollectgarbage('collect')");
    EXPECT_EQ(before, ZelvoFramework::CCountBase::s_instanceCount);
}

TEST_F(ButtonScriptTest, TextFactoriesRegisterAndLocalizeOnlyWhenAsked)
{
    // Taken before the chunk runs, so it is also the index of the first entity the chunk creates,
    // the one held in w.
    const size_t pendingBefore = m_manager->GetPendingEntities().size();
    // The find call passes true for a plain search because $ is special in Lua patterns, and a
    // result of 1 means the marker opens the text. An empty key gives an empty text, not the
    // marker.
    Run("w = CreateTextEntityWOLocalization('no/such/font.fnt', 'MENU_PLAY')\n"
        "assert(w:GetText() == 'MENU_PLAY')\n"
        "w:SetHighlightColor('FF0000FF')\n"
        "w:SetColor('FF00FF00')\n"
        "l = CreateTextEntity('no/such/font.fnt', 'NO_SUCH_KEY_FOR_TESTS')\n"
        "assert(l:GetText():find('$ NO STRING $', 1, true) == 1, l:GetText())\n"
        "e = CreateTextEntity('no/such/font.fnt', '')\n"
        "assert(e:GetText() == '')\n");
    ASSERT_EQ(pendingBefore + 3, m_manager->GetPendingEntities().size());
    CTextEntity* w = dynamic_cast<CTextEntity*>(m_manager->GetPendingEntities()[pendingBefore]);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->IsRegistered());
    EXPECT_EQ("", w->GetName());
    EXPECT_EQ(0xFF00FF00u, w->GetColor());
    EXPECT_EQ(0xFF0000FFu, w->GetHighlightColor());
}

TEST_F(ButtonScriptTest, CreateButtonWithAScreenAsListenerReachesTheScripts)
{
    Run("hover = ''\n"
        "function ScreenButtonMouseEnter(name) hover = hover .. '+' .. name end\n"
        "function ScreenButtonMouseLeave(name) hover = hover .. '-' .. name end\n"
        "function OnPlay(control) clicked = control:GetName() end\n"
        "s = CreateScreen()\n"
        "btn = CreateButton('Up', 'Over', 'Down', 'play', s)\n"
        "btn:SetXY(100, 100)\n"
        "btn:SetAction('OnPlay')\n");
    // This frame only moves the new button from the pending list into the entity list. The next
    // four enter, press, release and leave, which gives "+play" and then "-play".
    Step(500, 500);
    Step(100, 100);
    Step(100, 100, +1);
    Step(100, 100, -1);
    Step(500, 500);
    EXPECT_EQ("+play-play", Global("hover"));
    EXPECT_EQ("play", Global("clicked"));
}

TEST(ButtonInTheGame, InjectedClickOnAScriptButtonRunsItsCallback)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CScriptManager* script = CScriptManager::GetInstance();
    script->DoString("clicked = nil entered = nil\n"
                     "function ButtonMouseEntered() end\n"
                     "function ScreenButtonMouseEnter(name) entered = name end\n"
                     "function OnPlay(control) clicked = control:GetName() end\n"
                     "menu = CreateScreen()\n"
                     "play = CreateButton('Star', 'Star', 'Star', 'play', menu)\n"
                     "play:SetXY(300, 300)\n"
                     "play:SetAction('OnPlay')\n");
    // Each event gets two frames. A new button joins the entity list in one update and is itself
    // updated from the next, so a single frame would be too short for the hover.
    platform::test::InjectMouseMove(300, 300);
    harness.RunFrames(2);
    platform::test::InjectMouseButton(HGEK_LBUTTON, true, 300, 300);
    harness.RunFrames(2);
    platform::test::InjectMouseButton(HGEK_LBUTTON, false, 300, 300);
    harness.RunFrames(2);

    lua_State* L = script->GetLuaState();
    lua_getglobal(L, "clicked");
    lua_getglobal(L, "entered");
    // The second global pushed is on top, so clicked is at -2 and entered at -1. The pointers are
    // only good while the values are on the stack, hence the pop after the comparisons.
    const char* clicked = lua_tostring(L, -2);
    const char* entered = lua_tostring(L, -1);
    EXPECT_STREQ("play", clicked ? clicked : "<nil>");
    EXPECT_STREQ("play", entered ? entered : "<nil>");
    lua_pop(L, 2);

    // The star is on screen at the button's place.
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(harness.Framebuffer(pixels, w, h));
    ASSERT_EQ(1024, w);
    // Row 300, column 300 is index 300 * 1024 + 300 = 307500. The mask drops alpha, so any colour
    // but black passes.
    EXPECT_NE(0u, pixels[300 * w + 300] & 0x00FFFFFFu);

    script->DoString("menu, play, clicked, entered = nil, nil, nil, nil\n"
                     "OnPlay, ScreenButtonMouseEnter, ButtonMouseEntered = nil, nil, nil\n");
    harness.Shutdown();
}

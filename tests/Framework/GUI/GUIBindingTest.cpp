// The script classes "GUIControl" and "ScreenEntity": actions into scripts,
// attributes, and virtual operations reaching C++ overrides.
#include <memory>

#include "Framework/Entities/ScreenEntity.h"
#include "Framework/GUI/GUIControl.h"
#include "Framework/Script/ScriptFixture.h"

namespace
{
// Records the virtual calls it receives, so a test can tell whether a script call made through the
// CScreenEntity type ends up in the derived class.
class CBoundScreen : public CScreenEntity
{
  public:
    CBoundScreen() : CScreenEntity("bound") {}
    void ButtonPress(const std::string& button) override { m_pressed.push_back(button); }
    void ScreenDestroy() override
    {
        // Recorded before the base call, so the entry shows the override ran. The base call still
        // carries out the real closing of the screen.
        m_pressed.push_back("destroy");
        CScreenEntity::ScreenDestroy();
    }
    std::vector<std::string> m_pressed;
};

class GUIBindingTest : public ScriptFixture
{
  protected:
    // The controls are locals of the test bodies and are already destroyed here, while the script
    // globals still refer to them. The clean-up script needs a working script state, so the base
    // TearDown has to come last.
    void TearDown() override
    {
        // No script value may keep these controls once they are gone.
        Run("control = nil\nscreen = nil\nhits = nil\ncollectgarbage()");
        ScriptFixture::TearDown();
    }
};
} // namespace

TEST_F(GUIBindingTest, ActionCallsTheTablesMethodOrTheGlobalFunctionWithTheControl)
{
    CGUIControl control;
    control.SetTag(42);
    m_manager->SetGlobal("control", &control);
    // With a table given, the function is looked up in it and called as a method: self is handler
    // and c is the control, which yields 'handler' .. 42 = 'handler42'. Without a table the global
    // OnClick gets the control alone and yields 'global42'.
    Run("hits = {}\n"
        "handler = { name = 'handler' }\n"
        "function handler:OnClick(c) hits[#hits + 1] = self.name .. c:GetTag() end\n"
        "function OnClick(c) hits[#hits + 1] = 'global' .. c:GetTag() end\n"
        "assert(control:GetAction() == nil)\n"
        "control:SetAction('OnClick', handler)\n"
        "assert(control:GetAction() ~= nil)\n");
    control.SendAction();
    Run("control:SetAction('OnClick')");
    control.SendAction();
    Run("assert(hits[1] == 'handler42', tostring(hits[1]))\n"
        "assert(hits[2] == 'global42', tostring(hits[2]))\n"
        "assert(#hits == 2)");
}

TEST_F(GUIBindingTest, ActionReplacingItselfFromTheScriptIsSafe)
{
    CGUIControl control;
    m_manager->SetGlobal("control", &control);
    // First replaces the action that is calling it and then forces a full collection, so a
    // function released too early would be lost in mid-call. The second SendAction must reach
    // Second.
    Run("hits = {}\n"
        "function First(c) c:SetAction('Second'); collectgarbage(); hits[#hits + 1] = 'first' end\n"
        "function Second(c) hits[#hits + 1] = 'second' end\n"
        "control:SetAction('First')");
    control.SendAction();
    control.SendAction();
    Run("assert(hits[1] == 'first' and hits[2] == 'second' and #hits == 2)");
}

TEST_F(GUIBindingTest, MissingActionFunctionIsReportedAndTheControlGoesOn)
{
    CGUIControl control;
    m_manager->SetGlobal("control", &control);
    Run("control:SetAction('NoSuchFunction')");
    control.SendAction();
    EXPECT_EQ(1u, m_lines.size());
    EXPECT_EQ(1, LogErrorRows());
}

TEST_F(GUIBindingTest, ScriptSettersReachTheControl)
{
    CGUIControl control;
    m_manager->SetGlobal("control", &control);
    // 'Font name' is set first as a number and then as a string, and the later value is the one
    // read back. 3.5 is exact in a float, so the plain comparison below holds.
    Run("control:SetAttribute(12, 'Font name')\n"
        "control:SetAttribute('Main', 'Font name')\n"
        "control:SetAttribute(3.5, 'size')\n"
        "control:SetRect(1, 2, 3, 4)\n"
        "control:SetKeyEquivalent(13)\n"
        "control:SetActionSound('click')\n"
        "control:SetEnabled(false)\n"
        "control:SetTag(7)\n"
        "assert(control:GetKeyEquivalent() == 13 and control:GetTag() == 7 and not control:IsEnabled())\n"
        "control:SetX(5)\n" // a CEntity method
        "assert(control:GetX() == 5)");
    std::string font;
    control.GetPropertyString("Font name", font);
    EXPECT_EQ("Main", font);
    float size = 0;
    EXPECT_TRUE(control.GetPropertyFloat("size", size));
    EXPECT_EQ(3.5f, size);
    EXPECT_EQ(4.0f, control.GetRect().h);
    EXPECT_EQ("click", control.GetActionSound());
}

TEST_F(GUIBindingTest, ScreenMethodsReachTheDerivedScreensOverrides)
{
    CBoundScreen screen;
    // Passed as the base pointer, so the entries in m_pressed can only come from virtual dispatch.
    m_manager->SetGlobal("screen", static_cast<CScreenEntity*>(&screen));
    Run("screen:ButtonPress('Play')\n"
        "screen:ScreenDestroy()\n"
        "screen:ScreenShow()\n"
        "screen:StopChilds()\n"
        "screen:ActivateChilds()\n"
        "screen:Hide()\n"
        "screen:SetTag(3)\n"); // a GUIControl method
    EXPECT_EQ((std::vector<std::string>{"Play", "destroy"}), screen.m_pressed);
    // No update runs after ScreenShow, so the fade is still under way. Hide sets the hidden state
    // without ending that fade, which is why both checks hold together.
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_TRUE(screen.IsHidden());
    EXPECT_EQ(3, screen.GetTag());
}

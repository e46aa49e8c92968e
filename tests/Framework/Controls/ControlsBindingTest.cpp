// The script classes "Slider", "NumberedSlider", "CheckBox", "ProgressBar"
// and "Text": their factories (registered or not) and the script methods
// reaching the controls.
#include <luabind/luabind.hpp>

#include <memory>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/GUI/CheckBox.h"
#include "Framework/GUI/NumberedSlider.h"
#include "Framework/GUI/ProgressBar.h"
#include "Framework/GUI/Slider.h"
#include "Framework/GUI/TextField.h"
#include "Framework/Script/ScriptFixture.h"

namespace
{
// Creates controls from Lua chunks through their factory functions, lets Lua asserts check the
// script methods, and then fetches the same objects as C++ pointers to check what the scripts do
// not show, such as registration. The engine and its entity manager must exist before a factory
// runs. They are taken down only after the scripts have dropped their controls.
class ControlsBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
    }
    void TearDown() override
    {
        // Setting the globals to nil only makes the objects collectable; the forced collection
        // releases them now, while the entity manager still exists.
        Run("slider = nil\nnumbered = nil\nbox = nil\nbar = nil\nfield = nil\ncollectgarbage()");
        // The engine carries a plain pointer that this fixture filled with new, so the manager is
        // deleted by hand, before the engine.
        delete m_engine->m_entityManager;
        m_engine.reset();
        // Cleared so that the global does not go on pointing at the destroyed engine.
        g_engine = nullptr;
        ScriptFixture::TearDown();
    }
    // Hides the base fixture's Global, which returns text, within this class. The luabind object
    // is built from the top of the stack before the pop, and the pop leaves the stack as it was.
    template <class T> T* Global(const char* name)
    {
        lua_getglobal(L, name);
        T* value = luabind::object_cast<T*>(luabind::object(luabind::from_stack(L, -1)));
        lua_pop(L, 1);
        return value;
    }
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
};
} // namespace

TEST_F(ControlsBindingTest, SliderScriptMethodsReachTheSlider)
{
    // A plain slider stores 1.5 as given, without limiting it to 1.
    Run("slider = CreateSlider()\n"
        "assert(slider:GetValue() == 0 and slider:GetKnobSize() == 5 and not slider:IsContinuous())\n"
        "slider:SetValue(1.5)\n"
        "slider:SetKnobSize(12)\n"
        "slider:SetContinuous(true)\n"
        "slider:SetRect(1, 2, 3, 4)\n"
        "assert(slider:GetValue() == 1.5 and slider:GetKnobSize() == 12 and slider:IsContinuous())\n"
        "numbered = CreateNumberedSlider()\n"
        "numbered:SetValue(0.5)\n"
        "assert(numbered:GetValue() == 0.5)\n");
    CSlider* slider = Global<CSlider>("slider");
    ASSERT_NE(nullptr, slider);
    EXPECT_TRUE(slider->IsRegistered());
    EXPECT_EQ(1.5f, slider->GetValue());
    // The third argument of SetRect is the width, not a right edge: with 1 as x, an edge would
    // have given 2.
    EXPECT_EQ(3.0f, slider->GetRect().w);
    CNumberedSlider* numbered = Global<CNumberedSlider>("numbered");
    ASSERT_NE(nullptr, numbered);
    EXPECT_TRUE(numbered->IsRegistered());
    EXPECT_EQ(5, numbered->GetDigit());
}

TEST_F(ControlsBindingTest, CheckBoxAndProgressBarScriptMethods)
{
    // A check box keeps any number as its state, here 5. Progress is limited to 0..1, so 3 becomes
    // 1 and -0.2 becomes 0, while margins are kept even when negative.
    Run("box = CreateCheckBox()\n"
        "assert(box:GetState() == 0)\n"
        "box:SetState(5)\n"
        "assert(box:GetState() == 5)\n"
        "bar = CreateProgressBar()\n"
        "bar:SetProgress(3)\n"
        "assert(bar:GetProgress() == 1)\n"
        "bar:SetProgress(-0.2)\n"
        "assert(bar:GetProgress() == 0)\n"
        "bar:SetVerticalMargin(-1)\n"
        "bar:SetHorizontalMargin(7)\n"
        "assert(bar:GetVerticalMargin() == -1 and bar:GetHorizontalMargin() == 7)\n");
    EXPECT_TRUE(Global<CCheckBox>("box")->IsRegistered());
    // The progress bar's user registers it.
    CProgressBar* bar = Global<CProgressBar>("bar");
    ASSERT_NE(nullptr, bar);
    EXPECT_FALSE(bar->IsRegistered());
    m_engine->m_entityManager->AddEntity(bar);
}

TEST_F(ControlsBindingTest, TextFieldScriptMethodsAndAnUnknownTextureReportAScriptError)
{
    // The percent sign must come back unchanged. The limit of 3 is set after a text of four
    // characters and does not shorten it.
    Run("field = CreateTextField()\n"
        "assert(field:GetText() == '' and not field:IsEditable() and field:GetMaxLength() == -1)\n"
        "assert(field:GetAcceptsSeparatorCharacters())\n"
        "field:SetText('100%')\n"
        "field:SetEditable(true)\n"
        "field:SetMaxLength(3)\n"
        "field:SetAcceptsSeparatorCharacters(false)\n"
        "assert(field:GetText() == '100%' and field:IsEditable() and field:GetMaxLength() == 3)\n"
        "assert(not field:GetAcceptsSeparatorCharacters())\n");
    EXPECT_TRUE(Global<CTextField>("field")->IsRegistered());

    Run("box = CreateCheckBox()");
    // This chunk is meant to raise an error, which must arrive as exactly one reported line.
    m_manager->DoString("box:SetOnTexture('no/such/texture')");
    EXPECT_EQ(1u, m_lines.size());
}

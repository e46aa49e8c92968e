// The screens as scripts see them: a script builds and finishes screens
// through "CreateScreen", the screen stack and the delayed calls on the
// current screen's timer, and hears about them through "ScreenDidFinish" and
// the button hover callbacks; entities handed to a screen are owned once.
#include <memory>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/DelayedCalls.h"
#include "Framework/Script/ScriptFixture.h"
#include "Screens/ScreenController.h"
#include "Screens/ScreenEx.h"

class ScreenScriptTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        RegisterDelayedCallsBinding();
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_controller.reset(new CScreenController());
        CScreenController::SetActive(m_controller.get());
        m_manager->SetGlobal("Stack", m_controller.get());
        Run("finished = {}\n"
            "function ScreenDidFinish(screen) finished[#finished + 1] = screen:GetName() end\n");
    }

    void TearDown() override
    {
        // The program's teardown order: screens detached, the manager goes
        // with the engine, then Lua collects what it still owns.
        m_controller->DetachAllScreens();
        delete m_engine->m_entityManager; // null when a test deleted it
        m_engine.reset();
        g_engine = nullptr;
        m_controller.reset();
        Run("finished = nil\nScreenDidFinish = nil\nStack = nil\ncollectgarbage('collect')");
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
        ScriptFixture::TearDown();
    }

    void Frames(int n, float dt = 0.1f)
    {
        for (int i = 0; i < n; ++i)
            m_engine->m_entityManager->Update(dt);
    }

    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
    std::unique_ptr<CScreenController> m_controller;
};

TEST_F(ScreenScriptTest, AScriptedScreenFinishesOnceAndItsSuccessorBecomesCurrent)
{
    Run("function ScreenDidFinish(screen)\n"
        "  finished[#finished + 1] = screen:GetName()\n"
        "  local menu = CreateScreen()\n"
        "  menu:SetName('menu')\n"
        "  Stack:SetCurrentScreen(menu)\n"
        "end\n"
        "function EndIntro() Stack:GetCurrentScreen():Finish() end\n"
        "function EndIntroAgain() intro:Finish() end\n"
        "intro = CreateScreen()\n"
        "intro:SetName('intro')\n"
        "Stack:SetCurrentScreen(intro)\n"
        "assert(Stack:GetCurrentScreen():GetName() == 'intro')\n"
        "Timer('EndIntro', 0.2, nil)\n" // the current screen's timer
        "Timer('EndIntroAgain', 0.3, intro:GetTimer())\n");
    Frames(8);

    ASSERT_NE(nullptr, m_controller->GetCurrentScreen());
    EXPECT_EQ("menu", m_controller->GetCurrentScreen()->GetName());
    EXPECT_EQ(m_controller->GetCurrentScreen(), m_engine->m_entityManager->GetActiveEntity());
    // Both delayed calls ran; the second Finish and the fade-out end add nothing.
    Run("assert(#finished == 1 and finished[1] == 'intro', #finished)\n"
        "intro:ScreenDestroy()\n"
        "intro:Finish()\n"
        "intro = nil\n");
    Frames(10);
    Run("assert(#finished == 1)");
    EXPECT_EQ(0, LogErrorRows());
}

TEST_F(ScreenScriptTest, ButtonHoverCallsTheScriptWithTheButtonName)
{
    Run("hover = ''\n"
        "function ScreenButtonMouseEnter(name) hover = hover .. '+' .. name end\n"
        "function ScreenButtonMouseLeave(name) hover = hover .. '-' .. name end\n"
        "s = CreateScreen()\n");
    CScreenEx* screen = dynamic_cast<CScreenEx*>(m_engine->m_entityManager->GetPendingEntities().back());
    ASSERT_NE(nullptr, screen);
    ZelvoFramework::CButtonListener* listener = screen;
    listener->OnButtonMouseEnter("play");
    listener->OnButtonMouseLeave("play");
    EXPECT_EQ("+play-play", Global("hover"));

    // A missing callback is reported and the screen goes on.
    Run("ScreenButtonMouseLeave = nil");
    listener->OnButtonMouseLeave("quit");
    EXPECT_EQ(1, LogErrorRows());
    Run("s = nil\nhover = nil\nScreenButtonMouseEnter = nil");
}

TEST_F(ScreenScriptTest, AnErrorInScreenDidFinishIsReportedAndTheScreenStaysFinished)
{
    Run("function ScreenDidFinish(screen) error('boom') end\n"
        "s = CreateScreen()\n"
        "Stack:SetCurrentScreen(s)\n");
    m_manager->DoString("s:Finish()");
    EXPECT_EQ(1, LogErrorRows());
    EXPECT_EQ(1, m_shown);
    ASSERT_NE(nullptr, m_controller->GetCurrentScreen());
    EXPECT_TRUE(m_controller->GetCurrentScreen()->IsFinished());
    Run("s:Finish()\ns = nil"); // no second call, so no second error
    EXPECT_EQ(1, LogErrorRows());
}

TEST_F(ScreenScriptTest, AttachedAndCreatedEntitiesBelongToTheManagerOnce)
{
    Run("s = CreateScreen()\n"
        "local built = AnimEntity()\n" // owned by Lua until attached
        "s:AttachElement(built)\n"
        "local made = CreateAnimationEntity()\n" // registered already
        "s:AttachElement(made)\n"
        "local byRef = s:CreateAnimationByRef('NoSuchAnimation')\n"
        "assert(byRef:GetParent():GetName() == s:GetName())\n"
        "assert(byRef:GetAnimation() == nil)\n"
        "assert(built:GetParent() ~= nil and made:GetParent() ~= nil)\n");
    Run("collectgarbage('collect')");
    Frames(1);
    Run("assert(#finished == 0)");
    // A texture that does not exist is a script error, not a crash.
    m_manager->DoString("s:CreateAnimation('no/such/texture.png')");
    EXPECT_EQ(1, LogErrorRows());
    Run("s:Destroy()\ns = nil\ncollectgarbage('collect')");
    Frames(1);
}

// The manager deletes an attached script-built entity first and Lua
// collects its variable after: the holder gave the entity up when it was
// registered, so it reads nothing freed and deletes nothing, not even a new
// entity that took the freed address.
TEST_F(ScreenScriptTest, AnAttachedScriptBuiltEntityDeletedByTheManagerIsNotTouchedWhenCollected)
{
    Run("s = CreateScreen()\n"
        "built = AnimEntity()\n"
        "s:AttachElement(built)\n"
        "built:Destroy()\n");
    Frames(2); // merged, then deleted by the manager
    const int afterDeletion = ZelvoFramework::CCountBase::s_instanceCount;
    Run("fresh = AnimEntity()\n"
        "fresh:SetName('fresh')\n"
        "built = nil\n"
        "collectgarbage('collect')\n"
        "assert(fresh:GetName() == 'fresh')\n");
    EXPECT_EQ(afterDeletion + 1, ZelvoFramework::CCountBase::s_instanceCount);
    Run("fresh = nil\ncollectgarbage('collect')");
    EXPECT_EQ(afterDeletion, ZelvoFramework::CCountBase::s_instanceCount);

    // The exit order: the manager goes with the engine, the variable after.
    Run("built = AnimEntity()\ns:AttachElement(built)");
    Frames(1);
    delete m_engine->m_entityManager;
    m_engine->m_entityManager = nullptr;
    Run("built = nil\ns = nil\ncollectgarbage('collect')");
}

TEST_F(ScreenScriptTest, AScreenDestroyedUnfinishedReachesTheScriptFromItsDestructor)
{
    Run("s = CreateScreen()\n"
        "s:SetName('gone')\n"
        "Stack:SetCurrentScreen(s)\n"
        "s:Destroy()\n"
        "s = nil\n");
    Frames(2); // joins the entity list, then is deleted
    Run("assert(#finished == 1 and finished[1] == 'gone')\n"
        "assert(Stack:GetCurrentScreen() == nil)\n");
    EXPECT_EQ(nullptr, m_engine->m_entityManager->GetActiveEntity());
}

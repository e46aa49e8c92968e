// The script classes "CAutoRegisterEntity", "CRegionEntity", "Sprite",
// "CMouseHolder" and "AnimEntity" with their factories: methods reach the
// objects, factory results belong to the entity manager, script-built ones to
// Lua, and every entity is deleted exactly once, whatever the script keeps,
// drops or collects.
#include <memory>

#include <luabind/luabind.hpp>

#include "Base/GameApp.h"
#include "Framework/Core/Engine.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/Core/MousePosition.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/AutoRegisterEntity.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Entities/MouseHolder.h"
#include "Framework/Entities/RegionEntity.h"
#include "Framework/Entities/SpriteExEntity.h"
#include "Framework/Script/ScriptFixture.h"
#include "Platform/Hge/ResourceManager.h"

namespace
{
// Drives the entity classes from Lua against a real engine, entity manager and resource manager,
// and follows who owns each object. Scripts make entities through the Create functions or through
// class constructors, and the tests then count live instances, fetch the C++ pointers from Lua
// globals and run frames. An entity made during a test has to be gone by the end of TearDown,
// whichever side owned it. New and destroyed entities take effect during Frame(), so the checks
// depend on how many frames have run.
class ScriptEntitiesBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        m_hge = hgeCreate(HGE_VERSION);
        // Taken before the engine and its managers exist, so Live() counts just what was made
        // after this point.
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_engine->m_hgeResources = new hgeResourceManager();
    }

    void TearDown() override
    {
        // The program's order: the manager goes with the engine, then
        // g_engine is cleared, then Lua collects what it still owns.
        m_engine.reset();
        g_engine = nullptr;
        // Without a full collection, unreachable script-built entities would still be counted on
        // the next line. A count above the base means a leak, one below it a second deletion.
        m_manager->DoString("collectgarbage('collect')");
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
        m_hge->Release();
        ScriptFixture::TearDown();
    }

    EntityManager& Manager() { return *m_engine->m_entityManager; }
    // One program frame of 16 ms, with the update before the drawing.
    void Frame()
    {
        Manager().Update(0.016f);
        Manager().Render();
    }
    int Live() const { return ZelvoFramework::CCountBase::s_instanceCount - m_baseCount; }

    // Gives the C++ object behind a Lua global. The pointer is borrowed: it is good only as long
    // as the manager or Lua keeps the entity.
    template <class T> T* GlobalPointer(const char* name)
    {
        auto lock = m_manager->Lock();
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    // Runs a chunk that must fail with a script error (not a crash).
    void RunFailing(const std::string& code)
    {
        // A script error is expected to add exactly one line to m_lines, so a chunk that runs
        // through and one that reports twice both fail here.
        const size_t before = m_lines.size();
        m_manager->DoString(code);
        EXPECT_EQ(before + 1, m_lines.size()) << code;
    }

    HGE* m_hge = nullptr;
    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
};
} // namespace

TEST_F(ScriptEntitiesBindingTest, FactoriesHandTheManagerEntitiesThatOutliveTheScriptsReferences)
{
    // The region is a 10 x 10 square: (5, 5) lies inside, (10, 5) on the edge still counts, and
    // (11, 5) is outside.
    Run("a = CreateAutoRegisterEntity()\n"
        "r = CreateRegionEntity()\n"
        "s = CreateSprite()\n"
        "e = CreateAnimationEntity()\n"
        "a:SetX(1) r:SetX(2) s:SetX(3) e:SetX(4)\n"
        "r:AddPoint(0, 0) r:AddPoint(10, 0) r:AddPoint(10, 10) r:AddPoint(0, 10)\n"
        "assert(r:Intersect(5, 5) and r:Intersect(10, 5) and not r:Intersect(11, 5))\n");
    CAutoRegisterEntity* a = GlobalPointer<CAutoRegisterEntity>("a");
    CRegionEntity* r = GlobalPointer<CRegionEntity>("r");
    CSpriteExEntity* s = GlobalPointer<CSpriteExEntity>("s");
    CAnimExEntity* e = GlobalPointer<CAnimExEntity>("e");
    ASSERT_TRUE(a && r && s && e);
    for (ZelvoFramework::CEntity* entity : std::vector<ZelvoFramework::CEntity*>{a, r, s, e})
        EXPECT_TRUE(entity->IsRegistered());
    EXPECT_EQ(3.0f, s->GetX());
    EXPECT_EQ(4, Live());

    // Dropping the script's references deletes nothing, because the manager owns what the
    // factories return; the count stays at four.
    Run("a, r, s, e = nil, nil, nil, nil collectgarbage('collect')");
    EXPECT_EQ(4, Live());
    // Registered entities wait until a frame merges them into the manager's list, so the size is
    // read after one.
    Frame();
    EXPECT_EQ(4u, Manager().GetEntities().size());
    // Makes a fifth entity and marks it at once. It takes two frames to go, one to enter the list
    // and one to be deleted, which brings the count back to four.
    Run("CreateSprite():Destroy()");
    Frame(); // merged
    Frame(); // deleted
    EXPECT_EQ(4, Live());
}

TEST_F(ScriptEntitiesBindingTest, ScriptBuiltEntitiesBelongToLua)
{
    // Two points span a line, and the point test accepts the whole line through them: (9, 9)
    // passes although the points end at (4, 4), while (9, 0) is off it.
    Run("anim = AnimEntity()\n"
        "sprite = Sprite()\n"
        "region = CRegionEntity()\n"
        "region:AddPoint(0, 0) region:AddPoint(4, 4)\n"
        "assert(region:Intersect(9, 9) and not region:Intersect(9, 0))\n");
    EXPECT_EQ(3, Live());
    EXPECT_FALSE(GlobalPointer<CSpriteExEntity>("sprite")->IsRegistered());
    // These entities are not registered, so the collector is what deletes them, and the count
    // falls from three to zero at once without a frame.
    Run("anim, sprite, region = nil, nil, nil collectgarbage('collect')");
    EXPECT_EQ(0, Live());
    // Classes without script constructors.
    RunFailing("local x = CAutoRegisterEntity()");
    RunFailing("local x = CMouseHolder()");
}

TEST_F(ScriptEntitiesBindingTest, MethodsOnAnEntityWithoutAnimationOrSpriteDoNotCrash)
{
    Run("e = AnimEntity()\n"
        "e:SetAnimRef('NoSuchAnimation')\n"
        "e:SetHotSpot(1, 2) e:Play() e:SetFrame(3) e:SetFlip(true, false, true)\n"
        "e:SetBlendMode(1) e:SetMode(4) e:SetColor('0x80FFFFFF')\n"
        "e:SetPosXY(5, 6) e:SetScaleXY(2, 3) e:SetPosZ(7)\n"
        "assert(e:GetAnimation() == nil)\n"
        "assert(e:GetX() == 5 and e:GetY() == 6 and e:GetZ() == 7)\n"
        "s = CreateSprite()\n"
        "s:SetHotSpot(1, 1)\n"
        "p = CreateSprite()\n"
        "s:AttachTo(p)\n"
        "assert(s:GetParent() ~= nil)\n");
    // The colour reads back although there is no animation to hold it, so the entity keeps its own
    // copy.
    EXPECT_EQ(0x80FFFFFFu, GlobalPointer<CAnimExEntity>("e")->GetColor());
    // Before "Rect" is declared, reading the rectangle is a script error.
    InFreshScriptState(
        [this]
        {
            RunFailing("local r = s:GetTextureRect()");
            RunFailing("s:SetTextureRect(5)");
            Run("e = nil s = nil p = nil collectgarbage('collect')");
        });
    Frame();
    Run("e = nil s = nil p = nil collectgarbage('collect')");
}

TEST_F(ScriptEntitiesBindingTest, SpriteFromAScriptOnAShownParentIsCollectedSafely)
{
    Run("parent = CreateSprite()\n"
        "parent:SetSprite('')\n"
        "child = Sprite()\n"
        "child:SetSprite('')\n"
        "child:AttachTo(parent)\n"
        "orphan = Sprite()\n"
        "orphan:SetSprite('')\n"
        "orphan:AttachTo(parent)\n");
    Frame();
    // Parent, child and orphan: the two script-built sprites are not registered themselves and are
    // drawn through their shown parent.
    EXPECT_EQ(3u, Manager().GetRenderList().size());
    // Dropped and collected while attached and drawn: it leaves its parent
    // and the render list.
    Run("child = nil collectgarbage('collect')");
    EXPECT_EQ(2, Live());
    EXPECT_EQ(1u, GlobalPointer<CSpriteExEntity>("parent")->GetChildren().size());
    Frame();
    // The parent goes first; the child the script still holds lives on.
    Run("parent:Destroy() parent = nil");
    Frame();
    Frame();
    EXPECT_EQ(1, Live());
    // A parent that is deleted has to clear the pointer in its children; otherwise GetParent would
    // hand Lua a dead object.
    Run("assert(orphan:GetParent() == nil)\n"
        "orphan = nil collectgarbage('collect')");
    EXPECT_EQ(0, Live());
    // Draws once more with all three gone, which would touch freed memory if the render list still
    // held one of them.
    Frame();
}

TEST(ScriptEntitiesApp, MouseHolderGlobalIsSetByTheApplicationAndWarpsThePointer)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CScriptManager* manager = CScriptManager::GetInstance();
    {
        auto lock = manager->Lock();
        // The global has to be the same object as the singleton, not a second holder.
        EXPECT_EQ(CMouseHolder::GetInstance(), luabind::object_cast<CMouseHolder*>(
                                                   luabind::globals(manager->GetLuaState())["MouseHolder"]));
    }
    // SetXY from Lua must reach both places that keep the pointer's position; one coordinate is
    // checked in each.
    manager->DoString("MouseHolder:SetXY(120, 90)");
    EXPECT_EQ(120.0f, GetMousePosition().x);
    EXPECT_EQ(90.0f, g_engine->m_mouseY);
    harness.Shutdown();
}

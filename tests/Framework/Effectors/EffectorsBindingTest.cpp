// The script classes "AnimationEffector" and "AutoRegAnimationEffector" and
// the factory "CreateAnimationEffector": a script animates an entity and the
// frames match the interpolation; script-built effectors belong to Lua, the
// self-registering ones to the entity manager alone, and every one is
// deleted exactly once.
#include <memory>

#include <luabind/luabind.hpp>

#include "Framework/Animation/AnimationEffectorEx.h"
#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Core/Engine.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/ScriptFixture.h"
#include "Platform/Hge/ResourceManager.h"

namespace
{
class EffectorsBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        m_hge = hgeCreate(HGE_VERSION);
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_engine->m_hgeResources = new hgeResourceManager();
    }

    void TearDown() override
    {
        // The program's order: the manager goes with the engine, then
        // g_engine is cleared, then Lua collects what it still owns.
        Run("target, fx, mine, auto = nil, nil, nil, nil");
        m_engine.reset();
        g_engine = nullptr;
        m_manager->DoString("collectgarbage('collect')");
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
        m_hge->Release();
        ScriptFixture::TearDown();
    }

    EntityManager& Manager() { return *m_engine->m_entityManager; }
    int Live() const { return ZelvoFramework::CCountBase::s_instanceCount - m_baseCount; }
    void Collect() { Run("collectgarbage('collect')"); }

    template <class T> T* GlobalPointer(const char* name)
    {
        auto lock = m_manager->Lock();
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    int LogCount(const std::string& text) const
    {
        const std::string log = ReadFileBytes(m_logFile);
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    HGE* m_hge = nullptr;
    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
};
} // namespace

TEST_F(EffectorsBindingTest, AFactoryEffectorMovesAndFadesAnAnimationEntityForward)
{
    Run("target = CreateAnimationEntity()\n"
        "target:SetX(7)\n"
        "fx = CreateAnimationEffector()\n"
        "fx:AttachTo(target)\n"
        "fx:SetKey(1, 0, 0) fx:SetKey(1, 0.5, 40) fx:SetKey(1, 1, 100)\n"
        "fx:SetKey(4, 0, 1) fx:SetKey(4, 1, 0)\n"
        "fx:Play()\n"
        "assert(target:GetX() == 0 and target:GetOpacity() == 1)\n"
        "assert(not fx:IsPaused())\n"
        "fx = nil collectgarbage('collect')\n");
    CAnimExEntity* target = GlobalPointer<CAnimExEntity>("target");
    ASSERT_NE(nullptr, target);
    ASSERT_EQ(1u, target->GetChildren().size()) << "the manager keeps the dropped effector";
    EXPECT_EQ(2, Live());

    struct SFrame
    {
        float dt;
        float x;
        float opacity;
    };
    const SFrame frames[] = {
        {0.25f, 20.0f, 0.75f},
        {0.375f, 40.0f, 0.375f}, // passes the key at 0.5: ends on its value
        {0.125f, 70.0f, 0.25f},
        {0.25f, 100.0f, 0.0f}, // exactly at the end: not yet finished
    };
    Manager().Update(0.016f); // the frame that merges them
    for (const SFrame& frame : frames)
    {
        Manager().Update(frame.dt);
        EXPECT_FLOAT_EQ(frame.x, target->GetX()) << "dt " << frame.dt;
        EXPECT_FLOAT_EQ(frame.opacity, target->GetOpacity()) << "dt " << frame.dt;
    }
    ZelvoFramework::CEntity* effector = target->GetChildren()[0];
    EXPECT_FALSE(effector->IsPaused());
    Manager().Update(0.25f);
    EXPECT_TRUE(effector->IsPaused());
    EXPECT_EQ(100.0f, target->GetX());

    Run("target:Destroy()");
    Manager().Update(0.016f);
    EXPECT_EQ(0, Live());
}

TEST_F(EffectorsBindingTest, TheScriptBuiltSelfRegisteringEffectorBelongsToTheManagerAlone)
{
    Run("auto = AutoRegAnimationEffector()\n"
        "auto:SetAnimationTime(2)\n" // inherited from the keyframe class
        "auto:SetKey(2, 0, 10)\n");
    CAutoRegisterAnimationEffector* effector = GlobalPointer<CAutoRegisterAnimationEffector>("auto");
    ASSERT_NE(nullptr, effector);
    EXPECT_TRUE(effector->IsRegistered());
    EXPECT_EQ(2.0f, effector->GetAnimationTime());
    Run("auto = nil collectgarbage('collect')");
    EXPECT_EQ(1, Live()) << "Lua does not delete a registered entity";

    // Destroyed and deleted by the manager while a script still holds it:
    // collecting the script's reference afterwards deletes nothing.
    Run("auto = CreateAnimationEffector()");
    EXPECT_EQ(2, Live());
    Run("auto:Destroy()");
    Manager().Update(0.016f); // merged
    Manager().Update(0.016f); // deleted
    EXPECT_EQ(1, Live());
    Run("auto = nil");
    Collect();
    EXPECT_EQ(1, Live());

    // A script-derived one: registered too, its script half outlives the
    // script's variable, and the manager's deletion is the only one.
    Run("class 'Fader'(AutoRegAnimationEffector)\n"
        "function Fader:__init() AutoRegAnimationEffector.__init(self) self.kind = 'fader' end\n"
        "local f = Fader() f:SetKey(4, 0, 1) f:Destroy() f = nil\n"
        "collectgarbage('collect')\n");
    EXPECT_EQ(2, Live());
    Manager().Update(0.016f);
    Manager().Update(0.016f);
    Collect();
    EXPECT_EQ(1, Live());
    // The first one goes with the manager in TearDown.
}

TEST_F(EffectorsBindingTest, TheScriptBuiltExtendedEffectorBelongsToLuaAndAppliesItsWindow)
{
    Run("target = CreateAnimationEntity()\n"
        "mine = AnimationEffector()\n"
        "mine:AttachTo(target)\n"
        "mine:AttachTo(nil)\n"
        "mine:SetKey(1, 0, 0) mine:SetKey(1, 1, 50)\n"
        "mine:SetKey(0, 3, 3) mine:SetKey(8, 3, 3)\n" // no such tracks
        "mine:SetLifeTime(0.5, 2)\n"
        "mine:SetToStart()\n"
        "assert(not target:IsVisible() and mine:IsPaused())\n"
        "mine:SetToFinish()\n"
        "assert(target:IsVisible() and target:GetX() == 50)\n"
        "mine:EraseAllKeys()\n"
        "mine:SetMode(1)\n"
        "mine:PlayAt(0.25)\n"
        "assert(not mine:IsPaused())\n"
        "mine:Stop()\n"
        "assert(mine:IsPaused())\n");
    CAnimationEffectorEx* mine = GlobalPointer<CAnimationEffectorEx>("mine");
    ASSERT_NE(nullptr, mine);
    EXPECT_FALSE(mine->IsRegistered());
    EXPECT_EQ(2.0f, mine->GetAnimationTime());
    EXPECT_EQ(1, mine->GetMode());
    EXPECT_EQ(0.25f, mine->GetDelay());
    EXPECT_EQ(2, Live());

    // Collected while attached: it leaves its target cleanly.
    Run("mine = nil");
    Collect();
    EXPECT_EQ(1, Live());
    EXPECT_TRUE(GlobalPointer<CAnimExEntity>("target")->GetChildren().empty());

    // Its target deleted first: the effector outlives it unattached.
    Run("mine = AnimationEffector() mine:AttachTo(target) target:Destroy()");
    Manager().Update(0.016f);
    Manager().Update(0.016f);
    EXPECT_EQ(1, Live());
    Run("target = nil mine:Play()");
    EXPECT_EQ(nullptr, GlobalPointer<CAnimationEffectorEx>("mine")->GetParent());
    Run("mine = nil");
    Collect();
    EXPECT_EQ(0, Live());
}

TEST_F(EffectorsBindingTest, AttachToTakesAnEntityOrTheFullNameOfARegisteredOne)
{
    Run("target = CreateAnimationEntity() target:SetName('hero')\n"
        "auto = CreateAnimationEffector()\n"
        "auto:AttachTo('hero')\n"); // still pending in this frame
    EXPECT_EQ(1, LogCount("Attaching to a NULL object"));
    CAutoRegisterAnimationEffector* effector = GlobalPointer<CAutoRegisterAnimationEffector>("auto");
    ASSERT_NE(nullptr, effector);
    EXPECT_EQ(nullptr, effector->GetParent());

    Manager().Update(0.016f);
    Run("auto:AttachTo('hero')\n"
        "auto:AttachTo('nobody')\n"
        "auto:AttachTo(nil)\n");
    EXPECT_EQ(GlobalPointer<CAnimExEntity>("target"), effector->GetParent());
    EXPECT_EQ(2, LogCount("Attaching to a NULL object"));
    EXPECT_EQ(0, LogErrorRows());

    Run("other = CreateAnimationEntity() auto:AttachTo(other) other = nil");
    EXPECT_NE(GlobalPointer<CAnimExEntity>("target"), effector->GetParent());
}

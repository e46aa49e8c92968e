// The start-up registrations and the entity bindings, with the ownership
// rule between Lua and the entity manager: script-built, self-registering,
// adopted and factory-made entities are each deleted exactly once, by their
// one owner. (The only luabind translation unit of these tests: the test
// classes below are declared with the same conventions as the game's.)
#include <memory>
#include <typeinfo>

#include <luabind/adopt_policy.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/Entity.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/EntityHolder.h"
#include "Framework/Script/ScriptArgumentPush.h"
#include "Framework/Script/ScriptFixture.h"

#include "Base/Timer/Timer.h"

using ZelvoFramework::CEntity;

namespace
{
// An entity that scripts may build (owned by Lua until registered).
class CTestSprite : public CEntity
{
  public:
    CTestSprite() { ++s_live; }
    ~CTestSprite() override { --s_live; }
    std::string Kind() const { return "sprite"; }
    static int s_live;
};
int CTestSprite::s_live = 0;

// An entity that registers itself in its constructor, with a virtual that a
// script class may override.
class CTestButton : public CEntity
{
  public:
    CTestButton()
    {
        ++s_live;
        if (EntityManager* manager = GetEntityManager())
            manager->AddEntity(this);
    }
    ~CTestButton() override { --s_live; }
    virtual std::string Label() { return "cpp"; }
    static int s_live;
};
int CTestButton::s_live = 0;

struct CTestButtonWrapper : CTestButton, luabind::wrap_base
{
    std::string Label() override { return luabind::call_member<std::string>(this, "Label"); }
    static std::string DefaultLabel(CTestButton* self) { return self->CTestButton::Label(); }
};

CTestSprite* CreateTestSprite()
{
    CTestSprite* sprite = new CTestSprite();
    GetEntityManager()->AddEntity(sprite);
    return sprite;
}

// Registers an entity that a script built (the way "AttachElement" does).
void AdoptEntity(CEntity* entity)
{
    if (entity)
        GetEntityManager()->AddEntity(entity);
}

void RegisterTestClasses(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<CTestSprite, bases<CEntity>, EntityHolder<CTestSprite>>("TestSprite")
                  .def(constructor<>())
                  .def("Kind", &CTestSprite::Kind),
              class_<CTestButton, bases<CEntity>, CTestButtonWrapper, EntityHolder<CTestButton>>("TestButton")
                  .def(constructor<>())
                  .def("Label", &CTestButton::Label, &CTestButtonWrapper::DefaultLabel),
              def("CreateTestSprite", &CreateTestSprite), def("AdoptEntity", &AdoptEntity, adopt(_1))];
}

// A class's script name in the state's class registry, "" when undeclared.
template <class T> std::string DeclaredName(lua_State* L)
{
    luabind::detail::class_rep* rep = luabind::detail::class_registry::get_registry(L)->find_class(typeid(T));
    return rep ? rep->name() : "";
}
} // namespace

class ScriptBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        static bool declared = false;
        if (!declared)
        {
            auto lock = m_manager->Lock();
            RegisterTestClasses(L);
            declared = true;
        }
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
    }

    void TearDown() override
    {
        // Teardown order of the program: the manager goes with the engine,
        // then g_engine is cleared, then Lua collects what it still owns.
        delete m_engine->m_entityManager;
        m_engine.reset();
        g_engine = nullptr;
        m_manager->DoString("collectgarbage('collect')");
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
        EXPECT_EQ(0, CTestSprite::s_live);
        EXPECT_EQ(0, CTestButton::s_live);
        ScriptFixture::TearDown();
    }

    EntityManager& Manager() { return *m_engine->m_entityManager; }
    void Frame()
    {
        Manager().Update(0.016f);
        Manager().Render();
    }

    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
};

TEST_F(ScriptBindingTest, StartupListDeclaresItsClassesInOrderAndNothingOfLaterSteps)
{
    const std::vector<SStartupRegistration>& list = GetStartupRegistrations();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(1, list.front().number);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].number, list[i].number) << list[i].function;

    InFreshScriptState(
        [this]
        {
            EXPECT_EQ("Timer", DeclaredName<Timer>(L));
            EXPECT_EQ("CEntity", DeclaredName<CEntity>(L));
            Run("assert(CEntity ~= nil)\n"
                "assert(GM == nil and APP == nil and play_field == nil)\n");
            // Idempotent: a second run declares nothing twice (a duplicate method
            // would make every call ambiguous).
            RunStartupRegistrations();
            Run("local s = TestSprite()\ns:SetX(1)\nassert(s:GetX() == 1)");
        });
}

TEST_F(ScriptBindingTest, DerivedObjectsReachInheritedMethodsAndArriveAsTheirMostDerivedClass)
{
    Run("local parent = CreateTestSprite()\n"
        "parent:SetName('menu')\n"
        "parent:SetXY(100, 100)\n"
        "parent:SetAngle(math.pi / 2)\n"
        "parent:SetScale(2)\n"
        "local child = TestSprite()\n"
        "child:SetX(10)\n"
        "child:AttachTo(parent)\n"
        "assert(math.abs(child:GetScrX() - 100) < 1e-3 and math.abs(child:GetScrY() - 120) < 1e-3)\n"
        "local p = child:GetParent()\n"
        "assert(p:Kind() == 'sprite' and p:GetName() == 'menu')\n"
        "child:AttachTo(nil)\n"
        "assert(child:GetParent():GetName() == 'menu')\n"
        "child:Detach()\n"
        "assert(child:GetParent() == nil)\n"
        "child:SetOpacity(1.5) assert(child:GetOpacity() == 1)\n"
        "child:Hide() assert(child:IsHidden()) child:Show() assert(not child:IsHidden())\n"
        "child:Stop() assert(child:IsPaused()) child:Go() assert(not child:IsPaused())\n"
        "child:SetLayer(3) assert(child:GetLayer() == 3)\n");
}

TEST_F(ScriptBindingTest, VectorResultsBeforeTheVectorClassAreScriptErrors)
{
    InFreshScriptState(
        [this]
        {
            Run("local e = CreateTestSprite()\n"
                "local ok, message = pcall(function() return e:GetPosition() end)\n"
                "assert(not ok)\n"
                "ok = pcall(function() return e:GetPos() end)\n"
                "assert(not ok)\n"
                "vecEntity = e\n");
            m_manager->DoString("vecEntity:GetPos()");
            EXPECT_EQ(1u, m_lines.size());
            EXPECT_EQ(1, LogErrorRows());
            Run("vecEntity = nil");
        });
}

TEST_F(ScriptBindingTest, FactoryResultOutlivesTheScriptsLastReference)
{
    Run("local s = CreateTestSprite()\ns:SetName('kept')\ns = nil\ncollectgarbage('collect')");
    EXPECT_EQ(1, CTestSprite::s_live);
    Frame();
    CEntity* kept = Manager().FindByName("kept");
    ASSERT_NE(nullptr, kept);
    kept->Destroy();
    Frame();
    EXPECT_EQ(0, CTestSprite::s_live);
}

TEST_F(ScriptBindingTest, ScriptBuiltEntityBelongsToLuaUntilAdopted)
{
    Run("local mine = TestSprite()\nmine = nil\ncollectgarbage('collect')");
    EXPECT_EQ(0, CTestSprite::s_live);

    Run("local given = TestSprite()\ngiven:SetName('given')\nAdoptEntity(given)\n"
        "given = nil\ncollectgarbage('collect')");
    EXPECT_EQ(1, CTestSprite::s_live);
    Frame();
    ASSERT_NE(nullptr, Manager().FindByName("given"));
}

TEST_F(ScriptBindingTest, SelfRegisteringScriptClassIsOwnedByTheManagerAndKeepsItsScriptHalf)
{
    Run("class 'ScriptButton'(TestButton)\n"
        "function ScriptButton:__init() TestButton.__init(self) self.word = 'script' end\n"
        "function ScriptButton:Label() return self.word end\n"
        "local b = ScriptButton()\nb:SetName('button')\n"
        "local plain = TestButton()\nplain:SetName('plain')\n"
        "b, plain = nil, nil\n"
        "collectgarbage('collect')\n");
    EXPECT_EQ(2, CTestButton::s_live);
    Frame();
    auto* button = dynamic_cast<CTestButton*>(Manager().FindByName("button"));
    auto* plain = dynamic_cast<CTestButton*>(Manager().FindByName("plain"));
    ASSERT_NE(nullptr, button);
    ASSERT_NE(nullptr, plain);
    // The override still runs: its script half was not collected.
    EXPECT_EQ("script", button->Label());
    EXPECT_EQ("cpp", plain->Label());
    EXPECT_TRUE(m_lines.empty());

    button->Destroy();
    Frame();
    EXPECT_EQ(1, CTestButton::s_live);
    Run("collectgarbage('collect')");
}

TEST_F(ScriptBindingTest, ScriptCreatesAttachesDropsAndCollectsEntitiesAcrossFrames)
{
    Run("local root = CreateTestSprite()\nroot:SetName('root')\n"
        "local button = TestButton()\nbutton:AttachTo(root)\n"
        "local loose = TestSprite()\nloose:AttachTo(root)\nloose:Show()\n"
        "local adopted = TestSprite()\nAdoptEntity(adopted)\nadopted:AttachTo(loose)\n"
        "ownAttach = TestSprite()\nownAttach:AttachTo(ownAttach)\n"
        "assert(ownAttach:GetParent() == nil)\n"
        "ownAttach = nil\n");
    Frame();
    ASSERT_NE(nullptr, Manager().FindByName("root"));
    const size_t drawn = Manager().GetRenderList().size();
    EXPECT_EQ(4u, drawn);
    // The loose sprite (owned by Lua, drawn under a registered parent) goes
    // with the collection: it leaves the render list itself.
    Run("collectgarbage('collect')");
    EXPECT_EQ(drawn - 1, Manager().GetRenderList().size());
    Frame();
    Frame();
    Manager().FindByName("root")->Destroy();
    Frame();
    // The adopted sprite became a root when its Lua-owned parent went, so the
    // manager keeps it until teardown.
    EXPECT_EQ(1, CTestSprite::s_live);
    EXPECT_EQ(0, CTestButton::s_live);
}

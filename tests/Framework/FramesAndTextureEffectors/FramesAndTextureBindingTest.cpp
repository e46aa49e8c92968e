// The script classes "FramesEffector" and "TextureEffector" with their
// factories: scripts drive both through their methods, the entity manager
// alone owns what the factories make, and the start-up order holds them.
#include <algorithm>
#include <memory>

#include <luabind/luabind.hpp>

#include "Framework/Animation/FramesEffector.h"
#include "Framework/Animation/TextureEffector.h"
#include "Framework/Core/Engine.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/ScriptFixture.h"
#include "Platform/Hge/Animation.h"

namespace
{
// Stands in for a scene object: an entity that owns an animation, here of six frames, so that key
// frame 5 below is its last one. As an entity it is counted in s_instanceCount and so shows up in
// Live().
class CSceneObjectStub : public ZelvoFramework::CEntity
{
  public:
    CSceneObjectStub() : m_animation(0, 6, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f) {}
    hgeAnimation& GetAnimation() { return m_animation; }

  private:
    hgeAnimation m_animation;
};

class FramesAndTextureBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Taken before a test makes any entity, so Live() counts just what the test adds.
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
    }

    void TearDown() override
    {
        // The script's references go first, then the engine with its manager, and Lua collects
        // last. The count must then be back at the base: an effector left over would raise it, one
        // deleted twice would lower it.
        Run("fx, scroll, picture = nil, nil, nil");
        m_engine.reset();
        g_engine = nullptr;
        m_manager->DoString("collectgarbage('collect')");
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
        ScriptFixture::TearDown();
    }

    EntityManager& Manager() { return *m_engine->m_entityManager; }
    int Live() const { return ZelvoFramework::CCountBase::s_instanceCount - m_baseCount; }

    // The pointer is borrowed: it stays valid only as long as the owner of the object, Lua or the
    // manager, keeps it. The lock covers just the lookup.
    template <class T> T* GlobalPointer(const char* name)
    {
        auto lock = m_manager->Lock();
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
};
} // namespace

TEST(FramesAndTextureRegistrationTest, RowsRunInTheirPlacesOfTheStartUpOrder)
{
    const std::vector<SStartupRegistration>& rows = GetStartupRegistrations();
    auto at = [&rows](int number)
    {
        return std::find_if(rows.begin(), rows.end(),
                            [number](const SStartupRegistration& r) { return r.number == number; });
    };
    // These two stop the test when a row is missing, because the lines after them dereference the
    // iterators.
    ASSERT_NE(rows.end(), at(12));
    ASSERT_NE(rows.end(), at(44));
    EXPECT_EQ(&RegisterTextureEffectorBinding, at(12)->run);
    EXPECT_EQ(&RegisterFramesEffectorBinding, at(44)->run);
    // Compares positions in the vector. Without a row 4, at(4) would be the end iterator, which is
    // not before row 12, so the check would fail as well.
    EXPECT_LT(at(4), at(12)) << "after its base \"CEntity\"";
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const SStartupRegistration& a, const SStartupRegistration& b)
                               { return a.number < b.number; }));
}

TEST_F(FramesAndTextureBindingTest, AScriptPlaysFramesThroughTheEffectorsOwnSlots)
{
    // The second key at time 1 replaces the first, so frame 5 remains and not 4.
    Run("fx = CreateFramesEffector()\n"
        "assert(fx:Play() == false)\n" // no keys, no target
        "fx:SetKey(0, 0) fx:SetKey(1, 4) fx:SetKey(1, 5)\n"
        "fx:SetMode(8)\n"
        "assert(fx:Play() == false)\n"); // still no target
    CFramesEffector* effector = GlobalPointer<CFramesEffector>("fx");
    ASSERT_NE(nullptr, effector);
    EXPECT_TRUE(effector->IsRegistered());
    EXPECT_EQ(8, effector->GetMode());
    EXPECT_EQ((std::map<float, int>{{0.0f, 0}, {1.0f, 5}}), effector->GetKeys());

    // The stub lives on the stack and is not the manager's. It is the second instance in the count
    // of 2 below, and the one left after the effector is deleted.
    CSceneObjectStub object; // attached from C++: the scene object class is bound elsewhere
    effector->AttachToGameObject(&object);
    // The second call finds the effector already playing and still answers true.
    Run("assert(fx:Play() == true)\n"
        "assert(fx:Play() == true)\n");
    Manager().Update(0.0f); // joins the list
    Manager().Update(0.2f); // the first update does not count
    // Five frames in one second make 0.2 s a frame, so five updates lead from 0 to 5. Mode 8 turns
    // round there: a sixth would show frame 4.
    for (int i = 0; i < 5; ++i)
        Manager().Update(0.2f);
    EXPECT_EQ(5, object.GetAnimation().GetFrame());

    Run("fx = nil collectgarbage('collect')");
    EXPECT_EQ(2, Live()) << "Lua does not delete the manager's effector";
    // Destroy alone does not delete: the next Update does. One is enough because the effector has
    // already joined the manager's list.
    effector->Destroy();
    Manager().Update(0.0f);
    EXPECT_EQ(1, Live());
}

TEST_F(FramesAndTextureBindingTest, AScriptScrollsAPictureAndUsesTheEntityMethods)
{
    // Attaching to nil leaves the picture as parent, otherwise nothing would scroll further down.
    Run("picture = CreateAnimationEntity()\n"
        "scroll = CreateTextureEffector()\n"
        "assert(scroll:GetSpeed() == 1)\n"
        "scroll:SetSpeed(64)\n"
        "scroll:AttachToAnimation(picture)\n"
        "assert(scroll:GetParent() ~= nil)\n"
        "scroll:Stop()\n"
        "assert(not scroll:IsPaused())\n"
        "scroll:AttachToAnimation(nil)\n");
    CAnimExEntity* picture = GlobalPointer<CAnimExEntity>("picture");
    ASSERT_NE(nullptr, picture);
    // The picture gets its animation only now, after the effector was attached to it.
    picture->SetAnimationCopy(hgeAnimation(0, 1, 1.0f, 0.0f, 0.0f, 256.0f, 256.0f));
    Manager().Update(0.0f);
    Manager().Update(0.5f);
    // x starts at -1 so that the 0 expected below must come from GetTextureRect.
    float x = -1.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    picture->GetAnimation()->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(0.0f, x) << "not playing yet";

    Run("scroll:Play()");
    // Speed 64 for 0.5 s moves x by 32; the 0.5 s before Play added nothing.
    Manager().Update(0.5f);
    picture->GetAnimation()->GetTextureRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(32.0f, x);

    Run("scroll, picture = nil, nil collectgarbage('collect')");
    EXPECT_EQ(2, Live());
    picture->Destroy(); // its effector goes with it
    Manager().Update(0.0f);
    EXPECT_EQ(0, Live());
}

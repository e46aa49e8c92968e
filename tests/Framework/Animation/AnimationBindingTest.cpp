// The script view of frame animations and of the keyframe effector: class
// names and inheritance, every method reaching its operation, and a missing
// texture surfacing as a script error.
#include <luabind/luabind.hpp>

#include "Framework/Animation/Animation.h"
#include "Framework/Animation/AnimationEffector.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Framework/Script/ScriptFixture.h"

namespace
{
// Runs Lua snippets against the bound animation classes and then looks at the same objects from
// C++ to see that the calls arrived. Objects cross in both directions: a script factory makes one
// that GlobalPointer fetches, or a test publishes a local object with SetGlobal. The engine
// interface is created after the base fixture is set up and released before it is torn down, so it
// exists for the whole test body. Expected script failures are recognised by the lines they add to
// m_lines.
class AnimationBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        m_hge = hgeCreate(HGE_VERSION);
    }
    void TearDown() override
    {
        m_hge->Release();
        ScriptFixture::TearDown();
    }

    template <class T> T* GlobalPointer(const char* name)
    {
        // Held while the Lua global is read. The pointer returned outlives the lock and carries no
        // ownership.
        auto lock = m_manager->Lock();
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    HGE* m_hge = nullptr;
};
} // namespace

TEST_F(AnimationBindingTest, ScriptsDriveAnAnimationMadeFromATextureName)
{
    // The size matters to the script below: the default hot spot is the centre, (150, 100), and
    // the width of 300 is where the texture rectangle wraps.
    restest::WritePng(m_temp / "pic.png", 300, 200, restest::Solid(0xFF0000FF));
    // The script also pins the edge cases. A colour is accepted as hex or decimal text, and
    // 4278255360 is 0xFF00FF00; corner 9 does not exist and reads as 0. With 12 frames, rewinding
    // to the end gives frame 11, setting frame -1 wraps to 11, and a frame count of 0 is ignored.
    Run("a = CreateAnimationByTextureName('" + (m_temp / "pic.png") +
        "')\n"
        "assert(a:GetWidth() == 300 and a:GetHeight() == 200)\n"
        "assert(a:GetHotX() == 150 and a:GetHotY() == 100)\n"
        "assert(a:GetFrames() == 1 and a:GetSpeed() == 1)\n"
        "a:SetColor('0x0000000A')\n"
        "assert(a:GetColorStr() == '0x0000000A' and a:GetColor(0) == 10)\n"
        "a:SetColor('4278255360')\n"
        "assert(a:GetColor(3) == 4278255360 and a:GetColor(9) == 0)\n"
        "a:SetFrames(12)\n"
        "a:Rewind(true) assert(a:GetFrame() == 11)\n"
        "a:Rewind(false) assert(a:GetFrame() == 0)\n"
        "a:SetFrames(0) assert(a:GetFrames() == 12)\n"
        "a:SetFrame(3) assert(a:GetFrame() == 3)\n"
        "a:SetFrame(-1) assert(a:GetFrame() == 11)\n"
        "a:SetSpeed(4) assert(a:GetSpeed() == 4)\n"
        "a:Play() assert(a:IsPlaying())\n"
        "a:Stop() assert(not a:IsPlaying())\n"
        "a:Resume() assert(a:IsPlaying())\n"
        "a:SetMode(5) assert(a:GetMode() == 5)\n"
        "a:SetHotSpot(3, 4) assert(a:GetHotX() == 3 and a:GetHotY() == 4)\n"
        "a:SetBlendMode(2)\n"
        "a:SetFlip(true, false, false)\n"
        "a:SetFrames(1)\n"
        "a:SetTextureRect(5, 7, 20, 10) assert(a:GetWidth() == 20 and a:GetHeight() == 10)\n"
        "a:ChangeTextureRect(-10, 0)\n");
    CAnimation* a = GlobalPointer<CAnimation>("a");
    ASSERT_NE(nullptr, a);
    float x, y, w, h;
    a->GetTextureRect(&x, &y, &w, &h);
    // The rectangle started at x = 5 and was moved by -10; the result of -5 wraps round the width
    // of 300 to 295.
    EXPECT_EQ(295.0f, x);
    EXPECT_EQ(7.0f, y);
    EXPECT_EQ(2, a->GetBlendMode());
    // Each flag starts as the opposite of what is expected, so the test fails if GetFlip leaves
    // one unwritten.
    bool flipX = false, flipY = true;
    a->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);

    // Lua does not own the factory's result: collecting its reference keeps it.
    Run("a = nil collectgarbage('collect')");
    // The comma expression calls the object again after the collection and then compares the x it
    // wrote.
    EXPECT_EQ(295.0f, (a->GetTextureRect(&x, &y, &w, &h), x));
    // Ownership rests with the test, so it frees the animation itself.
    delete a;
}

TEST_F(AnimationBindingTest, ClassesExistWithTheirBasesAndNoConstructors)
{
    // Lives on the C++ stack, so the script only borrows it.
    CAnimation animation(TextureHandle(), 1, 1.0f, 0, 0, 8, 8);
    m_manager->SetGlobal("anim", &animation);
    // The cast publishes the same object under its base type, to show that the base class is
    // usable from a script by itself.
    m_manager->SetGlobal("eng", static_cast<hgeAnimation*>(&animation));
    Run("assert(spr and Animation and CAnimation and ZelvoAnimationEffector)\n"
        "anim:SetFlip(true, true, false)\n" // a method of the base's base
        "assert(eng:GetWidth() == 8)\n");
    bool flipX = false, flipY = false;
    animation.GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX && flipY);

    for (const char* construct :
         {"x = spr()", "x = Animation()", "x = CAnimation()", "x = ZelvoAnimationEffector()"})
    {
        // Counted afresh for each snippet, because lines from earlier failures stay in the list.
        const size_t before = m_lines.size();
        m_manager->DoString(construct);
        EXPECT_EQ(before + 1, m_lines.size()) << construct;
    }
}

TEST_F(AnimationBindingTest, AMissingTextureIsAScriptErrorAndMakesNothing)
{
    m_manager->DoString("b = CreateAnimationByTextureName('" + (m_temp / "none.png") + "')");
    EXPECT_EQ(1u, m_lines.size());
    EXPECT_EQ(1, LogErrorRows());
    // The error ends the statement before the assignment, so the global was never set.
    EXPECT_EQ("<nil>", Global("b"));
}

TEST_F(AnimationBindingTest, EffectorScriptClassSetsTheAnimationTimeOnly)
{
    ZelvoFramework::CAnimationEffector effector;
    m_manager->SetGlobal("eff", &effector);
    // Reading a method that is not bound gives nil, which shows that playback and position stay
    // out of the script's reach.
    Run("eff:SetAnimationTime(0.5)\n"
        "assert(eff.Play == nil and eff.SetX == nil)\n");
    // 0.5 has an exact binary form, so it survives the trip through a Lua number and can be
    // compared for equality.
    EXPECT_EQ(0.5f, effector.GetAnimationTime());
}

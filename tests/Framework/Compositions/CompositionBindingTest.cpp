// The script classes "CompositionElement", "CompositionSequence" and
// "CRenderClipper" as a script uses them: a nested sequence built, clipped,
// played and drawn by a headless engine, its end action handed the sequence.
// The drawn frame shows the clip rectangle that reached the engine and that
// clipping was on only while the clipped sequence drew.
#include <memory>

#include <luabind/luabind.hpp>

#include "Framework/Animation/CompositionSequence.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/RenderContext.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Script/ScriptFixture.h"
#include "Platform/Test/TestApi.h"
#include "../Resources/ResourceTestSupport.h"

namespace
{
const int kWidth = 160;
const int kHeight = 120;

class CompositionBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        platform::test::ResetAll();
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_SCREENWIDTH, kWidth);
        m_hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_oldContext = g_renderContext;
        g_renderContext = &m_context;
    }

    void TearDown() override
    {
        // The manager deletes the sequences and their elements (and so the
        // textures) while the engine still runs.
        m_engine.reset();
        g_engine = nullptr;
        m_manager->DoString("collectgarbage('collect')");
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
        g_renderContext = m_oldContext;
        g_effectorTargetIsCompositionElement = false;
        m_hge->System_Shutdown();
        m_hge->Release();
        platform::test::ResetAll();
        ScriptFixture::TearDown();
    }

    void Frame(float dt)
    {
        m_engine->m_entityManager->Update(dt);
        ASSERT_TRUE(m_hge->Gfx_BeginScene());
        m_hge->Gfx_Clear(0xFF000000);
        m_context.NextFrame();
        m_engine->m_entityManager->Render();
        m_hge->Gfx_EndScene();
    }

    static DWORD Pixel(int x, int y)
    {
        int w = 0, h = 0;
        const DWORD* p = platform::test::FramebufferPixels(&w, &h);
        return p && x < w && y < h ? p[y * w + x] | 0xFF000000u : 0;
    }

    template <class T> T* GlobalPointer(const char* name)
    {
        auto lock = m_manager->Lock();
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    HGE* m_hge = nullptr;
    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
    CRenderContext m_context;
    CRenderContext* m_oldContext = nullptr;
};
} // namespace

TEST_F(CompositionBindingTest, AScriptedNestedSequenceIsClippedPlayedAndEndsOnceWithItsSequence)
{
    const std::string white = m_temp / "white.png";
    const std::string blue = m_temp / "blue.png";
    restest::WritePng(white, kWidth, kHeight, restest::Solid(0xFFFFFFFF));
    restest::WritePng(blue, kWidth, kHeight, restest::Solid(0xFF0000FF));
    Run("whiteFile = '" + white + "'\nblueFile = '" + blue + "'");

    Run("ended = {}\n"
        "function OnSequenceEnd(sequence)\n"
        "  ended[#ended + 1] = sequence:GetName() .. ' ' .. sequence:GetDuration()\n"
        "end\n"
        "holder = CreateAutoRegisterEntity()\n"
        "outer = CreateCompositionSequence()\n"
        "outer:SetName('outer')\n"
        "inner = CreateCompositionSequence()\n"
        "inner:SetName('inner')\n"
        "inner:SetDuration(0.25)\n"
        "inner:SetEndAction('OnSequenceEnd')\n"
        "picture = CreateCompositionElement(whiteFile)\n"
        "picture:SetName('picture')\n"
        "picture:SetXY(80, 60)\n"
        "picture:SetHotSpot(80, 60)\n"
        "assert(picture:GetTexture() ~= nil and picture:GetEffector() ~= nil)\n"
        "inner:AddElement(picture)\n"
        "outer:AddElement(inner)\n"
        "assert(outer:GetElementByName('inner'):GetName() == 'inner')\n"
        "follower = CreateCompositionElement(whiteFile)\n"
        "follower:SetName('follower')\n"
        "follower:SetParentElement(picture)\n"
        "assert(follower:GetParentElement():GetName() == 'picture')\n"
        "follower:SetVisible(false)\n"
        "inner:AddElement(follower)\n"
        // CRenderClipper: set, reset, assign from a disabled clipper, set again.
        "outer:SetClippingRect(1, 2, 3, 4)\n"
        "outer:ResetClippingRect()\n"
        "spare = CreateCompositionSequence()\n"
        "spare:AssignClippingRect(outer)\n"
        "outer:SetClippingRect(10.9, 20.5, 100.7, 50.2)\n"
        "outer:AttachTo(holder)\n"
        // Drawn after the clipped one, unclipped, at half opacity.
        "cover = CreateCompositionSequence()\n"
        "cover:SetLayer(1)\n"
        "veil = CreateCompositionElement(blueFile)\n"
        "veil:SetXY(80, 60)\n"
        "veil:SetHotSpot(80, 60)\n"
        "veil:SetOpacity(0.5)\n"
        "cover:AddElement(veil)\n"
        "cover:AttachTo(holder)\n"
        "cover:Play()\n"
        "inner:Play()\n"
        "outer:Play()\n");
    EXPECT_FALSE(GlobalPointer<CCompositionSequence>("spare")->IsClippingEnabled());

    Frame(0.0f);
    Frame(0.1f);
    Run("assert(#ended == 0)");
    // White under the veil inside (10, 20, 100, 50) only; the veil everywhere.
    const DWORD inside = Pixel(10, 20);
    const DWORD outside = Pixel(9, 20);
    EXPECT_GT(inside & 0xFF0000u, 0x400000u) << std::hex << inside;
    EXPECT_GT(inside & 0xFFu, 0x40u) << std::hex << inside;
    EXPECT_EQ(inside, Pixel(109, 69));
    EXPECT_EQ(0u, outside & 0xFF0000u) << std::hex << outside;
    EXPECT_GT(outside & 0xFFu, 0x40u) << std::hex << outside;
    for (const auto& p : {std::make_pair(110, 20), std::make_pair(10, 19), std::make_pair(10, 70),
                          std::make_pair(0, 0), std::make_pair(kWidth - 1, kHeight - 1)})
        EXPECT_EQ(outside, Pixel(p.first, p.second)) << p.first << "," << p.second;

    // The blend colour set from the script replaces the picture's white.
    Run("picture:SetBlendColor(0xFF00FF00)");
    Frame(0.05f);
    EXPECT_EQ(0u, Pixel(50, 40) & 0xFF0000u);
    EXPECT_GT(Pixel(50, 40) & 0xFF00u, 0x4000u);

    // The nested sequence ends once; its end action gets it; it leaves.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    Run("assert(#ended == 1 and ended[1] == 'inner 0.25', tostring(ended[1]))\n"
        "assert(outer:GetElementByName('inner') == nil)\n");
    // The spare sequence was never attached: nothing but its maker frees it.
    delete GlobalPointer<CCompositionSequence>("spare");
    Run("holder = nil outer = nil inner = nil picture = nil follower = nil spare = nil\n"
        "cover = nil veil = nil ended = nil OnSequenceEnd = nil whiteFile = nil blueFile = nil\n");
}

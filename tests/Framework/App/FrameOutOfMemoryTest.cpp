// A frame that runs out of memory (std::bad_alloc from anywhere in its update
// or its drawing) is logged and dropped, and the game goes on; when every
// frame fails the game closes the normal way, saving the profiles.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "Base/GameApp.h"
#include "Framework/Core/Element.h"
#include "Framework/Harness/GameHarness.h"

namespace
{
class CFailingElement : public CElement
{
  public:
    std::function<bool(int)> m_updateFails;
    std::function<bool(int)> m_renderFails;
    int m_updates = 0;
    int m_renders = 0;

    void Update(float) override
    {
        if (m_updateFails && m_updateFails(++m_updates))
            throw std::bad_alloc();
    }
    void Render(int) override
    {
        if (m_renderFails && m_renderFails(++m_renders))
            throw std::bad_alloc();
    }
};

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

CFailingElement* AddFailingElement(CGameHarness& harness)
{
    CFailingElement* element = new CFailingElement();
    element->SetVisible(true);
    element->SetInactive(false);
    harness.App()->AddChild(element);
    return element;
}
} // namespace

TEST(FrameOutOfMemory, AFailedFrameIsLoggedAndDroppedAndTheGameGoesOn)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CFailingElement* element = AddFailingElement(harness);
    element->m_updateFails = [](int n) { return n == 3 || n == 5; };
    element->m_renderFails = [](int n) { return n == 8; };
    harness.RunFrames(20);
    // Every frame ran; the close at the end came from the window as usual.
    EXPECT_GE(element->m_updates, 20);
    EXPECT_EQ(3, Count(harness.HtmlLog(), "Out of memory: the frame was dropped."));
    EXPECT_EQ(3, Count(harness.EngineLog(), "Out of memory: the frame was dropped"));
    EXPECT_EQ(0, Count(harness.EngineLog(), "closing"));
}

TEST(FrameOutOfMemory, MemoryThatStaysExhaustedClosesTheGameWithItsProfilesSaved)
{
    CGameHarness harness;
    ASSERT_TRUE(harness.Boot());
    CFailingElement* element = AddFailingElement(harness);
    element->m_updateFails = [](int) { return true; };
    harness.RunFrames(1000);
    EXPECT_LT(element->m_updates, 200);
    EXPECT_EQ(1, Count(harness.EngineLog(), "Out of memory in every frame: closing"));
    harness.Shutdown();
    EXPECT_NE(std::string::npos, harness.ReadSaveFile("data/users.xml").find("Players"));
}

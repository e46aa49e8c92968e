#pragma once
// An engine object with a live entity manager plus the engine's input state,
// driven frame by frame: the mouse position goes to the engine object (where
// controls read it), button and key edges to the engine's input, and each
// frame starts by clearing the previous frame's edges.
#include <string>
#include "Platform/Test/TestApi.h"
#include <vector>

#include "Framework/Entities/EntityFixture.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Input/InputState.h"

class GuiFixture : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        m_hge = hgeCreate(HGE_VERSION);
        Input().Reset();
    }

    void TearDown() override
    {
        Input().Reset();
        if (m_hge)
            m_hge->Release();
        EntityFixture::TearDown();
    }

    static platform::input::CInputState& Input() { return platform::test::InputState(); }

    // The previous frame's edges go; the mouse is at (x, y) for this frame.
    void NewFrame(float x, float y)
    {
        Input().EndFrame();
        m_engine->m_mouseX = x;
        m_engine->m_mouseY = y;
    }

    static void Event(int type, int key)
    {
        hgeInputEvent ev = {};
        ev.type = type;
        ev.key = key;
        Input().Apply(ev);
    }
    static void ButtonDown(int vk) { Event(INPUT_MBUTTONDOWN, vk); }
    static void ButtonUp(int vk) { Event(INPUT_MBUTTONUP, vk); }
    static void KeyDown(int vk) { Event(INPUT_KEYDOWN, vk); }

    HGE* m_hge = nullptr;
};

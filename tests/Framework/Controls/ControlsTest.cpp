// The slider, numbered slider, check box, progress bar and text field: their
// input handling frame by frame through the engine's input state, and where
// and how they draw, read back from the engine's framebuffer (untextured
// images draw as solid rectangles of their colour).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Animation/Animation.h"
#include "Framework/Core/NotificationCenterImpl.h"
#include "Framework/Core/TempFolder.h"
#include "Framework/GUI/CheckBox.h"
#include "Framework/GUI/GuiFixture.h"
#include "Framework/GUI/NumberedSlider.h"
#include "Framework/GUI/ProgressBar.h"
#include "Framework/GUI/Slider.h"
#include "Framework/GUI/TextField.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Platform/Hge/Font.h"
#include "Platform/Test/TestApi.h"

namespace
{
// Plays short sequences of mouse and key input to controls and checks values, states, fired
// actions and "TextChanged" notifications. For each frame the fixture starts a new input frame,
// applies the events and then updates the control, so a press or release is seen in one frame
// only. Many tests are tables whose rows start with reset input and a new control, so that no row
// depends on the one before. The render tests draw one control on black and measure the pixels by
// colour.
class CCountAction : public CGUIControlAction
{
  public:
    explicit CCountAction(int& count) : m_count(count) {}
    void Invoke(CGUIControl*) override { ++m_count; }

  private:
    // Refers to the test's own counter, which must outlive the control that holds the action.
    int& m_count;
};

// Records the "TextChanged" notifications of the process's center while it
// lives.
class CTextChangedLog
{
  public:
    struct SEntry
    {
        // Kept only to compare identities; the log does not hold the sender alive.
        CRefCounter* object;
        std::string text;
    };
    CTextChangedLog()
    {
        // With nullptr as the sender the observer hears every object, so a log can be made before
        // the field it is to watch.
        CNotificationCenterImpl::GetInstance()->AddCallbackObserver(new CObserver(*this), "TextChanged",
                                                                    nullptr);
    }
    // Observers are removed by target: this matches what CObserver::GetTarget returns, the address
    // of the log. Without it the center would keep an observer that refers to a destroyed log.
    ~CTextChangedLog() { CNotificationCenterImpl::GetInstance()->RemoveObserver(this); }
    std::vector<SEntry> m_entries;

  private:
    class CObserver : public CInvocationArg<CNotification*>
    {
      public:
        explicit CObserver(CTextChangedLog& log) : m_log(log) {}
        void* GetTarget() override { return &m_log; }
        void Invoke(CNotification* n) override
        {
            // The text is read during the call, so an entry shows what the field held when it
            // announced the change, whatever happens to it later.
            CTextField* field = dynamic_cast<CTextField*>(n->GetObject());
            m_log.m_entries.push_back({n->GetObject(), field ? field->GetText() : "<not a field>"});
        }

      private:
        CTextChangedLog& m_log;
    };
};

// What the left button does in a frame. None means no change, so a button pressed earlier stays
// down; DownUp is a press and a release within one frame.
enum EEdge
{
    None,
    Down,
    Up,
    DownUp
};

struct SFrame
{
    float x;
    float y;
    EEdge edge;
};

class ControlsTest : public GuiFixture
{
  protected:
    // The mouse for both the control tracking and GetMousePosition.
    void Frame(CGUIControl& control, const SFrame& frame)
    {
        // The new input frame comes first, which ends the previous frame's edges; the events
        // follow, and Update comes last to see them.
        NewFrame(frame.x, frame.y);
        Input().SetMousePos(frame.x, frame.y);
        // The press is applied before the release, so DownUp reaches the input in the order of a
        // real click.
        if (frame.edge == Down || frame.edge == DownUp)
            Button(INPUT_MBUTTONDOWN, frame);
        if (frame.edge == Up || frame.edge == DownUp)
            Button(INPUT_MBUTTONUP, frame);
        control.Update(0.016f);
    }
    // Mouse events carry (and set) the position.
    static void Button(int type, const SFrame& frame)
    {
        hgeInputEvent ev = {};
        ev.type = type;
        ev.key = HGEK_LBUTTON;
        ev.x = frame.x;
        ev.y = frame.y;
        Input().Apply(ev);
    }
    void Frames(CGUIControl& control, const std::vector<SFrame>& frames)
    {
        for (const SFrame& frame : frames)
            Frame(control, frame);
    }
    // Applies one key once and then updates all given controls within the same input frame, so
    // each of them can see it.
    void TypeChar(int c, std::initializer_list<CGUIControl*> controls)
    {
        // The mouse is put outside the rectangles used here, so typing cannot count as hovering or
        // clicking.
        NewFrame(-100, -100);
        hgeInputEvent ev = {};
        ev.type = INPUT_KEYDOWN;
        // Only Enter (13) and backspace (8) get their real key codes. The rest share one letter
        // key, so the character alone decides what is typed.
        ev.key = c == 13 ? HGEK_ENTER : (c == 8 ? HGEK_BACKSPACE : 0x41);
        ev.chr = c;
        Input().Apply(ev);
        for (CGUIControl* control : controls)
            control->Update(0.016f);
    }
    void Type(const std::string& text, std::initializer_list<CGUIControl*> controls)
    {
        for (char c : text)
            TypeChar(static_cast<unsigned char>(c), controls);
    }

    // Counts fired actions. It starts at 0 for each test, because the fixture is built anew, and
    // tables set it back for each row.
    int m_actions = 0;
};

// An untextured image: a solid rectangle of its colour.
CAnimation* SolidImage(DWORD colour, float w = 10, float h = 10)
{
    CAnimation* image = new CAnimation(TextureHandle(), 1, 1.0f, 0, 0, w, h);
    // The hot spot in the middle makes the image draw around its position instead of to the right
    // of and below it.
    image->SetHotSpot(w / 2, h / 2);
    image->SetColor(colour);
    return image;
}
} // namespace

TEST(ClampFloat, HighWinsOverLow)
{
    // The last row has its limits the wrong way round: 0.5 in 2..1 gives 1, because the high limit
    // decides.
    const struct
    {
        float value, low, high, result;
    } cases[] = {{0.5f, 0, 1, 0.5f}, {-2, 0, 1, 0}, {3, 0, 1, 1},
                 {0, 0, 1, 0},       {1, 0, 1, 1},  {0.5f, 2, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.result, ClampFloat(c.value, c.low, c.high))
            << c.value << " in " << c.low << ".." << c.high;
}

TEST_F(ControlsTest, SliderKnobCentreFollowsTheValueEvenBeyondTheTrack)
{
    CSlider slider;
    EXPECT_EQ(5, slider.GetKnobSize());
    EXPECT_EQ(uint32_t(CSlider::SliderHorizontal), slider.GetSliderFlags());
    slider.SetRect(100, 200, 205, 20);
    // The knob's centre keeps half a knob (2.5) away from both ends, which leaves 205 - 5 = 200
    // pixels of track from 102.5. A value of 0.5 is 102.5 + 100 = 202.5, and 1.5 lies beyond the
    // rectangle at 402.5.
    const struct
    {
        float value, x;
    } cases[] = {{0, 102.5f}, {0.5f, 202.5f}, {1, 302.5f}, {1.5f, 402.5f}};
    for (const auto& c : cases)
    {
        slider.SetValue(c.value);
        EXPECT_EQ(c.value, slider.GetValue()); // stored unclamped
        float x = 0, y = 0;
        slider.ComputeKnobCentre(x, y);
        EXPECT_FLOAT_EQ(c.x, x) << c.value;
        EXPECT_FLOAT_EQ(210, y);
    }
}

// Rectangle (100, 200, 205, 20), knob 5: the track runs from 102.5 to 302.5.
TEST_F(ControlsTest, SliderDragFollowsTheMouseClampedAndCommitsOnRelease)
{
    // The value is the distance from 102.5 divided by 200: 152.5 gives 50 / 200 = 0.25. Positions
    // left of the track give 0 and those right of it give 1.
    const struct
    {
        float mouseX, value;
    } cases[] = {{50, 0}, {102.5f, 0}, {152.5f, 0.25f}, {202.5f, 0.5f}, {302.5f, 1}, {900, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mouseX);
        // Drops the button and edges that the previous row left in the shared input state.
        Input().Reset();
        CSlider slider;
        slider.SetRect(100, 200, 205, 20);
        slider.SetValue(0.75f);
        // A press anywhere on the rectangle starts the drag.
        Frame(slider, {290, 210, Down});
        ASSERT_TRUE(slider.IsDragging());
        // The press alone does not move the knob: x = 290 would be 0.9375, but the drag starts
        // from the stored 0.75.
        EXPECT_EQ(0.75f, slider.GetDragValue());
        // The release is seen wherever the mouse is.
        Frame(slider, {c.mouseX, 500, None});
        EXPECT_FLOAT_EQ(c.value, slider.GetDragValue());
        EXPECT_EQ(0.75f, slider.GetValue()); // the value from before the drag
        // The release frame writes the drag value into the slider. Until then GetValue keeps the
        // old one.
        Frame(slider, {c.mouseX, 500, Up});
        EXPECT_FALSE(slider.IsDragging());
        EXPECT_FLOAT_EQ(c.value, slider.GetValue());
    }
}

TEST_F(ControlsTest, SliderActionsPerDragFrameWhenContinuousElseOnceAtRelease)
{
    // A mouse at 250 ends as (250 - 102.5) / 200 = 0.7375. A press and release within one frame
    // leave no frame to drag in, so the value stays 0.3, yet the action fires once. A slider that
    // is not continuous fires once at release even if nothing moved, and a disabled one still
    // changes its value.
    const struct
    {
        const char* name;
        bool continuous, enabled;
        std::vector<SFrame> frames;
        int actions;
        float value;
    } cases[] = {
        {"plain, moved",
         false,
         true,
         {{110, 210, Down}, {200, 210, None}, {250, 210, None}, {250, 210, Up}},
         1,
         0.7375f},
        {"plain, not moved", false, true, {{202.5f, 210, Down}, {202.5f, 210, Up}}, 1, 0.5f},
        {"plain, press and release in one frame", false, true, {{250, 210, DownUp}}, 1, 0.3f},
        // Two frames of drag, then the release frame drags once more and ends.
        {"continuous",
         true,
         true,
         {{110, 210, Down}, {200, 210, None}, {200, 210, None}, {250, 210, Up}},
         4,
         0.7375f},
        {"disabled drags but fires nothing",
         true,
         false,
         {{110, 210, Down}, {250, 210, None}, {250, 210, Up}},
         0,
         0.7375f},
        {"press outside: no drag", false, true, {{90, 210, Down}, {250, 210, None}, {250, 210, Up}}, 0, 0.3f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Input().Reset();
        m_actions = 0;
        CSlider slider;
        slider.SetRect(100, 200, 205, 20);
        slider.SetValue(0.3f);
        slider.SetContinuous(c.continuous);
        EXPECT_EQ(c.continuous, slider.IsContinuous());
        slider.SetEnabled(c.enabled);
        slider.SetAction(new CCountAction(m_actions));
        Frames(slider, c.frames);
        EXPECT_EQ(c.actions, m_actions);
        EXPECT_FLOAT_EQ(c.value, slider.GetValue());
    }
}

TEST_F(ControlsTest, SliderTrackNoLongerThanTheKnobKeepsTheValue)
{
    // A track of width minus knob is 0 or -2 pixels long here, so no position on it can be turned
    // into a value. The drag must then leave 0.4 as it was.
    for (float width : {5.0f, 3.0f})
    {
        Input().Reset();
        CSlider slider;
        slider.SetRect(100, 200, width, 20);
        slider.SetValue(0.4f);
        Frames(slider, {{101, 210, Down}, {500, 210, None}, {500, 210, Up}});
        EXPECT_EQ(0.4f, slider.GetValue()) << width;
    }
}

TEST(NumberedSlider, DigitFromTheShownValue)
{
    // Anything above 0 shows at least 1, so 0.01 gives 1 and the digit 0 is left for 0, negative
    // values and NaN. From 1 upwards the digit stays 9.
    const struct
    {
        float value;
        int digit;
    } cases[] = {{0, 0},     {-0.5f, 0}, {0.01f, 1}, {0.5f, 5},
                 {0.99f, 9}, {1, 9},     {1.5f, 9},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.digit, CNumberedSlider::DigitForValue(c.value)) << c.value;
    CNumberedSlider slider;
    slider.SetValue(1.5f);
    EXPECT_EQ(9, slider.GetDigit());
}

TEST_F(ControlsTest, CheckBoxTogglesOnAReleaseOverItAndFiresOnAFullClick)
{
    // Both the press and the release must be over the box. Any state other than 0 counts as on, so
    // 5 becomes 0 and not 6. A disabled box still toggles but fires no action.
    const struct
    {
        const char* name;
        int state;
        bool enabled;
        std::vector<SFrame> frames;
        int newState;
        int actions;
    } cases[] = {
        {"click", 0, true, {{50, 50, Down}, {50, 50, Up}}, 1, 1},
        {"click in one frame", 1, true, {{50, 50, DownUp}}, 0, 1},
        {"released outside", 0, true, {{50, 50, Down}, {150, 50, None}, {150, 50, Up}}, 0, 0},
        {"pressed outside", 0, true, {{150, 50, Down}, {50, 50, None}, {50, 50, Up}}, 0, 0},
        {"any other state turns off", 5, true, {{50, 50, Down}, {50, 50, Up}}, 0, 1},
        {"disabled toggles silently", 0, false, {{50, 50, Down}, {50, 50, Up}}, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Input().Reset();
        m_actions = 0;
        CCheckBox box;
        box.SetRect(0, 0, 100, 100);
        box.SetState(c.state);
        box.SetEnabled(c.enabled);
        box.SetAction(new CCountAction(m_actions));
        Frames(box, c.frames);
        EXPECT_EQ(c.newState, box.GetState());
        EXPECT_EQ(c.actions, m_actions);
    }
}

TEST(ProgressBar, ProgressIsClampedAndMarginsAreNot)
{
    CProgressBar bar;
    EXPECT_EQ(0, bar.GetProgress());
    EXPECT_EQ(5, bar.GetVerticalMargin());
    EXPECT_EQ(5, bar.GetHorizontalMargin());
    // The NaN row checks that a value which compares false with both limits still ends as 0.
    const struct
    {
        float in, stored;
    } cases[] = {{-0.2f, 0}, {3, 1}, {0.5f, 0.5f}, {1, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
    {
        bar.SetProgress(c.in);
        EXPECT_EQ(c.stored, bar.GetProgress()) << c.in;
    }
    bar.SetVerticalMargin(-3);
    bar.SetHorizontalMargin(200);
    EXPECT_EQ(-3, bar.GetVerticalMargin());
    EXPECT_EQ(200, bar.GetHorizontalMargin());
}

TEST_F(ControlsTest, TextFieldTypingObeysClassesLengthAndEditability)
{
    // Refused characters send no notification, so the count equals the accepted edits: "two words"
    // without separators makes 8. A limit blocks typing but not backspace, so "abcd" with limit 2
    // refuses "e" and then shrinks to "abc". Where a "d" follows \x08 the literal is split,
    // because the compiler would otherwise read the "d" as part of the hex escape.
    const struct
    {
        const char* name;
        bool editable, separators;
        int maxLength;
        std::string start, typed, result;
        size_t changes; // "TextChanged" notifications while typing
    } cases[] = {
        {"letters and digits", true, true, -1, "", "Ab9z", "Ab9z", 4},
        {"separators accepted", true, true, -1, "", "two words.(x)-[y]_", "two words.(x)-[y]_", 18},
        {"separators refused", true, false, -1, "", "two words", "twowords", 8},
        {"other characters dropped", true, true, -1, "", "a!b@c%\x01\xE9", "abc", 3},
        {"escape does nothing", true, true, -1, "ab", "\x1b", "ab", 0},
        {"max length", true, true, 3, "", "abcd", "abc", 3},
        {"full: dropped, then backspace", true, true, 3, "abc", "d\x08", "ab", 1},
        {"backspace then room again", true, true, 3, "abc",
         "\x08"
         "d",
         "abd", 2},
        {"backspace on empty", true, true, -1, "", "\x08\x08", "", 0},
        {"longer text than the limit stays, backspace still works", true, true, 2, "abcd", "e\x08", "abc", 1},
        {"not editable", false, true, -1, "fixed", "xy\x08", "fixed", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Input().Reset();
        CTextField field;
        field.SetRect(0, 0, 10, 10);
        EXPECT_FALSE(field.IsEditable());
        EXPECT_TRUE(field.GetAcceptsSeparatorCharacters());
        EXPECT_EQ(-1, field.GetMaxLength());
        field.SetEditable(c.editable);
        field.SetAcceptsSeparatorCharacters(c.separators);
        // The start text is set before the limit, which lets a row begin with a text longer than
        // its limit allows.
        field.SetText(c.start);
        field.SetMaxLength(c.maxLength);
        // Made after SetText, so the start text's own notification is not counted.
        CTextChangedLog log;
        Type(c.typed, {&field});
        EXPECT_EQ(c.result, field.GetText());
        EXPECT_EQ(c.changes, log.m_entries.size());
    }
}

TEST_F(ControlsTest, TextFieldsShareEveryTypedCharacterAndEnterFiresWhenEnabled)
{
    CTextField a, b;
    for (CTextField* f : {&a, &b})
    {
        f->SetRect(0, 0, 10, 10);
        f->SetEditable(true);
        f->SetAction(new CCountAction(m_actions));
    }
    // Reading the input does not use it up: both fields are updated in the same frame and both
    // take each character.
    Type("hi", {&a, &b});
    EXPECT_EQ("hi", a.GetText());
    EXPECT_EQ("hi", b.GetText());
    // Only a is updated here, so a single action is expected although both fields count into
    // m_actions.
    TypeChar(13, {&a});
    EXPECT_EQ(1, m_actions);
    NewFrame(-100, -100); // no new key: no second action
    a.Update(0.016f);
    EXPECT_EQ(1, m_actions);

    b.SetEnabled(false);
    TypeChar(13, {&b});
    // '!' is not an accepted character and is dropped, so only the "x" is added to "hi".
    Type("!x", {&b});
    EXPECT_EQ(1, m_actions);
    EXPECT_EQ("hix", b.GetText()); // still edits
}

TEST_F(ControlsTest, ClickingATextFieldNeverFiresItsAction)
{
    CTextField field;
    field.SetRect(0, 0, 100, 100);
    field.SetAction(new CCountAction(m_actions));
    // A full click over the field, which makes a check box fire; a text field fires on Enter
    // instead.
    Frames(field, {{50, 50, Down}, {50, 50, Up}});
    EXPECT_EQ(0, m_actions);
}

TEST_F(ControlsTest, SetTextAnnouncesEachChangeBeforeItReturns)
{
    // The log exists before the field, so even a notification for the first, empty text would be
    // noticed.
    CTextChangedLog log;
    CTextField field;
    // SetText returns whether the text changed. Setting the text the field already has returns
    // false and announces nothing, which is why one entry is left at the end.
    EXPECT_FALSE(field.SetText(""));
    EXPECT_TRUE(field.SetText("a"));
    EXPECT_FALSE(field.SetText("a"));
    ASSERT_EQ(1u, log.m_entries.size());
    EXPECT_EQ(&field, log.m_entries[0].object);
    EXPECT_EQ("a", log.m_entries[0].text); // the new text is in place
}

// The notification holds a registered field: the field outlives its
// destruction by the manager while a notification is kept.
TEST_F(ControlsTest, KeptNotificationHoldsARegisteredFieldUntilReleased)
{
    CTextField* field = new CTextField();
    m_manager->AddEntity(field);
    CPointer<CNotification> kept;
    // Stores the notification beyond the call that delivers it. The address of the test's pointer
    // serves as the target by which the observer is removed again.
    class CKeeper : public CInvocationArg<CNotification*>
    {
      public:
        explicit CKeeper(CPointer<CNotification>& kept) : m_kept(kept) {}
        void* GetTarget() override { return &m_kept; }
        void Invoke(CNotification* n) override { m_kept = n; }
        CPointer<CNotification>& m_kept;
    };
    // Limited to this one field as the sender, unlike the log above.
    CNotificationCenterImpl::GetInstance()->AddCallbackObserver(new CKeeper(kept), "TextChanged", field);
    field->SetText("x");
    // The observer has done its work and is removed before the objects are counted, so its release
    // cannot disturb the numbers.
    CNotificationCenterImpl::GetInstance()->RemoveObserver(&kept);
    ASSERT_TRUE(kept);
    // Taken while the manager and the notification both hold the field.
    const int live = ZelvoFramework::CCountBase::s_instanceCount;
    field->Destroy();
    // The updates give the manager the chance to drop the destroyed field. The count must not
    // fall, because the kept notification still refers to it.
    m_manager->Update(0.016f);
    m_manager->Update(0.016f);
    EXPECT_EQ(live, ZelvoFramework::CCountBase::s_instanceCount);
    EXPECT_EQ("x", static_cast<CTextField*>(kept->GetObject())->GetText());
    kept.Reset();
    // With the notification gone nothing holds the field any more, and the count falls by one.
    EXPECT_EQ(live - 1, ZelvoFramework::CCountBase::s_instanceCount);
}

namespace
{
// A box of pixels that EXPECT_EQ can compare and, through the operator below, print when a test
// fails.
struct SBox
{
    int x1, y1, x2, y2; // inclusive-exclusive; all -1 when nothing matches
    bool operator==(const SBox& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

std::ostream& operator<<(std::ostream& out, const SBox& b)
{
    return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

class ControlsRenderTest : public ControlsTest
{
  protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Resets the test platform before the engine starts, so the window size and framebuffer
        // are those set here.
        platform::test::ResetAll();
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        ASSERT_TRUE(m_hge->System_Initiate()) << m_hge->System_GetErrorMessage();
    }
    void TearDown() override
    {
        m_hge->System_Shutdown();
        platform::test::ResetAll();
        ControlsTest::TearDown();
    }

    void Draw(ZelvoFramework::CEntity& entity)
    {
        ASSERT_TRUE(m_hge->Gfx_BeginScene());
        // Opaque black, so a pixel nothing was drawn on reads as 0 once its alpha is masked off.
        m_hge->Gfx_Clear(0xFF000000u);
        entity.Render();
        m_hge->Gfx_EndScene();
    }

    // Returns the colour without alpha. A position outside the framebuffer, or no framebuffer at
    // all, gives 0, the same as black.
    static DWORD Pixel(int x, int y)
    {
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        return pixels && x >= 0 && y >= 0 && x < w && y < h ? pixels[y * w + x] & 0x00FFFFFFu : 0;
    }

    // The box of the pixels of one colour (red, green, blue).
    static SBox BoxOf(DWORD rgb)
    {
        // Looks for exact matches over the whole framebuffer, so blended edge pixels do not count,
        // and separate areas of the same colour give one box around them all.
        int w = 0, h = 0;
        const DWORD* pixels = platform::test::FramebufferPixels(&w, &h);
        SBox box = {-1, -1, -1, -1};
        for (int y = 0; pixels && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((pixels[y * w + x] & 0x00FFFFFFu) == rgb)
                {
                    if (box.x1 < 0 || x < box.x1)
                        box.x1 = x;
                    if (box.y1 < 0 || y < box.y1)
                        box.y1 = y;
                    // One past the pixel, which makes the right and lower edges exclusive: a
                    // single pixel at (5, 5) gives (5,5)-(6,6).
                    box.x2 = std::max(box.x2, x + 1);
                    box.y2 = std::max(box.y2, y + 1);
                }
        return box;
    }

    // The red channel at (x, y).
    static int Red(int x, int y) { return int((Pixel(x, y) >> 16) & 0xFF); }
};
} // namespace

TEST_F(ControlsRenderTest, ProgressBarDrawsTheBarInsideItsMarginsThenTheFrameOverIt)
{
    CProgressBar bar;
    bar.SetRect(0, 0, 110, 30);
    bar.SetProgressImage(SolidImage(0xFF00FF00u));
    bar.SetProgress(0.5f);
    Draw(bar);
    // Margins of 5 leave 100 x 20 inside 110 x 30. Half of that width is 50, so the bar runs from
    // 5 to 55 across and from 5 to 25 down.
    EXPECT_EQ((SBox{5, 5, 55, 25}), BoxOf(0x00FF00u));

    bar.SetProgress(0);
    Draw(bar);
    EXPECT_EQ((SBox{-1, -1, -1, -1}), BoxOf(0x00FF00u)); // zero width

    // The frame comes second and covers the bar.
    bar.SetProgress(1);
    bar.SetBackgroundImage(SolidImage(0xFF0000FFu));
    Draw(bar);
    EXPECT_EQ((SBox{0, 0, 110, 30}), BoxOf(0x0000FFu));
    // No green is left even at full progress, which shows that the frame was drawn after the bar.
    EXPECT_EQ((SBox{-1, -1, -1, -1}), BoxOf(0x00FF00u));
}

TEST_F(ControlsRenderTest, SliderStretchesItsBackgroundAndCentresItsKnob)
{
    CSlider slider;
    slider.SetRect(100, 200, 205, 20);
    slider.SetBackground(SolidImage(0xFF0000FFu));
    slider.SetKnob(SolidImage(0xFFFF0000u, 10, 10));
    slider.SetValue(0.5f);
    Draw(slider);
    // Knob centre (202.5, 210): a 10 x 10 box from 197.5 to 207.5.
    const SBox knob = BoxOf(0xFF0000u);
    // The knob's left and right edges fall on half pixels, so either neighbour is accepted. The
    // vertical edges are whole numbers and must match exactly.
    EXPECT_NEAR(197.5, knob.x1, 1);
    EXPECT_NEAR(207.5, knob.x2, 1);
    EXPECT_EQ(205, knob.y1);
    EXPECT_EQ(215, knob.y2);
    EXPECT_EQ(0x0000FFu, Pixel(100, 200));
    // The last pixel of the rectangle: 100 + 205 and 200 + 20 are already outside, as the next
    // check shows. The 10 x 10 image must therefore have been stretched to the full size.
    EXPECT_EQ(0x0000FFu, Pixel(304, 219));
    EXPECT_EQ(0u, Pixel(305, 220));
}

// Only the faded images follow the parent: the slider's knob and the check
// box's on image; the colours the images had are restored after the draw.
TEST_F(ControlsRenderTest, FadedParentDimsKnobAndOnImageButNotOffImage)
{
    CProbe parent(m_journal, "parent");
    parent.SetOpacity(0.5f);

    CSlider slider;
    slider.AttachTo(&parent);
    slider.SetRect(0, 0, 105, 20);
    slider.SetBackground(SolidImage(0xFF0000FFu, 4, 4));
    slider.SetKnob(SolidImage(0xFFFF0000u));
    slider.SetOpacity(0.5f);
    Draw(slider);
    // The slider's 0.5 and the parent's 0.5 multiply to 0.25. At value 0 the knob's centre is at x
    // = 2.5, so x = 2 lies within it.
    EXPECT_NEAR(64, Red(2, 10), 2);     // 255 * 0.25 over black
    EXPECT_EQ(0x0000FFu, Pixel(50, 2)); // background at full strength
    // The fade changes the image's colour only for the draw; if it stayed, each further draw would
    // be darker.
    EXPECT_EQ(0xFFFF0000u, slider.GetKnob()->GetColor(0));

    CCheckBox box;
    box.AttachTo(&parent);
    box.SetRect(0, 0, 20, 20);
    box.SetOnImage(SolidImage(0xFFFF0000u));
    box.SetOffImage(SolidImage(0xFFFF0000u));
    box.SetState(1);
    Draw(box);
    // The box itself is opaque, so only the parent's 0.5 counts: 255 * 0.5 is about 128.
    EXPECT_NEAR(128, Red(10, 10), 2);
    box.SetState(0);
    Draw(box);
    // The same parent has no effect on the off image, which keeps full red.
    EXPECT_EQ(255, Red(10, 10));

    // Without an on image an on box shows its off image.
    box.SetOnImage(nullptr);
    box.SetState(1);
    Draw(box);
    EXPECT_EQ(255, Red(10, 10));
}

namespace
{
// A font on a white bitmap: "A" 10 x 20, "%" 6 x 20, "|" 4 x 20.
class TextFieldRenderTest : public ControlsRenderTest
{
  protected:
    void SetUp() override
    {
        ControlsRenderTest::SetUp();
        // All glyphs are cut from the corner of one solid white picture, so each draws as a plain
        // rectangle of its size and text widths can be added up by hand.
        restest::WritePng(m_temp / "glyphs.png", 16, 32, restest::Solid(0xFFFFFFFFu));
        m_fontPath = m_temp / "glyphs.fnt";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a field loads it. The bitmap is named without a folder and lies next to
        // the font file.
        std::ofstream(m_fontPath) << "[HGEFONT]\n"
                                  << "Bitmap=glyphs.png\n"
                                  << "Char=\"A\",0,0,10,20\n"
                                  << "Char=\"%\",0,0,6,20\n"
                                  << "Char=\"|\",0,0,4,20\n";
    }

    CTempFolder m_temp;
    std::string m_fontPath;
};
} // namespace

TEST_F(TextFieldRenderTest, TextIsCentredLiteralAndCarriesACaretWhileEditable)
{
    CTextField field;
    field.SetRect(100, 100, 200, 40);
    field.SetAttribute(m_fontPath, "Font name");
    // The percent sign must be drawn as a character, not taken as a format: its 6 pixels are part
    // of the 10 + 6 + 10 = 26 expected below.
    field.SetText("A%A");
    Draw(field);
    // 26 wide, centred on 200; 20 high, centred on 120.
    EXPECT_EQ((SBox{187, 110, 213, 130}), BoxOf(0xFFFFFFu));

    field.SetEditable(true);
    Draw(field);
    // The caret adds its 4 pixels to the centred width, 30 in all, so the text itself moves 2
    // pixels to the left.
    EXPECT_EQ((SBox{185, 110, 215, 130}), BoxOf(0xFFFFFFu)); // "A%A|"
}

TEST_F(TextFieldRenderTest, OpacityDimsTheTextAndTheFontColourIsRestored)
{
    CTextField field;
    field.SetRect(100, 100, 200, 40);
    field.SetAttribute(m_fontPath, "Font name");
    field.SetText("A");
    field.SetOpacity(0.5f);
    Draw(field);
    // The middle of the field lies inside the 10 pixel wide "A", which spans 195 to 205. Half
    // opacity over black gives about 128.
    EXPECT_NEAR(128, Red(200, 120), 2);
    hgeFont* font = CResourceManager::GetInstance()->GetFont(m_fontPath).Get();
    // The font comes from the resource manager by its path and is shared with its other users, so
    // a dimmed colour left behind would show in their text too.
    EXPECT_EQ(0xFFFFFFFFu, font->GetColor());
}

TEST_F(TextFieldRenderTest, WithoutAFontNothingIsDrawnAndTypingStillWorks)
{
    CTextField field;
    field.SetRect(100, 100, 200, 40);
    field.SetEditable(true);
    // The file does not exist, so the field ends up without a font; drawing must cope with that,
    // and editing must not depend on it.
    field.SetAttribute(m_temp / "missing.fnt", "Font name");
    Draw(field);
    EXPECT_EQ((SBox{-1, -1, -1, -1}), BoxOf(0xFFFFFFu));
    Type("ok", {&field});
    EXPECT_EQ("ok", field.GetText());
}

// The credits: when a run ends (or wraps), what moves it, what one draw lays
// out, and the close by any button.
#include "GameScreensFixture.h"

#include "Framework/Core/ResourceManager.h"
#include "Framework/Core/StringManager.h"
#include "Platform/Hge/Font.h"
#include "Screens/CreditsScreen.h"

using gamescreens::GameScreensTest;
using gamescreens::Journal;

namespace
{
// Runs the credits screen by hand, with updates of a fixed step and single draws, and checks its
// scroll position, its layout and the callbacks it makes. The scroll starts at the bottom edge of
// the rectangle and falls with time until the whole block has passed the top. A draw has to come
// first, because the height of the block is not known before it. At that point a cyclic run starts
// over and a non-cyclic one pauses and reports its end to the script.
typedef GameScreensTest CreditsScreenTest;

// Updates of exact dt until the run ends or `seconds` pass; the time of the end, or -1.
double RunFor(CreditsScreen* credits, double seconds, float dt = 0.25f)
{
    // The default step of 0.25 has an exact binary form, so the sums carry no rounding error and
    // the tests can compare times with plain equality.
    double t = 0;
    while (t < seconds)
    {
        credits->Update(dt);
        t += dt;
        if (credits->IsPaused())
            return t;
    }
    return -1;
}
} // namespace

TEST_F(CreditsScreenTest, ANonCyclicRunEndsOnceAfterTheWholeBlockLeftTheTop)
{
    Boot();
    CreditsScreen* credits = new CreditsScreen("credits");
    Merge();
    credits->SetCyclic(false);
    EXPECT_EQ(-1.0, RunFor(credits, 200)) << "no end before the first draw";
    // Puts the scroll back to the bottom edge after the 200 s already run, so the time measured
    // below starts from 768.
    credits->SetRect(0, 0, 1024, 768);
    credits->Render();
    EXPECT_EQ(2900.0f, credits->GetContentHeight());
    // (768 + 2900) / 30 = 122.27 s: the first 0.25 s step past it.
    EXPECT_EQ(122.5, RunFor(credits, 200));
    EXPECT_EQ("CreditsFinished", Journal());
    EXPECT_TRUE(credits->IsPaused());
}

TEST_F(CreditsScreenTest, CyclicWrapsSetRectRestartsAndSpeedFreezesOrReverses)
{
    Boot();
    CreditsScreen* credits = new CreditsScreen("credits");
    Merge();
    EXPECT_TRUE(credits->IsCyclic());
    EXPECT_EQ(30.0f, credits->GetSpeed());
    EXPECT_EQ(768.0f, credits->GetScrollY());
    credits->Render();
    // A cyclic run never pauses, so RunFor uses up the full 130 s and answers -1.
    EXPECT_EQ(-1.0, RunFor(credits, 130));
    // The wrap comes with the step at 122.5 s and sets the scroll to exactly 768, without carrying
    // over the overshoot. The remaining 7.5 s at 30 per second take off 225, which leaves 543.
    EXPECT_EQ(768.0f - 30.0f * (130.0f - 122.5f), credits->GetScrollY()) << "wrapped to the bottom";
    EXPECT_EQ("", Journal());

    credits->SetRect(100, 50, 400, 300);
    // The new start is the bottom of the rectangle: top 50 plus height 300.
    EXPECT_EQ(350.0f, credits->GetScrollY());
    EXPECT_TRUE(credits->IsClippingEnabled());
    credits->SetSpeed(0);
    RunFor(credits, 10);
    EXPECT_EQ(350.0f, credits->GetScrollY());
    credits->SetCyclic(false);
    // A negative speed moves the block down, away from the top edge where a run ends, so even a
    // non-cyclic run goes on for the full 300 s.
    credits->SetSpeed(-30);
    EXPECT_EQ(-1.0, RunFor(credits, 300));
    EXPECT_GT(credits->GetScrollY(), 350.0f);
    EXPECT_EQ("", Journal());
}

TEST_F(CreditsScreenTest, ADrawLaysOutLogosHeadingsAndNamesAndResetsTheFont)
{
    Boot();
    CreditsScreen* credits = new CreditsScreen("credits");
    credits->SetOpacity(0.5f);
    credits->SetRect(100, 0, 600, 768);
    Merge();
    const float top = credits->GetScrollY();
    const std::vector<CreditsScreen::SCreditsItem> items = credits->Layout();
    ASSERT_GE(items.size(), 4u);
    // Half opacity is 0.5 x 255 = 127.5, cut down to 127 and placed in the top byte of the colour.
    const uint32_t alpha = 127u << 24;
    EXPECT_EQ("VastmoorLogoMini", items[0].text);
    // The horizontal middle of the rectangle: left edge 100 plus half of the width 600.
    EXPECT_EQ(400.0f, items[0].x);
    EXPECT_EQ(top + 64, items[0].y);
    EXPECT_EQ("HlmLogoCredits", items[1].text);
    EXPECT_EQ(top + 280, items[1].y);
    EXPECT_EQ(alpha | 0xFFFFFFu, items[1].color);

    // Each section: the heading, its names 55 apart from +80, the next heading 180 + n x 55 below.
    size_t at = 2;
    float y = top + 420;
    for (const CreditsScreen::SCreditsSection& section : CreditsScreen::GetSections())
    {
        SCOPED_TRACE(section.roleKey);
        ASSERT_LT(at, items.size());
        EXPECT_EQ(CreditsScreen::SCreditsItem::Heading, items[at].kind);
        EXPECT_EQ(StringManager::GetInstance()->GetString(section.roleKey), items[at].text);
        EXPECT_EQ(y, items[at].y);
        EXPECT_EQ(alpha | 0xFFFF9Bu, items[at].color);
        ++at;
        for (size_t n = 0; n < section.names.size(); ++n, ++at)
        {
            EXPECT_EQ(section.names[n], items[at].text);
            EXPECT_EQ(y + 80 + 55 * n, items[at].y);
            EXPECT_EQ(alpha | 0xFFFFFFu, items[at].color);
        }
        // With two names, for example, they stand at y + 80 and y + 135, and the next heading
        // follows at y + 290.
        y += 180 + 55 * section.names.size();
    }
    // The walk must use up the list exactly; a surplus item would leave at short of the size.
    EXPECT_EQ(items.size(), at);
    EXPECT_EQ(std::vector<std::string>{"Vastmoor"}, CreditsScreen::GetSections()[8].names);
    // A section may consist of its heading alone, in which case the inner loop adds nothing.
    EXPECT_TRUE(CreditsScreen::GetSections().back().names.empty());

    // The draw used half opacity, so a tint left on the font would show in the colour read back
    // from the resource manager.
    credits->Render();
    FontHandle font = CResourceManager::GetInstance()->GetFont("data/Font/Parisian_45.fnt");
    ASSERT_NE(nullptr, font.Get());
    EXPECT_EQ(0xFFFFFFFFu, font.Get()->GetColor());
    EXPECT_EQ(1.0f, font.Get()->GetScale());
}

TEST_F(CreditsScreenTest, AnyButtonClosesItAtOnceAndTheEndIsReportedOnce)
{
    Boot();
    CreditsScreen* credits = new CreditsScreen("credits");
    GM()->SetCurrentScreen(credits);
    Merge();
    credits->OnButtonPressed("Back");
    // Checked before the next Merge: the screen is dead and off the modal stack as soon as the
    // button call returns.
    EXPECT_FALSE(credits->IsAlive());
    const auto& stack = Manager()->GetModalStack();
    EXPECT_EQ(stack.end(), std::find(stack.begin(), stack.end(), credits));
    // One more update after the close; the journal must still hold a single finish entry.
    Merge();
    EXPECT_EQ("finish:credits", Journal());
}

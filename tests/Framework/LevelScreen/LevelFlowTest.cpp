// A found object's flight through the demo level at 0.05 s steps: the pulse,
// the trail, the arrival that rewrites its task's line, the fade and the
// destruction; "OnLastItemFound" at the last find and "OnAllItemsFound" once
// after the last flight; a modal screen freezing a flight.
#include <gtest/gtest.h>

#include <cmath>

#include "Framework/Entities/TextEntity.h"
#include "Framework/LevelScreen/LevelRun.h"

using leveltest::CLevelRun;
using leveltest::CurrentLevel;
using leveltest::DemoLog;
using leveltest::Lua;

namespace
{
std::string Line(const std::string& key)
{
    CLevelScreen* level = CurrentLevel();
    CTextEntity* line = level && level->GetPanel() ? level->GetPanel()->GetTaskTextEntity(key) : nullptr;
    return line ? line->GetText() : "<no line>";
}

uint32_t LineAlpha(const std::string& key)
{
    CTextEntity* line = CurrentLevel()->GetPanel()->GetTaskTextEntity(key);
    return line ? line->GetColor() >> 24 : 0;
}

void Find(const std::string& name)
{
    EXPECT_EQ("", Lua("play_field:OnObjectFound(play_field:GetObject('" + name + "'))")) << name;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
} // namespace

TEST(LevelFlow, AFoundObjectPulsesFliesArrivesAndIsDestroyed)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    CGameObjectHandle knight;
    float scale0 = 0;
    const int t0 = 20;
    run.At(1, [] { EXPECT_EQ("", Lua("load_level('demo')")); });
    run.At(t0,
           [&]
           {
               ASSERT_NE(nullptr, CurrentLevel());
               EXPECT_EQ("3 chess pieces", Line("LEVEL_DEMO_CHESS"));
               knight = CurrentLevel()->GetPlayField()->GetObject("knight");
               ASSERT_TRUE(knight);
               scale0 = knight->GetScale();
               Find("knight");
               // Lifted above the panel at once; still counted on its line.
               CGameObject* background = CurrentLevel()->GetPanel()->GetBackground();
               EXPECT_FLOAT_EQ(background->GetScrZ() + 100.0f, knight->GetZ());
               EXPECT_EQ(1, CurrentLevel()->GetFlightsInProgress());
           });
    // 0.3 s (the effector starts a frame later): the first pulse at 1.5 times the scale.
    run.At(t0 + 7,
           [&]
           {
               ASSERT_TRUE(knight);
               EXPECT_NEAR(1.5f * scale0, knight->GetScale(), 0.08f * scale0);
           });
    // 1.0 s: no trail yet, not moved yet; 1.25 s: the trail, and on its way.
    hgeVector start;
    // 0.6 s back to its scale, 0.9 s the second pulse.
    run.At(t0 + 13,
           [&]
           {
               ASSERT_TRUE(knight);
               EXPECT_NEAR(scale0, knight->GetScale(), 0.08f * scale0);
           });
    run.At(t0 + 19,
           [&]
           {
               ASSERT_TRUE(knight);
               EXPECT_NEAR(1.5f * scale0, knight->GetScale(), 0.08f * scale0);
           });
    run.At(t0 + 20,
           [&]
           {
               ASSERT_TRUE(knight);
               EXPECT_FALSE(knight->HasParticleSystem());
               start = hgeVector(knight->GetScrX(), knight->GetScrY());
           });
    run.At(t0 + 25,
           [&]
           {
               ASSERT_TRUE(knight);
               EXPECT_TRUE(knight->HasParticleSystem());
               EXPECT_GT(std::hypot(knight->GetScrX() - start.x, knight->GetScrY() - start.y), 1.0f);
               EXPECT_EQ("3 chess pieces", Line("LEVEL_DEMO_CHESS"));
           });
    // 1.8 s: still in flight, the line unchanged; 2.0 s: arrived at its line.
    run.At(t0 + 36, [&] { EXPECT_EQ("3 chess pieces", Line("LEVEL_DEMO_CHESS")); });
    run.At(t0 + 40,
           [&]
           {
               EXPECT_EQ("2 chess pieces", Line("LEVEL_DEMO_CHESS"));
               EXPECT_EQ(0, CurrentLevel()->GetFlightsInProgress());
               ASSERT_TRUE(knight);
               const hgeVector line = CurrentLevel()->GetPanel()->GetTaskTextPos("LEVEL_DEMO_CHESS");
               EXPECT_NEAR(line.x, knight->GetScrX(), 1.0f);
               EXPECT_NEAR(line.y, knight->GetScrY(), 1.0f);
               EXPECT_NEAR(0.3f * scale0, knight->GetScale(), 0.05f);
           });
    // 0.3 s after arriving it is gone, and nothing still points at it.
    run.At(t0 + 48,
           [&]
           {
               EXPECT_FALSE(knight);
               EXPECT_TRUE(CurrentLevel()->GetFlyingObjects().empty());
               EXPECT_EQ("OnSceneLoad | LevelLoaded | OnObjectFound knight | OnObjectReachPanel knight",
                         DemoLog());
           });
    run.Run();
    EXPECT_EQ(std::string::npos, run.Harness().HtmlLog().find("Lua error: "));
}

TEST(LevelFlow, AllItemsFoundRunsOnceAfterTheLastFlight)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(20,
           []
           {
               for (const char* name : {"knight", "queen", "rook", "umbrella", "umbrella_small"})
                   Find(name);
               EXPECT_EQ(0, Count(DemoLog(), "OnLastItemFound"));
           });
    // The last object 0.5 s later: "OnLastItemFound" at once, before its flight.
    run.At(30,
           []
           {
               Find("coin");
               EXPECT_EQ(1, Count(DemoLog(), "OnLastItemFound"));
               EXPECT_EQ(std::string::npos, DemoLog().find("OnObjectReachPanel"));
           });
    // The first five have arrived, the coin is still flying.
    run.At(64,
           []
           {
               EXPECT_EQ(5, Count(DemoLog(), "OnObjectReachPanel"));
               EXPECT_EQ(0, Count(DemoLog(), "OnAllItemsFound"));
               EXPECT_EQ("Gold coin", Line("LEVEL_DEMO_COIN"));
               EXPECT_EQ(0xAAu, LineAlpha("LEVEL_DEMO_CHESS"));
               EXPECT_EQ(0xFFu, LineAlpha("LEVEL_DEMO_COIN"));
           });
    run.At(75,
           []
           {
               const std::string log = DemoLog();
               EXPECT_EQ(1, Count(log, "OnAllItemsFound"));
               EXPECT_GT(log.find("OnAllItemsFound"), log.find("OnObjectReachPanel coin"));
               for (const char* key : {"LEVEL_DEMO_CHESS", "LEVEL_DEMO_UMBRELLA", "LEVEL_DEMO_COIN"})
                   EXPECT_EQ(0xAAu, LineAlpha(key)) << key;
               EXPECT_EQ("Chess piece", Line("LEVEL_DEMO_CHESS"));
               // A later all-found situation calls nothing more.
               CurrentLevel()->CheckAllItemsFound();
               EXPECT_EQ(1, Count(DemoLog(), "OnAllItemsFound"));
           });
    run.Run();
    EXPECT_EQ(std::string::npos, run.Harness().HtmlLog().find("Lua error: "));
}

TEST(LevelFlow, AModalScreenFreezesAFlightAndPoppingResumesIt)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    CGameObjectHandle rook;
    hgeVector frozen;
    CLevelScreen* level = nullptr;
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(20,
           [&]
           {
               level = CurrentLevel();
               rook = level->GetPlayField()->GetObject("rook");
               Find("rook");
           });
    // 1.3 s into the flight another screen becomes current.
    run.At(46, [] { EXPECT_EQ("", Lua("other = CreateScreen() GM:SetCurrentScreen(other)")); });
    run.At(48,
           [&]
           {
               ASSERT_TRUE(rook);
               frozen = hgeVector(rook->GetScrX(), rook->GetScrY());
           });
    run.At(70,
           [&]
           {
               ASSERT_TRUE(rook);
               EXPECT_FLOAT_EQ(frozen.x, rook->GetScrX());
               EXPECT_FLOAT_EQ(frozen.y, rook->GetScrY());
               EXPECT_EQ(std::string::npos, DemoLog().find("OnObjectReachPanel"));
               GetGameManager()->SetCurrentScreen(level);
           });
    // About 0.55 s of flight were left.
    run.At(86, [] { EXPECT_NE(std::string::npos, DemoLog().find("OnObjectReachPanel rook")); });
    run.Run();
}

// The demo level played from the menu to its end with the mouse alone:
// the menu's Play button, one hint, every task object clicked at its hot
// spot, the key picked up, taken from the tool bar and used on the chest,
// the coin it reveals. Checks the order of the level script's callbacks, the
// panel's lines, the profile reloading cleanly, and the frame at the level's
// start and end against committed reference images (UPDATE_REFERENCE=1
// rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

#include "Base/GameManager/Player.h"
#include "Framework/Entities/TextEntity.h"
#include "Platform/Render/Image.h"
#include "Platform/Render/ImageCodec.h"
#include "Platform/Test/TestApi.h"
#include "Framework/LevelScreen/DemoLevelClicks.h"
#include "Framework/LevelScreen/LevelRun.h"

using leveltest::CLevelRun;
using leveltest::CurrentLevel;
using leveltest::DemoLog;
using leveltest::Lua;

namespace
{
// Compares the frame with the reference; a few pixels may differ slightly
// (particles), no more.
void CompareFrame(CGameHarness& harness, const std::string& name)
{
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(harness.Framebuffer(pixels, w, h));
    const std::string reference = std::string(TEST_REFERENCE_DIR) + "/level/" + name;
    const char* update = std::getenv("UPDATE_REFERENCE");
    if (update && std::string(update) == "1")
    {
        mkdir(TEST_REFERENCE_DIR "/level", 0755);
        ASSERT_TRUE(platform::render::WritePng(reference, pixels.data(), w, h));
        return;
    }
    platform::render::CImage ref;
    ASSERT_TRUE(platform::render::ReadPng(reference, ref))
        << reference << " missing: run with UPDATE_REFERENCE=1";
    ASSERT_EQ(ref.width, w);
    ASSERT_EQ(ref.height, h);
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = (pixels[i] >> shift) & 0xFF, b = (ref.pixels[i] >> shift) & 0xFF;
            if (std::abs(a - b) > 8)
            {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LT(differing, pixels.size() / 500) << name << ": " << differing << " pixels differ";
}

// A click: move there, press a turn later, release the turn after.
struct CClicks
{
    CLevelRun& run;
    int turn;
    void Click(std::function<hgeVector()> where)
    {
        auto at = std::make_shared<hgeVector>();
        run.At(turn,
               [at, where]
               {
                   *at = where();
                   platform::test::InjectMouseMove(at->x, at->y);
               });
        run.At(turn + 1, [at] { platform::test::InjectMouseButton(HGEK_LBUTTON, true, at->x, at->y); });
        run.At(turn + 2, [at] { platform::test::InjectMouseButton(HGEK_LBUTTON, false, at->x, at->y); });
        turn += 6;
    }
};
} // namespace

TEST(DemoLevel, PlayedFromTheMenuToTheEndWithTheMouse)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1, [] { EXPECT_EQ("", Lua("GM:AddPlayer('Tess') GM:SetCurrPlayer('Tess')")); });
    CClicks clicks{run, 40};
    clicks.Click([] { return hgeVector(512, 300); }); // the menu's Play button
    // The level in place, the panel slid up.
    run.At(80,
           [&]
           {
               ASSERT_NE(nullptr, CurrentLevel());
               EXPECT_EQ("3 chess pieces",
                         CurrentLevel()->GetPanel()->GetTaskTextEntity("LEVEL_DEMO_CHESS")->GetText());
               EXPECT_EQ("2 umbrellas",
                         CurrentLevel()->GetPanel()->GetTaskTextEntity("LEVEL_DEMO_UMBRELLA")->GetText());
               CompareFrame(run.Harness(), "start.png");
           });
    clicks.turn = 82;
    for (const leveltest::SDemoClick& click : leveltest::DemoLevelClicks())
        clicks.Click(click.where);
    const int lastClick = clicks.turn;
    // The last flight over (1.85 s + 0.3 s fade at 20 frames a second).
    run.At(
        lastClick + 60,
        [&]
        {
            const std::string log = DemoLog();
            // Finds 0.3 s apart; each flight arrives 1.85 s after its find.
            EXPECT_EQ(
                "OnSceneLoad | LevelLoaded | PanelOnButtonPress Hint | OnObjectFound knight | "
                "OnObjectFound queen | OnObjectFound rook | OnObjectFound umbrella | OnObjectFound "
                "umbrella_small | "
                "ReattachToolToInventory key | OnToolFound key | OnSetTool key | OnObjectReachPanel knight | "
                "OnToolApply key chest | OnObjectReachPanel queen | OnObjectFound coin | OnLastItemFound | "
                "OnObjectReachPanel rook | OnObjectReachPanel umbrella | OnObjectReachPanel umbrella_small | "
                "OnObjectReachPanel coin | OnAllItemsFound",
                log);
            for (const auto& line : CurrentLevel()->GetPanel()->GetTaskTexts())
                EXPECT_EQ(0xAAu, line.second->GetColor() >> 24) << line.first;
            // The key is gone everywhere.
            EXPECT_FALSE(CurrentLevel()->GetPlayField()->HasObject("key"));
            EXPECT_FALSE(CurrentLevel()->GetInventory()->IsTool("key"));
            EXPECT_EQ("", CurrentLevel()->GetPlayField()->GetTool());
            CompareFrame(run.Harness(), "end.png");
        });
    // The level gone, the credits rolling; the profile and its state reload cleanly.
    run.At(lastClick + 140,
           [&]
           {
               EXPECT_EQ(nullptr, CurrentLevel());
               ASSERT_NE(nullptr, GetGameManager()->GetCurrentScreen());
               EXPECT_EQ("credits", GetGameManager()->GetCurrentScreen()->GetName());
               CGameManager* manager = GetGameManager();
               ASSERT_TRUE(manager->LoadPlayers());
               SPlayer* player = manager->GetPlayer("Tess");
               ASSERT_NE(nullptr, player);
               EXPECT_TRUE(player->m_gameState.HasState("HintTimer"));
           });
    run.Run();
    const std::string html = run.Harness().HtmlLog();
    EXPECT_EQ(std::string::npos, html.find("Lua error: "));
    for (const char* row : {"Task text is empty", "Task has no line", "Panel widget not found",
                            "belongs to no task", "Trying to create object with dublicating name"})
        EXPECT_EQ(std::string::npos, html.find(row)) << row;
}

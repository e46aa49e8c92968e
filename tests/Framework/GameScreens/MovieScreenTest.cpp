// Movie and logo screens: the end by time or key, reported once; vanishing in
// the frame they end; the don't-suspend state while one is on top; the
// logo's fade.
#include "GameScreensFixture.h"

#include "Framework/Entities/AnimExEntity.h"
#include "Screens/LogoScreen.h"
#include "Screens/MovieScreen.h"

using gamescreens::GameScreensTest;
using gamescreens::Journal;

namespace
{
typedef GameScreensTest MovieScreenTest;

bool DontSuspend()
{
    return g_engine->GetHge()->System_GetState(HGE_DONTSUSPEND);
}
} // namespace

TEST_F(MovieScreenTest, WithoutADurationItFinishesAndVanishesInItsFirstUpdate)
{
    Boot();
    CMovieScreen* movie = new CMovieScreen("movie");
    GM()->SetCurrentScreen(movie);
    Merge();
    EXPECT_FALSE(movie->IsFinished());
    bool alive = true, visible = true;
    Frames(2,
           [&](int turn)
           {
               if (turn == 2) // after the first update, before the manager deletes it
               {
                   alive = movie->IsAlive();
                   visible = movie->IsVisible();
               }
           });
    EXPECT_EQ("finish:movie", Journal());
    EXPECT_FALSE(alive);
    EXPECT_FALSE(visible) << "no fade-out";
}

TEST_F(MovieScreenTest, EndsOnAKeyOrOnlyByTimeOnceReported)
{
    struct
    {
        bool anyKey;
        int finishTurn; // the turn whose update reports the end
    } cases[] = {
        {true, 3},  // the key in turn 3 ends it long before its time
        {false, 8}, // the key is ignored; 2 s of 0.25 s frames
    };
    Boot(0.25);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.anyKey ? "any key" : "time only");
        CScriptManager::GetInstance()->DoString("rec = {}");
        CMovieScreen* movie = new CMovieScreen("movie");
        movie->SetDuration(2.0f);
        movie->SetTerminatesOnAnyKey(c.anyKey);
        EXPECT_EQ(c.anyKey, movie->TerminatesOnAnyKey());
        GM()->SetCurrentScreen(movie);
        Merge();
        int finishedAt = 0;
        Frames(12,
               [&](int turn)
               {
                   if (turn == 3 || turn == 10) // the second key comes after the end
                       platform::test::InjectKeyDown(HGEK_SPACE);
                   if (!finishedAt && Journal() == "finish:movie")
                       finishedAt = turn - 1;
               });
        EXPECT_EQ(c.finishTurn, finishedAt);
        EXPECT_EQ("finish:movie", Journal()) << "reported once";
    }
}

TEST_F(MovieScreenTest, DontSuspendIsOffOnlyWhileAMovieScreenIsOnTop)
{
    Boot();
    EXPECT_TRUE(DontSuspend());
    CMovieScreen* movie = new CMovieScreen("movie");
    Merge();
    Manager()->PushModal(movie);
    EXPECT_FALSE(DontSuspend()) << "pushed";
    CScreenEx* cover = new CScreenEx("cover");
    Merge();
    Manager()->PushModal(cover);
    EXPECT_TRUE(DontSuspend()) << "covered";
    Manager()->RemoveModal(cover);
    EXPECT_FALSE(DontSuspend()) << "uncovered";
    // Destroyed while on top, nothing after it: the manager sends no
    // OnDeactivate, the screen itself puts the state back.
    movie->Destroy();
    Merge();
    EXPECT_TRUE(DontSuspend()) << "gone";
    cover->Destroy();
    Merge();
}

TEST_F(MovieScreenTest, FocusHandlingAfterActivationWinsOverTheScreen)
{
    Boot();
    CMovieScreen* movie = new CMovieScreen("movie");
    Merge();
    Manager()->PushModal(movie);
    App()->FocusLost(); // on, and off again 1.5 s later
    App()->FocusGain(); // off
    EXPECT_FALSE(DontSuspend());
    movie->Destroy();
    Merge();
    EXPECT_FALSE(DontSuspend()) << "the focus handling wrote last";
}

TEST_F(MovieScreenTest, LogoFadesInAndOutOverItsDurationAndFinishesAtTheEnd)
{
    Boot(0.25);
    CLogoScreen* logo = new CLogoScreen("logo");
    logo->SetDuration(2.0f);
    logo->SetLogo("data/Texture/sprite.png");
    logo->SetLogo("data/Texture/sprite.png");
    int pictures = 0;
    for (ZelvoFramework::CEntity* child : logo->GetChildren())
        if (dynamic_cast<CAnimExEntity*>(child))
        {
            ++pictures;
            EXPECT_EQ(512.0f, child->GetX());
            EXPECT_EQ(384.0f, child->GetY());
        }
    EXPECT_EQ(2, pictures);
    App()->m_drawCursorSprite = true;
    logo->Show();
    EXPECT_FALSE(App()->m_drawCursorSprite) << "Show hides the engine's own cursor sprite";
    GM()->SetCurrentScreen(logo);
    Merge();
    std::vector<float> opacity; // after each update
    int finishedAt = 0;
    Frames(10,
           [&](int turn)
           {
               if (finishedAt)
                   return; // deleted by now
               if (Journal() == "finish:logo")
                   finishedAt = turn - 1;
               else if (turn > 1)
                   opacity.push_back(logo->GetOpacity());
           });
    ASSERT_GE(opacity.size(), 6u);
    EXPECT_NEAR(1.0f, opacity[3], 0.13f) << "full near 1.0 s";
    EXPECT_NEAR(0.5f, opacity[5], 0.13f) << "half near 1.5 s";
    EXPECT_EQ(8, finishedAt) << "the update reaching 2.0 s";
}

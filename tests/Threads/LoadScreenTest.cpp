// The load screen: its count per frame, the two preloads on the worker at
// 450 and 600 while frames go on, the end on a key, the progress bar it
// takes over, and a preload still running when the screen goes.
#include "Framework/GameScreens/GameScreensFixture.h"

#include <chrono>
#include <thread>

#include "Framework/Entities/TextEntity.h"
#include "Framework/GUI/ProgressBar.h"
#include "Framework/Script/ScriptFunctionThread.h"
#include "Screens/LoadScreen.h"

using gamescreens::GameScreensTest;
using gamescreens::Journal;

namespace
{
typedef GameScreensTest LoadScreenTest;

// Polls with a 1 ms sleep up to 5000 times, so it gives up after some five seconds and returns
// without saying which happened. A screen with no thread returns at once.
void WaitForThread(CLoadScreen* screen)
{
    for (int i = 0; i < 5000 && screen->GetThread() && screen->GetThread()->IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Compares pointers and never looks inside e, so it can be asked about an entity that is already
// deleted.
bool Listed(EntityManager* manager, ZelvoFramework::CEntity* e)
{
    const auto& all = manager->GetEntities();
    return std::find(all.begin(), all.end(), e) != all.end();
}
} // namespace

TEST_F(LoadScreenTest, CountsToTheEndRunsBothPreloadsAndFinishesOnAKeyAtOnce)
{
    Boot(0.01);
    CLoadScreen* load = new CLoadScreen("load");
    CProgressBar* bar = new CProgressBar();
    load->SetProgressBar(bar);
    load->Show();
    GM()->SetCurrentScreen(load);
    Merge();
    EXPECT_EQ(load, load->GetText()->GetParent()) << "attached by Show";
    std::vector<int> counts; // after each update
    int introAt = -1, panelAt = -1, endAt = -1;
    float progressAfterFirst = 0;
    bool aliveAfterEarlyKey = false;
    Frames(200,
           [&](int turn)
           {
               // On turn 1 no frame has run yet. From then on turn n sees what frame n - 1 left
               // behind, which is why endAt takes turn - 1.
               if (turn > 1)
               {
                   if (endAt >= 0)
                       return; // deleted by now
                   // The journal is asked before load is touched: once the finish is noted the
                   // screen may be gone, and every line below reads it.
                   if (Journal().find("finish:load") != std::string::npos)
                   {
                       endAt = turn - 1;
                       return;
                   }
                   // Letting the worker end inside the turn keeps the count from being held, and
                   // ties each journal entry to the count of the frame that started its preload.
                   WaitForThread(load);
                   counts.push_back(load->GetCounter());
                   if (counts.size() == 1)
                       progressAfterFirst = bar->GetProgress();
                   const std::string journal = Journal();
                   if (introAt < 0 && journal.find("intro") != std::string::npos)
                       introAt = counts.back();
                   if (panelAt < 0 && journal.find("panel") != std::string::npos)
                       panelAt = counts.back();
                   // Turn 50 comes after 49 frames at 5 a frame, so the count is 245, far from
                   // 870. Turn 51 then checks that the key neither ended the screen nor brought up
                   // the prompt.
                   if (turn == 50)
                       platform::test::InjectKeyDown(HGEK_SPACE); // before the end: nothing
                   if (turn == 51)
                       aliveAfterEarlyKey = load->IsAlive() && !load->IsPressAnyKeyShown();
                   // 870 is reached after 174 frames, seen on turn 175, so the 200 turns leave
                   // room for the key and the finish.
                   if (load->IsPressAnyKeyShown() && load->GetCounter() == CLoadScreen::kEndCount)
                       platform::test::InjectKeyDown(HGEK_SPACE);
               }
           });
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(5, counts.front());
    EXPECT_FLOAT_EQ(5 / 870.0f, progressAfterFirst);
    // The frame that finds 450 starts the preload and still adds its 5, so the count read
    // afterwards is 455. In the same way 600 gives 605.
    EXPECT_EQ(455, introAt) << "started in the frame that counted 450";
    EXPECT_EQ(605, panelAt);
    EXPECT_TRUE(aliveAfterEarlyKey);
    // 174 counted frames, each preload ending before the next frame.
    const int counted =
        static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c < 870; }));
    // 5, 10, ... 865 makes 173 values. Leaving out 870 keeps the result the same however many
    // turns the screen waits there for the key.
    EXPECT_EQ(173, counted) << "the 174th frame reached 870";
    EXPECT_GT(endAt, 0);
    EXPECT_EQ("intro|panel|finish:load", Journal()) << "one finish";
}

TEST_F(LoadScreenTest, ASlowPreloadLetsFramesRunAndHoldsTheCount)
{
    Boot(0.01);
    // Set before any frame runs, so the choice is in place long before the count reaches 450.
    CScriptManager::GetInstance()->DoString("preload = 'slow'");
    CLoadScreen* load = new CLoadScreen("load");
    GM()->SetCurrentScreen(load);
    Merge();
    int framesWhileRunning = 0;
    bool queued = false;
    Frames(120,
           [&](int)
           {
               CScriptFunctionThread* thread = load->GetThread();
               if (thread && thread->IsRunning())
               {
                   ++framesWhileRunning;
                   EXPECT_EQ(455, load->GetCounter()) << "the count stands still";
                   // Queued once, and only while the worker is seen running, so that the timer
                   // action has to compete with the preload for the script state.
                   if (!queued && framesWhileRunning == 2)
                   {
                       queued = true;
                       // Runs on the main thread's game timer once the worker lets go.
                       GM()->GetTimer().Add([] { CScriptManager::GetInstance()->DoString("note('timer')"); },
                                            0.0f, "test", false, 0.0f, -1.0f);
                   }
                   // Gives the worker real time in each turn. Without it the remaining turns could
                   // be used up before the preload ends.
                   std::this_thread::sleep_for(std::chrono::milliseconds(5));
               }
           });
    EXPECT_GE(framesWhileRunning, 2) << "frames kept coming";
    // Position 0 is asked for, not just a match: nothing, the timer's note included, may come
    // before or between the two entries of the preload.
    EXPECT_EQ(0u, Journal().find("intro-start|intro-end|")) << Journal();
    EXPECT_NE(std::string::npos, Journal().find("timer"));
    // 120 frames cannot count to 870, so the screen is still there and the test removes it.
    load->Destroy();
    Merge();
}

TEST_F(LoadScreenTest, DestroyedDuringAnEndlessPreloadStopsTheThread)
{
    Boot(0.01);
    CScriptManager::GetInstance()->DoString("preload = 'endless'");
    CLoadScreen* load = new CLoadScreen("load");
    GM()->SetCurrentScreen(load);
    Merge();
    bool destroyed = false;
    Frames(150,
           [&](int)
           {
               // The flag has to be tested first: after Destroy a later frame deletes the screen,
               // and load must not be read again.
               if (!destroyed && load->GetThread() && load->GetThread()->IsRunning())
               {
                   destroyed = true;
                   load->Destroy();
               }
           });
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(g_scriptFunctionThreads.IsEmpty());
    EXPECT_EQ(0, platform::os::CThread::RunningCount());
}

TEST_F(LoadScreenTest, ProgressBarIsTakenOverOnceAndAnotherOwnersBarIsRefused)
{
    Boot();
    CLoadScreen* load = new CLoadScreen("load");
    Merge();
    CProgressBar* first = new CProgressBar();
    load->SetProgressBar(first);
    // Were this taken for a replacement, the "old" bar destroyed would be the very one being set.
    load->SetProgressBar(first); // the same again: nothing
    EXPECT_EQ(first, load->GetProgressBar());
    EXPECT_EQ(load, first->GetParent());
    EXPECT_TRUE(first->IsRegistered());

    CProgressBar* second = new CProgressBar();
    load->SetProgressBar(second);
    // Destroy only marks the bar, so it can still be read here. The merges further down delete it.
    EXPECT_FALSE(first->IsAlive()) << "the old bar destroyed";
    EXPECT_EQ(second, load->GetProgressBar());

    CLoadScreen* other = new CLoadScreen("other");
    other->SetProgressBar(second); // registered already: refused
    EXPECT_EQ(nullptr, other->GetProgressBar());
    EXPECT_EQ(load, second->GetParent());
    Merge();
    Merge(); // joined in the first, deleted in the second
    EXPECT_FALSE(Listed(Manager(), first));
    load->Destroy();
    other->Destroy();
    Merge();
}

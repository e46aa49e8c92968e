// The demo as a player meets it, headless with injected input only: logo,
// intro movie, loading, a first player typed in, the menu, a volume changed on
// the options screen, Play: the level cleared with the mouse, paused and
// resumed on the way, then the credits and back to the menu, then Exit; a
// second start finds the player with the changed volume and goes to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/GameApp.h"
#include "Base/GameManager/GameManager.h"
#include "Base/GameManager/Player.h"
#include "Framework/Harness/GameHarness.h"
#include "Framework/LevelScreen/DemoLevelClicks.h"
#include "Platform/Test/TestApi.h"
#include "Screens/LoadScreen.h"
#include "Screens/ScreenEx.h"

namespace
{
// Gives an empty name when there is no manager or no current screen. Play records that empty name
// like any other, so a turn without a screen would show up as an extra entry in the list it
// returns.
std::string CurrentScreenName()
{
    CGameManager* gm = GetGameManager();
    CScreenEx* screen = gm ? gm->GetCurrentScreen() : nullptr;
    return screen ? screen->GetName() : std::string();
}

bool OnScreen(const char* name)
{
    return CurrentScreenName() == name;
}

bool LoadScreenWaitsForAKey()
{
    // The cast gives null for every other kind of screen, so the script can poll this from the
    // logo onwards and it stays false until the load screen asks for a key.
    CLoadScreen* load = dynamic_cast<CLoadScreen*>(GetGameManager()->GetCurrentScreen());
    return load && load->IsPressAnyKeyShown();
}

// Returns 0 when the frame can't be read or is smaller than 1024 by 768. Two failed reads compare
// equal, so the test's check that the movie moves fails rather than passing by accident.
DWORD CentrePixel(CGameHarness& harness)
{
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    if (!harness.Framebuffer(pixels, w, h) || w < 1024 || h < 768)
        return 0;
    // Rows lie one after the other: at a width of 1024, row 384 and column 512 give index 393728.
    return pixels[static_cast<size_t>(384) * w + 512];
}

// The player's script: steps run in order, each once its condition holds;
// a step may queue input spread over the next turns.
class CPlayerScript
{
  public:
    void When(std::function<bool()> condition, std::function<void()> action)
    {
        m_steps.push_back({std::move(condition), std::move(action)});
    }
    // Move, press and release are two turns apart, so the game runs frames between them. The
    // numbers count from the first turn that drains the queue, not from this call.
    void ClickAt(float x, float y)
    {
        Queue(0, [x, y] { platform::test::InjectMouseMove(x, y); });
        Queue(2, [x, y] { platform::test::InjectMouseButton(HGEK_LBUTTON, true, x, y); });
        Queue(4, [x, y] { platform::test::InjectMouseButton(HGEK_LBUTTON, false, x, y); });
    }
    void Type(const std::string& text)
    {
        // Starts at 6 so that it can follow a ClickAt in the same step, whose release is at 4.
        // "Kit" goes in at 6, 8 and 10, and Enter at 12.
        int at = 6;
        for (char c : text)
        {
            Queue(at, [c] { platform::test::InjectKeyDown(0, 0, static_cast<unsigned char>(c)); });
            at += 2;
        }
        Queue(at, [] { platform::test::InjectKeyDown(HGEK_ENTER, 0, 13); });
    }
    // Called once per turn; it either feeds queued input or tests the next step's condition, not
    // both. A click step that fires on turn 10 moves the mouse on 11, presses on 13 and releases
    // on 15, and the next condition is tested on 16 at the earliest.
    void Turn(int turn)
    {
        if (!m_queue.empty())
        {
            if (m_queueStart < 0)
                m_queueStart = turn;
            // Only the front is looked at, so entries must be queued in rising order. An input
            // must not queue more input, as that could move the vector under the running function.
            while (!m_queue.empty() && m_queue.front().first <= turn - m_queueStart)
            {
                m_queue.front().second();
                m_queue.erase(m_queue.begin());
            }
            if (m_queue.empty())
                m_queueStart = -1;
            return;
        }
        // m_next has already moved on when the action runs, so each step fires once even if its
        // condition stays true.
        if (m_next < m_steps.size() && m_steps[m_next].first())
            m_steps[m_next++].second();
    }
    // A step whose input is still queued doesn't count as done. The subtraction relies on input
    // being queued only from within a step, when m_next is at least 1.
    size_t StepsDone() const { return m_queue.empty() ? m_next : m_next - 1; }
    size_t StepCount() const { return m_steps.size(); }

  private:
    void Queue(int at, std::function<void()> input) { m_queue.push_back({at, std::move(input)}); }

    std::vector<std::pair<std::function<bool()>, std::function<void()>>> m_steps;
    std::vector<std::pair<int, std::function<void()>>> m_queue;
    int m_queueStart = -1;
    size_t m_next = 0;
};

// No script error and no Error row on the way.
void ExpectCleanLog(CGameHarness& harness)
{
    const std::string log = harness.HtmlLog();
    for (const char* mark : {"Lua error", "color=\"red\">Error:"})
    {
        const size_t at = log.find(mark);
        // On failure the message shows up to 300 characters of the log from the mark on.
        EXPECT_EQ(std::string::npos, at) << log.substr(at == std::string::npos ? 0 : at, 300);
    }
}

// Runs until `done` holds or the frames run out; the screens seen, in order.
std::vector<std::string> Play(CGameHarness& harness, CPlayerScript& script, int frames,
                              std::function<void(int, const std::string&)> watch = {})
{
    std::vector<std::string> screens;
    harness.RunFrames(frames,
                      [&](int turn)
                      {
                          const std::string name = CurrentScreenName();
                          // Only changes are recorded: a screen that stays for many turns gives
                          // one entry, and one that comes back later gives another.
                          if (screens.empty() || screens.back() != name)
                              screens.push_back(name);
                          if (watch)
                              watch(turn, name);
                          // Last, so that the recorded name and the watcher see the turn as it was
                          // before the script acts on it.
                          script.Turn(turn);
                      });
    return screens;
}
} // namespace

TEST(DemoFlow, FromTheLogoToTheCreditsAndBackThenASecondStartFindsThePlayer)
{
    CGameHarness::SOptions options;
    options.frameStep = 1.0 / 30;
    CGameHarness first(options);
    ASSERT_TRUE(first.Boot());
    DWORD movieEarly = 0, movieLate = 0;
    bool pauseSeen = false;
    int introTurn = -1;
    CPlayerScript script;
    // The menu comes up three times under the same condition, so only the order of the steps
    // decides which button is clicked.
    script.When([] { return LoadScreenWaitsForAKey(); }, [] { platform::test::InjectKeyDown(HGEK_SPACE); });
    script.When([] { return OnScreen("players"); },
                [&]
                {
                    script.ClickAt(512, 580); // the name field
                    script.Type("Kit");
                });
    // A current player exists once the typed name has been accepted, so OK is not clicked before
    // that.
    script.When([] { return GetGameManager()->GetCurrPlayer() != nullptr; },
                [&] { script.ClickAt(704, 650); });                                     // OK
    script.When([] { return OnScreen("menu"); }, [&] { script.ClickAt(512, 370); });    // Options
    script.When([] { return OnScreen("options"); }, [&] { script.ClickAt(466, 300); }); // music, near 0
    // No condition is needed: the queue holds this step back until the slider click has been
    // released.
    script.When([] { return true; }, [&] { script.ClickAt(512, 600); });                // Back
    script.When([] { return OnScreen("menu"); }, [&] { script.ClickAt(512, 300); });    // Play
    // The level: paused from its tool bar, a click resumes; then cleared.
    script.When([] { return leveltest::CurrentDemoLevel() != nullptr; },
                [&]
                {
                    const hgeVector pause = leveltest::DemoPauseButtonPos();
                    script.ClickAt(pause.x, pause.y);
                });
    script.When([] { return leveltest::CurrentDemoLevel()->IsPlayPaused(); },
                [&]
                {
                    // Read before the click below is injected, because that click takes the
                    // overlay away again.
                    pauseSeen = leveltest::CurrentDemoLevel()->GetPauseOverlay() != nullptr;
                    script.ClickAt(400, 38); // the tool bar, nothing on it
                });
    // Does nothing but wait, so that the first click meant for the level isn't spent on a paused
    // one.
    script.When([] { return !leveltest::CurrentDemoLevel()->IsPlayPaused(); }, [] {});
    // Each click is copied into its lambdas, since they run during Play, long after this loop. An
    // entry without a ready function is clicked as soon as its turn comes.
    for (const leveltest::SDemoClick& click : leveltest::DemoLevelClicks())
        script.When([click] { return !click.ready || click.ready(); },
                    [&script, click]
                    {
                        // The position is asked for when the step runs; the level doesn't exist
                        // yet while the script is being built.
                        const hgeVector at = click.where();
                        script.ClickAt(at.x, at.y);
                    });
    script.When([] { return OnScreen("credits"); }, [&] { script.ClickAt(900, 720); }); // Back
    script.When([] { return OnScreen("menu"); }, [&] { script.ClickAt(512, 580); });    // Exit
    const std::vector<std::string> screens = Play(first, script, 4000,
                                                  [&](int turn, const std::string& name)
                                                  {
                                                      if (name != "intro")
                                                          return;
                                                      if (introTurn < 0)
                                                          introTurn = turn;
                                                      // The two samples are 45 turns apart, counted from
                                                      // the first turn on which the intro was seen.
                                                      if (turn == introTurn + 15)
                                                          movieEarly = CentrePixel(first);
                                                      if (turn == introTurn + 60)
                                                          movieLate = CentrePixel(first);
                                                  });
    EXPECT_EQ(script.StepCount(), script.StepsDone());
    // The level appears under its script path. Each visit to the menu has its own entry.
    EXPECT_EQ((std::vector<std::string>{"logo", "intro", "load", "players", "menu", "options", "menu",
                                        "data/lua/levels/demo.lua", "credits", "menu"}),
              screens);
    EXPECT_TRUE(pauseSeen) << "the pause overlay was up";
    // The level's own log: cleared once, after every object reached the panel.
    const std::string html = first.HtmlLog();
    // Needed beside the next check: for a missing text find and rfind both give npos and would
    // compare equal.
    EXPECT_NE(std::string::npos, html.find("demo level: OnAllItemsFound"));
    EXPECT_EQ(html.find("demo level: OnAllItemsFound"), html.rfind("demo level: OnAllItemsFound"));
    // Without a single OnObjectReachPanel line rfind gives npos, the largest value, and the check
    // fails as it should.
    EXPECT_LT(html.rfind("demo level: OnObjectReachPanel"), html.find("demo level: OnAllItemsFound"));
    EXPECT_NE(movieEarly, movieLate) << "the movie's picture moves";
    EXPECT_NE(std::string::npos, first.ReadSaveFile("data/users.xml").find("Name=\"Kit\""));
    // Kept for the comparison after the second start, when the global manager belongs to the other
    // harness.
    const float musicSet = GetGameManager()->GetMusicVolume();
    EXPECT_LT(musicSet, 0.2f) << "the options screen's slider";
    ExpectCleanLog(first);
    first.Shutdown();

    // The second start: the player is found, the load screen leads to the menu.
    CGameHarness::SOptions again = options;
    // The second start reads the files the first one saved. `first` stays in scope until the end,
    // which keeps its folder in place.
    again.saveRoot = first.SaveRoot();
    CGameHarness second(again);
    ASSERT_TRUE(second.Boot());
    // Stops the test here if there is no player, as the next line dereferences it.
    ASSERT_NE(nullptr, GetGameManager()->GetCurrPlayer());
    EXPECT_EQ("Kit", GetGameManager()->GetCurrPlayer()->name);
    EXPECT_NEAR(musicSet, GetGameManager()->GetMusicVolume(), 1e-6) << "the preference came back";
    CPlayerScript back;
    back.When([] { return LoadScreenWaitsForAKey(); }, [] { platform::test::InjectKeyDown(HGEK_SPACE); });
    back.When([] { return OnScreen("menu"); }, [&] { back.ClickAt(512, 580); }); // Exit
    const std::vector<std::string> later = Play(second, back, 800);
    // No "players" entry: with a saved player the load screen goes straight to the menu.
    EXPECT_EQ((std::vector<std::string>{"logo", "intro", "load", "menu"}), later);
    ExpectCleanLog(second);
    second.Shutdown();
}

// The play field without a level: the scene script's callbacks in their
// order, clicks with and without a tool, finds, the hint target choice, the
// delayed script text, and objects deleted behind its back.
#include <cmath>
#include <string>

#include "Framework/SceneObjects/SceneFixture.h"
#include "Framework/Entities/ParticleSystemEntity.h"
#include "Framework/Script/Console.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/PlayField/PlayField.h"

using namespace scenetest;

namespace
{
// Every callback of the scene script journals itself.
const char* kRecordingScene =
    "function OnSceneLoad(pf) rec('load') end\n"
    "function OnSceneFree(pf) rec('free ' .. tostring(pf:GetLevelScreen())) end\n"
    "function OnMouseMove(a, b) rec('move ' .. a.x .. ',' .. a.y .. '>' .. b.x .. ',' .. b.y) end\n"
    "function OnObjectMouseLeave(o) rec('leave ' .. nm(o)) end\n"
    "function OnObjectMouseEnter(o) rec('enter ' .. nm(o)) end\n"
    "function DefaultOnObjectMouseEnter(o) rec('default ' .. nm(o)) end\n"
    "function OnUpdate(dt) rec('update') if stop_in_update then play_field:Stop() end end\n"
    "function OnToolApply(tool, o) rec('apply ' .. tool .. ' ' .. nm(o)) end\n"
    "function OnObjectMouseDown(o) rec('down ' .. nm(o)) end\n"
    "function OnObjectMouseUp(o) rec('up ' .. nm(o)) end\n"
    "function OnObjectRightMouseDown(o) rec('rdown ' .. nm(o)) end\n"
    "function OnObjectRightMouseUp(o) rec('rup ' .. nm(o)) end\n"
    "function OnObjectFound(o) rec('found ' .. nm(o)) if nested_find then play_field:OnObjectFound(o) end "
    "end\n"
    "function OnSetTool(t) rec('tool ' .. t) end\n"
    "function OnToolFound(o) rec('toolfound ' .. nm(o)) end\n"
    "function GetAdditionalHintObjects(list) for i, n in ipairs(extra_hints or {}) do list:push_back(n) end "
    "end\n"
    "function GetHintZ(o) return 200 end\n";

// The play field has no level, and the scene script's callbacks write their names into a journal.
// A test clears the journal, runs frames with a chosen mouse state and compares the joined text,
// so both the set of callbacks and their order are checked. A test that replaces a callback loads
// the recording scene again at its end.
class PlayFieldTest : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        Run(RecorderPrelude());
        Run(kRecordingScene);
        // Switches read by the recording callbacks: pause inside OnUpdate, report a find from
        // within a find, and the names offered as hint targets. Each test starts with them off.
        Run("stop_in_update = false nested_find = false extra_hints = nil");
        m_field = new CPlayField(nullptr);
        m_manager->Update(0); // merged: updated from the next frame on
        // Drops what the setup itself journalled, so a test sees its own calls only.
        ClearCalls();
    }

    // The z decides which of several overlapping objects the mouse hits; the angle is 0 and the
    // scales are 1.
    CGameObject* Create(const std::string& name, float x, float y, float z = 0.0f)
    {
        return m_field->CreateObject(name, MakeAnimation(8, 8, Opaque()), x, y, z, 0, 1, 1);
    }

    // One frame of the manager with the mouse at (x, y) and the buttons given.
    void Frame(float x, float y, int pressed = 0, int released = 0, float dt = 0.05f)
    {
        // The position and the buttons must be in place before the update, which reads them. A
        // button of 0 means none; if both are given, the press comes before the release.
        NewFrame(x, y);
        if (pressed)
            Button(pressed, true);
        if (released)
            Button(released, false);
        m_manager->Update(dt);
    }

    CPlayField* m_field = nullptr;
};
} // namespace

TEST_F(PlayFieldTest, MouseMovesReachTheSceneScriptInTheirOrder)
{
    Create("A", 100, 100);
    Create("B", 200, 100);
    Frame(0, 0); // merges the new entities
    ClearCalls();
    Frame(100, 100);
    // The move comes first, then the change of the object under the mouse, and OnUpdate last.
    EXPECT_EQ("move 0,0>100,100 | enter A | default A | update", Calls());
    ClearCalls();
    Frame(200, 100);
    EXPECT_EQ("move 100,100>200,100 | leave A | enter B | default B | update", Calls());
    ClearCalls();
    // A resting mouse still reports a move, with equal points. OnObjectMouseEnter is not repeated
    // for the same object, but DefaultOnObjectMouseEnter runs again in each frame.
    Frame(200, 100);
    Frame(200, 100);
    EXPECT_EQ("move 200,100>200,100 | default B | update | move 200,100>200,100 | default B | update",
              Calls());
    ClearCalls();
    Frame(500, 500);
    EXPECT_EQ("move 200,100>500,500 | leave B | update", Calls());
}

TEST_F(PlayFieldTest, ClicksWithoutAndWithAToolAndOnEmptyScene)
{
    Create("A", 100, 100);
    Frame(0, 0);
    ClearCalls();
    Frame(500, 500, HGEK_LBUTTON, 0);
    Frame(500, 500, 0, HGEK_LBUTTON);
    // On empty scene a press is silent, while a release is reported with nil as its object.
    EXPECT_EQ("move 0,0>500,500 | update | move 500,500>500,500 | update | up nil", Calls());

    ClearCalls();
    // Clicks are journalled after OnUpdate of the same frame, so "down" and "up" end their frames.
    Frame(100, 100, HGEK_LBUTTON, 0);
    Frame(100, 100, 0, HGEK_LBUTTON);
    EXPECT_EQ("move 500,500>100,100 | enter A | default A | update | down A | "
              "move 100,100>100,100 | default A | update | up A",
              Calls());

    // A tool in hand: only the application, even when "OnUpdate" paused the play field.
    m_field->SetTool("key");
    EXPECT_EQ("key", m_field->GetTool());
    Run("stop_in_update = true");
    ClearCalls();
    Frame(100, 100, HGEK_LBUTTON, 0);
    // With a tool, "apply" takes the place of "down". OnUpdate paused the play field earlier in
    // this same frame, yet the tool is still applied.
    EXPECT_EQ("move 100,100>100,100 | default A | update | apply key A", Calls());
    EXPECT_TRUE(m_field->IsPaused());

    // Paused and no tool: the press says nothing; paused, no frame at all.
    m_field->SetTool("");
    // The play field is still paused from the frame before, so not even the move is reported.
    ClearCalls();
    Frame(100, 100, HGEK_LBUTTON, 0);
    EXPECT_EQ("", Calls());
    Run("stop_in_update = false");
    // The play field has to run when the next frame begins; the switch is set again only
    // afterwards, so the pause falls inside that frame, between OnUpdate and the click.
    m_field->Go();
    Run("stop_in_update = true");
    ClearCalls();
    Frame(100, 100, HGEK_LBUTTON, 0);
    // The frame began unpaused and ran up to OnUpdate, which paused it. Without a tool the press
    // is then dropped, unlike the tool case above.
    EXPECT_EQ("move 100,100>100,100 | default A | update", Calls());
    Run("stop_in_update = false");
}

TEST_F(PlayFieldTest, RightButtonFindsTheObjectWithoutEnterOrLeave)
{
    Create("A", 100, 100);
    Frame(0, 0);
    ClearCalls();
    // The engine's own mouse position is used for the right button.
    Frame(100, 100, HGEK_RBUTTON, 0);
    // The enter belongs to the mouse move at the start of the frame; the right button adds only
    // "rdown A".
    EXPECT_EQ("move 0,0>100,100 | enter A | default A | update | rdown A", Calls());
    ClearCalls();
    Frame(100, 100, 0, HGEK_RBUTTON);
    EXPECT_EQ("move 100,100>100,100 | default A | update | rup A", Calls());
}

TEST_F(PlayFieldTest, ADuplicateNameReturnsTheFirstObjectWithAWarning)
{
    CGameObject* first = Create("A", 1, 1);
    // When the name is taken the animation passed in stays with the caller, so the test has to
    // delete it.
    CAnimation* unused = MakeAnimation(8, 8, Opaque());
    EXPECT_EQ(first, m_field->CreateObject("A", unused, 5, 5, 0, 0, 1, 1));
    delete unused; // not taken over
    EXPECT_TRUE(LogHas("Trying to create object with dublicating name, \t\t\t\t\t"
                       "reference to existing object returned instead - A"));
    EXPECT_EQ(std::list<CGameObject*>{first}, m_field->GetObjectList());
    EXPECT_EQ(1.5707964f,
              m_field->CreateObject("B", MakeAnimation(8, 8, Opaque()), 0, 0, 0, 90, 1, 1)->GetAngle());
    EXPECT_EQ(m_field, first->GetParent());
    // Unlike the game screen, the play field stores no entry for an unknown name, so HasObject
    // stays false after the lookup.
    EXPECT_EQ(nullptr, m_field->GetObject("nobody"));
    EXPECT_FALSE(m_field->HasObject("nobody"));
    // Deleting an unknown name changes nothing and leaves a line in the log.
    m_field->DeleteObject("nobody");
    EXPECT_TRUE(LogHas("Play field has no object named"));
}

TEST_F(PlayFieldTest, AFoundObjectRisesLeavesTheSceneAndANestedFindIsRefused)
{
    const struct
    {
        // The z before the find and the z expected after it: 20 is raised to 150, while 120 is
        // left alone.
        float z, after;
    } cases[] = {{20, 150}, {120, 120}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.z);
        // The name "A" is free again in the second round because the find took the first object
        // out of the table; otherwise the earlier object would be returned.
        CGameObject* object = Create("A", 100, 100, c.z);
        // Puts the mouse over the object, which is why the find has a leave to report.
        Frame(100, 100);
        ClearCalls();
        // Makes OnObjectFound report the same object again from inside the callback. That inner
        // call must be refused, or the two would call each other without end.
        Run("nested_find = true");
        m_field->OnObjectFound(object);
        Run("nested_find = false");
        // The second leave comes from the unregistration: it is still under the mouse.
        EXPECT_EQ("leave A | found A | leave A", Calls());
        EXPECT_TRUE(LogHas("is being found already"));
        EXPECT_EQ(c.after, object->GetZ());
        EXPECT_FALSE(m_field->HasObject("A"));
        // The object now has no parent and lives on, so this test destroys it itself.
        EXPECT_EQ(nullptr, object->GetParent());
        EXPECT_EQ(nullptr, m_field->GetObjectUnderMouse());
        EXPECT_TRUE(object->IsAlive());
        object->Destroy();
        DeleteDestroyed();
    }
}

TEST_F(PlayFieldTest, AnObjectDestroyedUnderTheMouseLeavesEveryList)
{
    CGameObject* object = Create("A", 100, 100);
    Frame(100, 100);
    ASSERT_EQ(object, m_field->GetObjectUnderMouse());
    // The object is destroyed from the script, past the play field's own DeleteObject, while it is
    // the one under the mouse.
    Run("play_field:GetObject('A'):Destroy()");
    // The second of the three frames also presses the button where the object was, so a kept
    // pointer would be used by the click as well as by the hit test.
    for (int i = 0; i < 3; ++i)
        Frame(100, 100, i == 1 ? HGEK_LBUTTON : 0);
    EXPECT_FALSE(m_field->HasObject("A"));
    EXPECT_TRUE(m_field->GetObjectList().empty());
    EXPECT_EQ(nullptr, m_field->GetObjectUnderMouse());
    // And through the play field's own DeleteObject, with a leave first.
    Create("B", 100, 100);
    Frame(100, 100);
    Frame(100, 100);
    ClearCalls();
    m_field->DeleteObject("B");
    // The leave is journalled by DeleteObject itself, without waiting for a frame.
    EXPECT_EQ("leave B", Calls());
    Frame(100, 100);
    Frame(100, 100);
    EXPECT_TRUE(m_field->GetObjectList().empty());
}

TEST_F(PlayFieldTest, TheHintNeverPointsAtTheSameObjectTwiceInARowWhileAnotherIsThere)
{
    Create("A", 100, 100);
    Create("B", 300, 100);
    // There is no level to supply task objects, so the candidates come from the script's list
    // alone.
    Run("extra_hints = {'A', 'B'}");
    std::string last;
    int a = 0;
    for (int i = 0; i < 100; ++i)
    {
        m_field->ShowHint();
        ASSERT_NE(nullptr, m_field->GetHintedObject());
        const std::string name = m_field->GetHintedObject()->GetName();
        EXPECT_NE(last, name) << "run " << i;
        last = name;
        a += name == "A";
    }
    // With two candidates and no repeats the choice must alternate, so 100 runs give 50 each,
    // whichever came first.
    EXPECT_EQ(50, a);
    // The hint shows at the target, at the z the scene gives.
    Hint* hint = m_field->GetHint();
    EXPECT_FLOAT_EQ(m_field->GetHintedObject()->GetScrX(), hint->GetScrX());
    EXPECT_EQ(200.0f, hint->GetZ());
    // After 100 starts there are still four systems: each start replaces the ones before.
    EXPECT_EQ(4u, hint->GetParticles().size());

    // One name only: always that one; no candidate: no hint.
    Run("extra_hints = {'B'}");
    // Shown twice, because a single candidate may repeat; the rule against repeats must not leave
    // the hint without a target.
    m_field->ShowHint();
    m_field->ShowHint();
    EXPECT_EQ("B", m_field->GetHintedObject()->GetName());
    Run("extra_hints = {'nobody'}");
    // With no usable candidate the call keeps the former target instead of clearing it.
    CGameObject* before = m_field->GetHintedObject();
    m_field->ShowHint();
    EXPECT_EQ(before, m_field->GetHintedObject());
    Run("extra_hints = nil");
}

namespace
{
// The C function below gets nothing but the Lua state, so the test hands it the hint through this
// pointer and must set it before a script calls the function.
Hint* g_probedHint = nullptr;

// "hint_emission"(): the first hint system's emission as the script sees it now.
int HintEmission(lua_State* L)
{
    const std::vector<CParticleSystemEntity*>& systems = g_probedHint->GetParticles();
    // Gives -1 when there are no systems, so that front() is not called on an empty list.
    lua_pushnumber(L, systems.empty() ? -1 : systems.front()->GetParticleSystem()->info.nEmission);
    return 1;
}
} // namespace

TEST_F(PlayFieldTest, APressOnTheHintedObjectBurstsTheHintBeforeTheScriptHearsOfIt)
{
    Create("A", 100, 100);
    Run("extra_hints = {'A'}");
    m_field->ShowHint();
    g_probedHint = m_field->GetHint();
    lua_register(CScriptManager::GetInstance()->GetLuaState(), "hint_emission", &HintEmission);
    // The callback notes the emission at the moment it runs. "down A 400" therefore proves that
    // the burst came before the script was told; a check after the frame could not show the order.
    Run("function OnObjectMouseDown(o) rec('down ' .. nm(o) .. ' ' .. hint_emission()) end");
    Frame(0, 0);
    // The countdown is still running, so the burst below can only come from the press.
    ASSERT_GT(g_probedHint->GetTimeLeft(), 0.0f);
    ClearCalls();
    Frame(100, 100, HGEK_LBUTTON, 0);
    EXPECT_NE(std::string::npos, Calls().find("down A 400")) << Calls();
    EXPECT_LE(g_probedHint->GetTimeLeft(), 0.0f);
    // A found (unregistered) object is no longer the hinted one.
    m_field->UnregisterObject("A");
    EXPECT_EQ(nullptr, m_field->GetHintedObject());
    // The replaced OnObjectMouseDown calls hint_emission, so the recording scene has to be loaded
    // again once that name is cleared.
    Run("extra_hints = nil hint_emission = nil");
    Run(kRecordingScene);
}

TEST_F(PlayFieldTest, DelayedScriptTextRunsAfterItsDelayOfUnpausedPlay)
{
    Run("ticks = 0 play_field:TimerDoString('ticks = ticks + 1', 0.12)");
    // Two frames of 0.05 s make at most 0.10 s, still short of the delay of 0.12 s.
    Frame(0, 0, 0, 0, 0.05f); // merge; the first timed update comes with it
    Frame(0, 0, 0, 0, 0.05f);
    EXPECT_EQ("0", Global("ticks"));
    m_field->Stop();
    // Half a second passes in the manager, well over the delay, but none of it counts for a paused
    // play field.
    for (int i = 0; i < 10; ++i)
        Frame(0, 0, 0, 0, 0.05f);
    EXPECT_EQ("0", Global("ticks")) << "waits while paused";
    m_field->Go();
    // Three more frames add 0.15 s of play, which by itself is longer than the whole delay.
    for (int i = 0; i < 3; ++i)
        Frame(0, 0, 0, 0, 0.05f);
    EXPECT_EQ("1", Global("ticks"));
    Frame(0, 0, 0, 0, 0.05f);
    EXPECT_EQ("1", Global("ticks")) << "a single run";
}

TEST_F(PlayFieldTest, TrackingPrintsTheObjectUnderTheMouseOnEnter)
{
    Create("A", 100, 100, 12.5f);
    Frame(0, 0);
    Run("SetTrackObjectUnderMouse(true)");
    EXPECT_EQ("true", Global("GetTrackObjectUnderMouse()"));
    Frame(100, 100);
    // Tracking is switched on and off by global script functions, so it is turned off here rather
    // than left on after the test.
    Run("SetTrackObjectUnderMouse(false)");
    const std::list<std::string> lines = CConsole::GetInstance()->GetOutputLines();
    // Reading the front of an empty list is undefined, so the test stops here if nothing was
    // printed.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("Obj under mouse:A z = 12.5", lines.front());
}

TEST_F(PlayFieldTest, TheGlobalIsClearedWhenThePlayFieldGoesAndOnlyThen)
{
    EXPECT_EQ("true", Global("play_field ~= nil"));
    m_field->Destroy();
    DeleteDestroyed();
    // The scene script still hears of the end, and with no level GetLevelScreen gives it nil.
    EXPECT_EQ("free nil", Calls());
    EXPECT_EQ("nil", Global("play_field"));

    // A newer play field keeps the global when an older one goes.
    CPlayField* older = new CPlayField(nullptr);
    // Two play fields now exist and the global belongs to the newer. The older one may clear the
    // global only while it still refers to itself.
    m_field = new CPlayField(nullptr);
    older->Destroy();
    DeleteDestroyed();
    EXPECT_EQ("true", Global("play_field ~= nil"));
    // Scripts can construct a play field too, with nil in place of the level.
    Run("pf2 = CPlayField(nil) ok_registered = pf2 ~= nil");
    EXPECT_EQ("true", Global("ok_registered"));
    // Forces the collection now, so the script's play field does not wait for some later garbage
    // run.
    Run("pf2 = nil collectgarbage()");
}

TEST_F(PlayFieldTest, IgnoredNamesAreSkippedByTheHitTest)
{
    Create("low", 100, 100, 1);
    Create("high", 100, 100, 9);
    m_field->IgnoreOnTestPoint("high");
    // Ignoring a name twice keeps one entry, so the single DoNotIgnoreOnTestPoint below is enough
    // to undo it.
    m_field->IgnoreOnTestPoint("high");
    EXPECT_EQ(1u, m_field->GetIgnoredNames().size());
    // "high" has z 9 and would win over "low" with z 1; skipping it lets the hit test reach the
    // object beneath.
    EXPECT_EQ("low", m_field->FindObjectByPos(hgeVector(100, 100))->GetName());
    m_field->DoNotIgnoreOnTestPoint("high");
    EXPECT_EQ("high", m_field->FindObjectByPos(hgeVector(100, 100))->GetName());
    m_field->CreateComics("a", "b", true);
    m_field->CreateComics("c", "d", false);
    EXPECT_EQ(2u, m_field->GetComics().size());
}

TEST_F(PlayFieldTest, AMissingSceneFunctionIsReportedAndPlayGoesOn)
{
    Create("A", 100, 100);
    Frame(0, 0);
    Run("OnUpdate = nil");
    ClearCalls();
    Frame(100, 100, HGEK_LBUTTON, 0);
    Frame(100, 100);
    // One error for each of the two frames, as each tries to call the missing OnUpdate.
    EXPECT_EQ(2, ConsoleErrors("nil value"));
    // Only "update" is missing from the journal: the press after it still arrives, and the next
    // frame runs as usual.
    EXPECT_EQ("move 0,0>100,100 | enter A | default A | down A | move 100,100>100,100 | default A", Calls());
    Run(kRecordingScene);
}

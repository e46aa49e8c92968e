// The extended keyframe effector (start delay, life window, the composition
// visibility rule) and the self-registering effector's life under the entity
// manager.
#include "Framework/Animation/AnimationEffectorEx.h"
#include "Framework/Animation/AutoRegisterAnimationEffector.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "Framework/Core/GameLog.h"
#include "Framework/Core/TempFolder.h"
#include "Framework/Entities/EntityFixture.h"

using namespace ZelvoFramework;

namespace
{
// A target with its own visibility rule, as composition elements have.
class CElementTarget : public CEntity, public ILifeWindowTarget
{
  public:
    // Only records the call and leaves CEntity's own flag alone, so a test can tell which of the
    // two rules the effector used.
    void SetVisible(bool visible) override { m_calls.push_back(visible); }
    std::vector<bool> m_calls;
};

// Keys at 0 and 1 move x from 0 to 100, so the duration is 1 and x is 100 times the effector's
// time. The effector isn't handed to the manager; the tests drive it by calling Update themselves.
class AnimationEffectorExTest : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        // The flag is global and outlives a test, so it is reset both before and after each one.
        g_effectorTargetIsCompositionElement = false;
        m_target = new CEntity();
        m_manager->AddEntity(m_target);
        m_effector = new CAnimationEffectorEx();
        m_effector->AttachTo(m_target);
        m_effector->SetKey(ETrackX, 0.0f, 0.0f);
        m_effector->SetKey(ETrackX, 1.0f, 100.0f);
    }

    void TearDown() override
    {
        g_effectorTargetIsCompositionElement = false;
        // The test owns the unregistered effector; the manager the target.
        delete m_effector;
        // Last, so that the effector is deleted while the target it is attached to still exists.
        EntityFixture::TearDown();
    }

    CEntity* m_target = nullptr;
    CAnimationEffectorEx* m_effector = nullptr;
};

// What is expected after one update; the matching frame time is in the separate dts array, at the
// same index.
struct SWindowStep
{
    float time;   // the effector's time after the update
    bool visible; // the target's visibility after it
    bool paused;
};
} // namespace

TEST_F(AnimationEffectorExTest, TheLifeWindowShowsTheTargetOnlyInsideItBothEndsIncluded)
{
    m_effector->SetLifeTime(0.25f, 0.5f);
    EXPECT_EQ(1.0f, m_effector->GetAnimationTime()) << "an end inside the duration leaves it";
    m_effector->Play();
    EXPECT_TRUE(m_target->IsVisible()) << "Play does not apply the window";

    const SWindowStep steps[] = {
        {0.125f, false, false}, {0.25f, true, false},   {0.375f, true, false},
        {0.5f, true, false},    {0.625f, false, false}, {0.875f, false, false},
        {1.0f, false, false},   {1.0f, false, true}, // passed the end: time = duration, still outside
    };
    // Multiples of 1/8 are exact in a float, so the sums land precisely on 0.25, 0.5 and 1.0 and
    // can be compared with EXPECT_EQ. The seventh step lands on 1.0 and still plays; the eighth
    // would reach 1.125, so the time is held at 1.0 and the effector pauses.
    const float dts[] = {0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.25f, 0.125f, 0.125f};
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        m_effector->Update(dts[i]);
        EXPECT_EQ(steps[i].time, m_effector->GetTime()) << "step " << i;
        EXPECT_EQ(steps[i].visible, m_target->IsVisible()) << "step " << i;
        EXPECT_EQ(steps[i].visible, m_target->IsInRenderList()) << "step " << i;
        EXPECT_EQ(steps[i].paused, m_effector->IsPaused()) << "step " << i;
    }
}

TEST_F(AnimationEffectorExTest, AWindowBeyondTheKeysRaisesTheDurationAndTheEndStaysShown)
{
    // The keys end at 1.0; the window's end at 1.5 becomes the new duration.
    m_effector->SetLifeTime(0.5f, 1.5f);
    EXPECT_EQ(1.5f, m_effector->GetAnimationTime());
    // Hidden by hand, so that it would show if Play touched the visibility.
    m_target->SetVisible(false);
    m_effector->Play();
    EXPECT_FALSE(m_target->IsVisible()) << "between Play and the first update nothing changes";

    // Shown again, so that the update to 0.25, outside the window, has something to hide.
    m_target->SetVisible(true);
    m_effector->Update(0.25f);
    EXPECT_FALSE(m_target->IsVisible());
    m_effector->Update(0.25f);
    EXPECT_TRUE(m_target->IsVisible());
    // Goes from 0.5 straight to 1.25, over the key at 1.0, and x still ends on that key's value.
    m_effector->Update(0.75f);
    EXPECT_EQ(100.0f, m_target->GetX()) << "past the last key the track is left alone";
    m_effector->Update(0.25f);
    EXPECT_FALSE(m_effector->IsPaused()) << "landing on the duration is not yet the end";
    // The time would be 1.75; it is held at 1.5, which is inside the window, so the target stays
    // visible after the end.
    m_effector->Update(0.25f);
    EXPECT_TRUE(m_effector->IsPaused());
    EXPECT_EQ(1.5f, m_effector->GetTime());
    EXPECT_TRUE(m_target->IsVisible());
}

TEST_F(AnimationEffectorExTest, PlayAtWritesTheStartAtOnceAndHoldsTheTimeAndTheWindowForTheDelay)
{
    // Any value other than the first key's 0 will do: it proves that PlayAt itself writes the
    // track, before any update.
    m_target->SetX(42.0f);
    m_effector->SetLifeTime(0.1f, 1.0f); // time 0 lies outside
    m_effector->PlayAt(0.5f);
    EXPECT_EQ(0.0f, m_target->GetX());
    EXPECT_FALSE(m_effector->IsPaused());
    EXPECT_EQ(unsigned(CAnimationEffectorEx::EFlagDelay | CAnimationEffectorEx::EFlagLifeTime),
              m_effector->GetFlags());

    m_effector->Update(0.2f);
    m_effector->Update(0.2f);
    EXPECT_EQ(0.0f, m_effector->GetTime());
    // 0.5 less two updates of 0.2; these values are not exact in a float, hence the tolerance.
    EXPECT_NEAR(0.1f, m_effector->GetDelay(), 1e-6f);
    EXPECT_TRUE(m_target->IsVisible()) << "the window waits for the delay";

    // The delay runs out: the whole frame time counts.
    m_effector->Update(0.2f);
    // Only 0.1 of the delay was left, yet the time becomes 0.2 and not 0.1: the frame that ends
    // the delay isn't shortened by the rest of it.
    EXPECT_EQ(0.2f, m_effector->GetTime());
    EXPECT_FLOAT_EQ(20.0f, m_target->GetX());
    EXPECT_TRUE(m_target->IsVisible());
    // The delay bit goes when the delay runs out; the window's bit stays.
    EXPECT_EQ(unsigned(CAnimationEffectorEx::EFlagLifeTime), m_effector->GetFlags());

    // No delay: the first update advances.
    m_effector->PlayAt(0.0f);
    m_effector->Update(0.25f);
    // PlayAt started again from 0; carrying on from the earlier 0.2 would give 0.45.
    EXPECT_EQ(0.25f, m_effector->GetTime());
}

TEST_F(AnimationEffectorExTest, ItsJumpsApplyTheWindowWhileTheInheritedPlayDoesNot)
{
    m_effector->SetLifeTime(0.5f, 1.0f);
    // Time 0 is outside the window and the finish at 1.0 is on its included end, so the two jumps
    // give opposite results.
    m_effector->SetToStart();
    EXPECT_FALSE(m_target->IsVisible());
    EXPECT_TRUE(m_effector->IsPaused());
    m_effector->SetToFinish();
    EXPECT_TRUE(m_target->IsVisible());
    EXPECT_EQ(100.0f, m_target->GetX());

    // Ping-pong turns through the keyframe jump; the update then applies the
    // window at the time it landed on.
    m_effector->SetMode(EModePingPong);
    // The target stays visible from SetToFinish, although playing starts again at 0, outside the
    // window.
    m_effector->Play();
    EXPECT_TRUE(m_target->IsVisible());
    m_effector->Update(0.25f);
    EXPECT_FALSE(m_target->IsVisible());
    // 0.25 plus 1.0 passes the end. The effector turns at exactly 1.0 and doesn't carry the extra
    // 0.25 back to 0.75; 1.0 is inside the window, so the target shows again.
    m_effector->Update(1.0f);
    EXPECT_EQ(EModePingPong | EModeBackward, m_effector->GetMode());
    EXPECT_EQ(1.0f, m_effector->GetTime());
    EXPECT_TRUE(m_target->IsVisible());
}

// IsVisible also depends on the ancestors. The effector hides only a target that is visible at
// that moment, so under a hidden parent the target's own flag is not cleared.
TEST_F(AnimationEffectorExTest, LeavingTheWindowUnderAHiddenAncestorKeepsTheVisibleFlag)
{
    CEntity* parent = new CEntity();
    m_manager->AddEntity(parent);
    m_target->AttachTo(parent);
    parent->Hide();
    m_effector->SetLifeTime(0.5f, 1.0f);
    m_effector->Play();

    m_effector->Update(0.25f); // outside, but already not visible: untouched
    parent->Show();
    EXPECT_TRUE(m_target->IsVisible()) << "the target's own flag survived";

    parent->Hide();
    // The time is now 0.75. Setting the flag doesn't put the target in the render list while its
    // parent is hidden.
    m_effector->Update(0.5f); // inside: the flag is set again, still hidden
    EXPECT_FALSE(m_target->IsInRenderList());
    parent->Show();
    EXPECT_TRUE(m_target->IsInRenderList());
}

TEST_F(AnimationEffectorExTest, UnderTheCompositionFlagTheTargetsOwnRuleIsCalledEveryTime)
{
    CElementTarget* element = new CElementTarget();
    m_manager->AddEntity(element);
    m_effector->AttachTo(element);
    m_effector->SetLifeTime(0.25f, 0.5f);
    m_effector->Play();

    // From here on the effector goes through the target's ILifeWindowTarget rule instead of the
    // entity's flag.
    g_effectorTargetIsCompositionElement = true;
    m_effector->Update(0.125f);
    m_effector->Update(0.125f);
    m_effector->Update(0.125f);
    m_effector->SetToFinish();
    // The calls come from times 0.125, 0.25, 0.375 and the jump to 1.0. The repeated true shows
    // that this rule is called even when nothing changes.
    EXPECT_EQ(std::vector<bool>({false, true, true, false}), element->m_calls);
    EXPECT_TRUE(element->IsVisible()) << "the entity's flag is not used";

    // A plain entity under a flag left set: the entity rule, not a call
    // into an operation the target lacks.
    m_effector->AttachTo(m_target);
    m_effector->SetToStart();
    EXPECT_FALSE(m_target->IsVisible());
}

TEST_F(AnimationEffectorExTest, WithoutATargetOnlyTheDelayCountsDown)
{
    CAnimationEffectorEx loose;
    loose.SetKey(ETrackX, 1.0f, 5.0f);
    loose.SetLifeTime(0.0f, 2.0f);
    loose.PlayAt(0.5f);
    // Paused for want of a target, yet the delay below still runs down.
    EXPECT_TRUE(loose.IsPaused());
    loose.Update(0.25f);
    EXPECT_EQ(0.25f, loose.GetDelay());
    // More than the 0.25 left of the delay, but without a target the time doesn't move.
    loose.Update(0.5f);
    EXPECT_EQ(0.0f, loose.GetTime());
    loose.ApplyLifeTime();
    loose.SetToFinish();
    // The window's end at 2.0 had raised the duration above the last key at 1.0.
    EXPECT_EQ(2.0f, loose.GetTime());
}

// ---- the self-registering effector ----

namespace
{
// Sends the shared game log to a file in the test's own folder, so that the warnings of one test
// can be counted without those of another.
class AutoRegisterEffectorTest : public EntityFixture
{
  protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        m_logFile = m_temp / "Log.html";
        CGameLog::GetInstance().SetFileName(m_logFile);
        CGameLog::GetInstance().WriteHeader();
    }
    void TearDown() override
    {
        // The log is a singleton that outlives the test, so it is taken off this file before
        // m_temp goes.
        CGameLog::GetInstance().SetFileName("");
        EntityFixture::TearDown();
    }
    // Reads the whole file each time, so the count covers the test from its start and grows from
    // one check to the next.
    int LogCount(const std::string& text) const
    {
        const std::string log = ReadFileBytes(m_logFile);
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    CTempFolder m_temp;
    std::string m_logFile;
};
} // namespace

TEST_F(AutoRegisterEffectorTest, ItRegistersItselfRunsUnderTheManagerAndDiesWithItsTarget)
{
    CProbe* target = Register("target");
    CAutoRegisterAnimationEffector* effector = CreateAnimationEffector();
    ASSERT_NE(nullptr, effector);
    EXPECT_TRUE(effector->IsRegistered());
    effector->AttachTo(target);
    effector->SetKey(ETrackOpacity, 0.0f, 1.0f);
    effector->SetKey(ETrackOpacity, 1.0f, 0.0f);
    effector->Play();

    // New entities wait until an update merges them. This frame's 0.5 is not played, so the next
    // 0.25 gives an opacity of 0.75 and not 0.25.
    m_manager->Update(0.5f); // merges both, updates neither
    m_manager->Update(0.25f);
    EXPECT_FLOAT_EQ(0.75f, target->GetOpacity());
    m_manager->Update(1.0f);
    EXPECT_EQ(0.0f, target->GetOpacity());
    EXPECT_TRUE(effector->IsPaused());
    EXPECT_EQ(2u, m_manager->GetEntities().size()) << "a finished effector stays registered";

    const int live = ZelvoFramework::CCountBase::s_instanceCount - m_baseCount;
    target->Destroy();
    m_manager->Update(0.1f);
    // Two instances fewer: the effector is attached to the target and goes with it, without being
    // destroyed by the test.
    EXPECT_EQ(live - 2, ZelvoFramework::CCountBase::s_instanceCount - m_baseCount);
    EXPECT_TRUE(m_manager->GetEntities().empty());
}

TEST_F(AutoRegisterEffectorTest, AttachingByNameFindsOnlyMergedEntitiesAndWarnsOtherwise)
{
    CProbe* parent = Register("scene");
    CProbe* first = Make("hero");
    first->AttachTo(parent);
    m_manager->AddEntity(first);
    CAutoRegisterAnimationEffector* effector = new CAutoRegisterAnimationEffector();

    effector->AttachToNamedEntity("scene.hero");
    EXPECT_EQ(1, LogCount("Attaching to a NULL object")) << "still pending in this frame";
    EXPECT_EQ(nullptr, effector->GetParent());

    // Merges the waiting entities without advancing time; only then can the look-up find the hero,
    // under its parent's name and its own.
    m_manager->Update(0.0f);
    effector->AttachToNamedEntity("scene.hero");
    EXPECT_EQ(first, effector->GetParent());

    effector->AttachToNamedEntity("hero"); // not the full name
    effector->AttachToNamedEntity("");
    EXPECT_EQ(first, effector->GetParent()) << "a failed look-up leaves the target";
    // One warning from the look-up before the merge and two from the failed names above.
    EXPECT_EQ(3, LogCount("Attaching to a NULL object"));

    effector->AttachToGameObject(parent);
    EXPECT_EQ(parent, effector->GetParent());
}

TEST_F(AutoRegisterEffectorTest, WithoutAManagerTheFactoryRefusesAndTheCreatorKeepsIt)
{
    TearDownManager();
    EXPECT_EQ(nullptr, CreateAnimationEffector());
    EXPECT_EQ(1, LogCount("CreateAnimationEffector: there is no entity manager."));
    CAutoRegisterAnimationEffector* effector = new CAutoRegisterAnimationEffector();
    EXPECT_FALSE(effector->IsRegistered());
    effector->AttachToNamedEntity("anything");
    // Without a manager the look-up ends in the same warning as an unknown name.
    EXPECT_EQ(1, LogCount("Attaching to a NULL object"));
    // It was never registered with a manager, so the test has to delete it.
    delete effector;
}

// The scope sets the flag when it is made. With true its end puts back the value it found; with
// false its end clears the flag, whatever it was before.
TEST(CompositionEffectorScope, SetsTheFlagAndClearsOrRestoresItEvenWhenTheCallThrows)
{
    g_effectorTargetIsCompositionElement = false;
    {
        CCompositionEffectorScope update(false);
        EXPECT_TRUE(g_effectorTargetIsCompositionElement);
        {
            CCompositionEffectorScope rewind(true); // a rewind inside keeps the outer setting
        }
        EXPECT_TRUE(g_effectorTargetIsCompositionElement);
        {
            // Its end clears the flag although the outer scope is still open, so the rest of the
            // outer scope runs without it.
            CCompositionEffectorScope nested(false); // an update clears it, as it always did
        }
        EXPECT_FALSE(g_effectorTargetIsCompositionElement);
    }
    EXPECT_FALSE(g_effectorTargetIsCompositionElement);

    try
    {
        CCompositionEffectorScope update(false);
        // The scope's destructor runs while the stack unwinds, before the handler is entered, so
        // the flag is already clear there.
        throw std::runtime_error("a script callback failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(g_effectorTargetIsCompositionElement) << "a failed effector call leaves no flag behind";
}

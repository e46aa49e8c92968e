// The hint display: four systems around the target, the circling, the burst
// on time or on a click, and a scene without "GetHintZ".
#include <cmath>

#include "Framework/Entities/ParticleSystemEntity.h"
#include "Framework/SceneObjects/SceneFixture.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/PlayField/PlayField.h"

using namespace scenetest;

namespace
{
// The hint is taken from a play field built without a level, and its target stands at (300, 200).
// Most tests step the hint directly with Update, so the elapsed time is exact; the manager is used
// where merging, deletion or the pause of the play field matters.
class HintTest : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Start asks GetHintZ for the hint's z, and OnSceneFree is called when the play field
        // goes, so both must exist beforehand.
        Run("function GetHintZ(o) return 200 end function OnSceneFree() end");
        m_field = new CPlayField(nullptr);
        m_target = m_field->CreateObject("target", MakeAnimation(8, 8, Opaque()), 300, 200, 0, 0, 1, 1);
        m_hint = m_field->GetHint();
        m_manager->Update(0);
    }

    // The angle of system i around the hint, in [0, 2 pi).
    float AngleOf(size_t i) const
    {
        const CParticleSystemEntity* system = m_hint->GetParticles()[i];
        // The coordinates are offsets from the hint. atan2 gives negative angles for the lower
        // half of its range: (0, -60) yields -1.5708, which becomes 4.7124 after adding a full
        // turn.
        float a = std::atan2(system->GetY(), system->GetX());
        return a < 0 ? a + 6.2831855f : a;
    }
    int Emission(size_t i) const { return m_hint->GetParticles()[i]->GetParticleSystem()->info.nEmission; }

    CPlayField* m_field = nullptr;
    CGameObject* m_target = nullptr;
    Hint* m_hint = nullptr;
};
} // namespace

TEST_F(HintTest, BuiltPausedHiddenUnderThePlayFieldAtZ120)
{
    EXPECT_TRUE(m_hint->IsRegistered());
    EXPECT_TRUE(m_hint->IsPaused());
    EXPECT_TRUE(m_hint->IsHidden());
    EXPECT_EQ(m_field, m_hint->GetParent());
    EXPECT_EQ(120.0f, m_hint->GetZ());
}

TEST_F(HintTest, StartPutsFourSystemsSixtyPixelsAroundTheTargetAndReplacesOldOnes)
{
    m_hint->Start(m_target);
    ASSERT_EQ(4u, m_hint->GetParticles().size());
    // A copy of the list, because the second Start replaces its contents and the old pointers are
    // still needed.
    const std::vector<CParticleSystemEntity*> first = m_hint->GetParticles();
    for (size_t i = 0; i < 4; ++i)
    {
        const CParticleSystemEntity* s = first[i];
        EXPECT_NEAR(60.0, std::hypot(s->GetX(), s->GetY()), 1e-4);
        // Neighbours are a quarter turn apart: system 2 is at 2 * 1.5707964 = 3.1416, which is the
        // offset (-60, 0).
        EXPECT_NEAR(i * 1.5707964, AngleOf(i), 1e-4);
        EXPECT_EQ(m_hint, s->GetParent());
    }
    EXPECT_FLOAT_EQ(300.0f, m_hint->GetScrX());
    EXPECT_FLOAT_EQ(200.0f, m_hint->GetScrY());
    EXPECT_EQ(200.0f, m_hint->GetZ());
    EXPECT_FALSE(m_hint->IsHidden());
    EXPECT_FALSE(m_hint->IsPaused());
    EXPECT_EQ(4.0f, m_hint->GetTimeLeft());

    // Starting again must leave four systems, not eight. The old ones are marked dead at once but
    // freed only by the manager, so they can still be asked below.
    m_hint->Start(m_target);
    EXPECT_EQ(4u, m_hint->GetParticles().size());
    for (CParticleSystemEntity* old : first)
        EXPECT_FALSE(old->IsAlive());
    m_manager->Update(0); // the old ones are deleted, the new ones merged
    EXPECT_EQ(4u, m_hint->GetParticles().size());
}

TEST_F(HintTest, WithoutAClickTheBurstComesOnTheFirstUpdatePastFourSeconds)
{
    m_hint->Start(m_target);
    for (int i = 0; i < 7; ++i)
        m_hint->Update(0.5f);
    EXPECT_NE(400, Emission(0)) << "3.5 s";
    // The eighth half second brings the countdown from 4 to exactly 0, which is enough for the
    // burst.
    m_hint->Update(0.5f);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(400, Emission(i));
        const hgeParticleSystemInfo& info = m_hint->GetParticles()[i]->GetParticleSystem()->info;
        EXPECT_EQ(0.8f, info.fLifetime);
        EXPECT_EQ(6.2831855f, info.fSpread);
        EXPECT_EQ(20.0f, info.fSpeedMin);
        EXPECT_EQ(30.0f, info.fSpeedMax);
        EXPECT_EQ(1.0f, info.fParticleLifeMin);
        EXPECT_EQ(2.0f, info.fParticleLifeMax);
    }
}

TEST_F(HintTest, AClickBurstsAtOnceAndNeitherTheCountdownNorASecondExplodeBurstsAgain)
{
    m_hint->Start(m_target);
    m_hint->Update(1.0f);
    // Three seconds are still left here, so the burst can only come from this call.
    m_hint->Explode();
    EXPECT_EQ(0.0f, m_hint->GetTimeLeft());
    EXPECT_EQ(400, Emission(0));
    // Marked as burst: a second Explode leaves every system as it is.
    hgeParticleSystemInfo& info = m_hint->GetParticles()[1]->GetParticleSystem()->info;
    // A marker value: a second burst would write 0.8 over it.
    info.fLifetime = 9.0f;
    m_hint->Explode();
    EXPECT_EQ(9.0f, info.fLifetime);
    // And the countdown, already over, bursts nothing either.
    info.nEmission = 50;
    // Five more seconds, longer than a whole countdown; a late burst would set the emission back
    // to 400.
    for (int i = 0; i < 10; ++i)
        m_hint->Update(0.5f);
    EXPECT_EQ(50, info.nEmission);
}

TEST_F(HintTest, TheSystemsCircleHalfATurnPerSecondAndFreezeWithThePausedPlayField)
{
    m_hint->Start(m_target);
    m_hint->Update(0.5f);
    // Half a second at pi radians per second is a quarter turn, so system 0 goes from 0 to pi / 2
    // and system 1 from pi / 2 to pi.
    EXPECT_NEAR(1.5707964, AngleOf(0), 1e-4);
    EXPECT_NEAR(3.1415927, AngleOf(1), 1e-4);
    // Eight seconds are four whole turns, so the angle comes out the same; the tolerance is wider
    // for the rounding of the larger angle.
    m_hint->Update(8.0f); // also after the burst
    EXPECT_NEAR(1.5707964, AngleOf(0), 1e-3);

    m_manager->Update(0); // the systems join the manager
    m_field->Stop();
    const float left = m_hint->GetTimeLeft();
    const float x = m_hint->GetParticles()[0]->GetX();
    for (int i = 0; i < 5; ++i)
        m_manager->Update(0.25f);
    EXPECT_EQ(left, m_hint->GetTimeLeft());
    EXPECT_EQ(x, m_hint->GetParticles()[0]->GetX());
    m_field->Go();
    // A quarter second turns system 0 from pi / 2 to 3 pi / 4, so its x goes from about 0 to about
    // -42.
    m_manager->Update(0.25f);
    EXPECT_NE(x, m_hint->GetParticles()[0]->GetX());
}

TEST_F(HintTest, ASceneWithoutGetHintZReportsOneErrorAndTheHintKeepsItsZ)
{
    Run("GetHintZ = nil");
    m_hint->Start(m_target);
    EXPECT_EQ(1, ConsoleErrors("nil value"));
    EXPECT_EQ(120.0f, m_hint->GetZ());
    EXPECT_EQ(4u, m_hint->GetParticles().size());
    Run("function GetHintZ(o) return 'high' end");
    // Text that is no number is refused like a missing function: one error, and the z stays as it
    // was.
    m_hint->Start(m_target);
    EXPECT_EQ(1, ConsoleErrors("GetHintZ did not return a number"));
    EXPECT_EQ(120.0f, m_hint->GetZ());
}

// The frames effector: frame sequences per mode from the key timing, the
// start frame and direction, the end actions, failures, and that it never
// touches an animation it no longer lives under.
#include "Framework/Animation/FramesEffector.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Framework/Entities/EntityFixture.h"
#include "Platform/Hge/Animation.h"

namespace
{
// A scene object as the effector sees it: an entity that owns an animation.
class CSceneObjectStub : public CEntity
{
  public:
    explicit CSceneObjectStub(int frames) : m_animation(0, frames, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f) {}
    hgeAnimation& GetAnimation() { return m_animation; }

  private:
    hgeAnimation m_animation;
};

struct SFramesCase
{
    const char* name;
    int mode;
    std::vector<std::pair<float, int>> keys;
    int frames;                // of the animation
    float dt;                  // every update after the first (whose dt does not count)
    std::vector<int> expected; // the frame after the first update, then after each later one
    bool pausedAtEnd;
};

class FramesEffectorTest : public EntityFixture
{
  protected:
    void TearDown() override
    {
        m_effector.reset();
        m_object.reset();
        EntityFixture::TearDown();
    }

    void Build(int frames, int shownFrame = 0)
    {
        m_object.reset(new CSceneObjectStub(frames));
        m_object->GetAnimation().SetFrame(shownFrame);
        m_effector.reset(new CFramesEffector());
    }
    int Frame() const { return m_object->GetAnimation().GetFrame(); }

    std::unique_ptr<CSceneObjectStub> m_object;
    std::unique_ptr<CFramesEffector> m_effector;
};
} // namespace

TEST_F(FramesEffectorTest, StepsFramesAtTheRateThatReachesEachKeyOnTime)
{
    typedef std::vector<int> F;
    const SFramesCase cases[] = {
        // Key (0, 0) is reached in the first update, then one frame per 0.1 s.
        {"once forward", 0, {{0.0f, 0}, {1.0f, 10}}, 11, 0.1f, F{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        // Frame 10 wraps to 0 on ten frames: the key is never reached.
        {"unreachable key",
         0,
         {{0.0f, 0}, {1.0f, 10}},
         10,
         0.1f,
         F{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2},
         false},
        // 0 -> 1 -> 2 at once, then frame 2 held for the second.
        {"hold", 0, {{0.0f, 2}, {1.0f, 2}}, 5, 0.25f, F{2, 2, 2, 2, 2}, true},
        {"there and back", 8, {{0.0f, 0}, {1.0f, 5}}, 6, 0.2f, F{0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0}, true},
        {"endless there and back",
         12,
         {{0.0f, 0}, {1.0f, 5}},
         6,
         0.2f,
         F{0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2},
         false},
        // Starts on the last frame, holds it for the last segment's length.
        {"once backward", 1, {{0.0f, 0}, {1.0f, 4}}, 5, 0.25f, F{4, 4, 4, 4, 4, 3, 2, 1, 0}, true},
        {"back and there",
         9,
         {{0.0f, 0}, {1.0f, 4}},
         5,
         0.25f,
         F{4, 4, 4, 4, 4, 3, 2, 1, 0, 1, 2, 3, 4},
         true},
        {"endless, backward first",
         13,
         {{0.0f, 0}, {1.0f, 4}},
         5,
         0.25f,
         F{4, 4, 4, 4, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3},
         false},
        // The restart update does not count its dt.
        {"loop forward", 4, {{0.0f, 0}, {1.0f, 4}}, 5, 0.25f, F{0, 1, 2, 3, 4, 0, 1, 2}, false},
        {"loop backward",
         5,
         {{0.0f, 0}, {1.0f, 4}},
         5,
         0.25f,
         F{4, 4, 4, 4, 4, 3, 2, 1, 0, 4, 4, 4, 4, 4, 3},
         false},
        // Mode words other than the looping ones play once.
        {"mode 2 plays once", 2, {{0.0f, 0}, {1.0f, 4}}, 5, 0.25f, F{0, 1, 2, 3, 4}, true},
        {"three keys", 0, {{0.0f, 0}, {0.5f, 2}, {1.5f, 0}}, 3, 0.25f, F{0, 1, 2, 2, 1, 1, 0}, true},
        {"single key", 0, {{0.5f, 2}}, 3, 0.25f, F{0, 1, 2}, true},
    };
    for (const SFramesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.frames, 1);
        m_effector->SetMode(c.mode);
        for (const auto& key : c.keys)
            m_effector->SetKey(key.first, key.second);
        m_effector->AttachToGameObject(m_object.get());
        ASSERT_TRUE(m_effector->Play());
        std::vector<int> seen;
        m_effector->Update(0.5f); // not counted
        seen.push_back(Frame());
        while (seen.size() < c.expected.size())
        {
            if (!m_effector->IsPaused()) // as the manager does
                m_effector->Update(c.dt);
            seen.push_back(Frame());
        }
        EXPECT_EQ(c.expected, seen);
        EXPECT_EQ(c.pausedAtEnd, m_effector->IsPaused());
        EXPECT_TRUE(m_effector->IsPlaying()) << "only a restart clears the flag";
    }
}

TEST_F(FramesEffectorTest, OneLongUpdateStepsAsManyFramesAsItsTimeHoldsButStopsAtTheEnd)
{
    // keys (0, 0) and (1, 5) on six frames; after the first update one long one.
    const struct
    {
        int mode;
        float dt;
        int frame;   // after the long update
        int next;    // after one more update of 0.2 s
        bool paused; // at the end
    } cases[] = {
        {0, 0.6f, 3, 4, false},                         // within the play: every step counts
        {0, 1.5f, 5, 5, true},                          // the end stops the loop: no overshoot past 5
        {0, 30.0f, 5, 5, true}, {4, 1.5f, 5, 0, false}, // a restart ends it too; the next update starts over
        {8, 1.5f, 3, 2, false},                         // a turn goes on stepping: 5 -> 4 -> 3
        {8, 2.5f, 0, 0, true},                          // back at the start after 2 s: the rest is dropped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " dt " << c.dt);
        Build(6);
        m_effector->SetMode(c.mode);
        m_effector->SetKey(0.0f, 0);
        m_effector->SetKey(1.0f, 5);
        m_effector->AttachToGameObject(m_object.get());
        ASSERT_TRUE(m_effector->Play());
        m_effector->Update(0.0f);
        m_effector->Update(c.dt);
        EXPECT_EQ(c.frame, Frame());
        if (!m_effector->IsPaused())
            m_effector->Update(0.2f);
        EXPECT_EQ(c.next, Frame());
        EXPECT_EQ(c.paused, m_effector->IsPaused());
    }
}

TEST_F(FramesEffectorTest, AnUnreachableKeyCostsOneRoundOfTheFramesPerUpdate)
{
    // Key frame 20 on ten frames at time 0: interval 0, never reached. Each
    // update goes once round the frames (frame count + 1 passes) and returns.
    Build(10);
    m_effector->SetKey(0.0f, 20);
    m_effector->AttachToGameObject(m_object.get());
    ASSERT_TRUE(m_effector->Play());
    EXPECT_EQ(0.0f, m_effector->GetStepInterval());
    int expected = 0;
    for (int i = 0; i < 4; ++i)
    {
        m_effector->Update(0.016f);
        expected = (expected + 11) % 10;
        EXPECT_EQ(expected, Frame()) << "update " << i;
    }
    EXPECT_FALSE(m_effector->IsPaused());
}

TEST_F(FramesEffectorTest, SegmentsOfIntervalZeroEndTheUpdate)
{
    // A single key at time 0 keeps its interval at 0 after every end action,
    // and a key frame the animation cannot show on a zero-length segment is
    // never reached: each update must still return.
    const struct
    {
        int mode;
        float time;
        int frame;
    } cases[] = {{4, 0.0f, 0}, {5, 0.0f, 0}, {12, 0.0f, 0}, {0, 0.0f, 0}, {4, 0.0f, 20}, {0, 0.0f, -3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Build(10);
        m_effector->SetMode(c.mode);
        m_effector->SetKey(c.time, c.frame);
        m_effector->AttachToGameObject(m_object.get());
        ASSERT_TRUE(m_effector->Play());
        for (int i = 0; i < 4; ++i)
            m_effector->Update(0.016f);
        EXPECT_GE(Frame(), 0);
        EXPECT_LT(Frame(), 10);
    }
}

TEST_F(FramesEffectorTest, PlayStartsOverOnlyFromIdleAndNeedsKeysAndATarget)
{
    Build(6, 3);
    EXPECT_FALSE(m_effector->Play()) << "no keys, no parent";
    m_effector->SetKey(0.0f, 0);
    m_effector->SetKey(1.0f, 5);
    EXPECT_FALSE(m_effector->Play()) << "no parent";
    EXPECT_FALSE(m_effector->IsPlaying());
    EXPECT_EQ(3, Frame());

    m_effector->AttachToGameObject(m_object.get());
    ASSERT_TRUE(m_effector->Play());
    m_effector->Update(0.0f);
    m_effector->Update(0.4f);
    EXPECT_EQ(2, Frame());
    EXPECT_TRUE(m_effector->Play()) << "already playing";
    EXPECT_EQ(2, Frame());
    m_effector->Update(0.2f);
    EXPECT_EQ(3, Frame()) << "the position was kept";

    // A finished play-once effector stays finished.
    m_effector->Update(0.4f);
    EXPECT_TRUE(m_effector->IsPaused());
    EXPECT_TRUE(m_effector->Play());
    EXPECT_TRUE(m_effector->IsPaused());
    EXPECT_EQ(5, Frame());
}

TEST_F(FramesEffectorTest, AttachingAndSetModeShowTheStartFrameAndTakeOverTheAnimation)
{
    Build(6, 3);
    m_object->GetAnimation().Resume();
    m_effector->SetMode(1); // no target yet: only stored
    EXPECT_EQ(-1, m_effector->GetDirection());
    EXPECT_EQ(3, Frame());

    m_effector->AttachToGameObject(m_object.get());
    EXPECT_EQ(m_object.get(), m_effector->GetParent());
    EXPECT_FALSE(m_object->GetAnimation().IsPlaying()) << "only the effector moves the frames";
    EXPECT_EQ(5, Frame());
    m_effector->SetMode(8);
    EXPECT_EQ(1, m_effector->GetDirection());
    EXPECT_EQ(0, Frame());

    m_effector->AttachToGameObject(static_cast<CSceneObjectStub*>(nullptr));
    EXPECT_EQ(m_object.get(), m_effector->GetParent());
    EXPECT_EQ(&m_object->GetAnimation(), m_effector->GetTarget());
}

TEST_F(FramesEffectorTest, KeysAreOnePerTimeAndNeedAFiniteTime)
{
    Build(6);
    m_effector->SetKey(0.5f, 3);
    m_effector->SetKey(0.5f, 4);
    m_effector->SetKey(std::nanf(""), 1);
    m_effector->SetKey(-INFINITY, 1);
    const std::map<float, int> expected = {{0.5f, 4}};
    EXPECT_EQ(expected, m_effector->GetKeys());
}

TEST_F(FramesEffectorTest, LeavesAnAnimationAloneOnceItNoLongerLivesUnderItsObject)
{
    Build(6, 2);
    m_effector->SetKey(0.0f, 0);
    m_effector->SetKey(1.0f, 5);
    m_effector->AttachToGameObject(m_object.get());
    ASSERT_TRUE(m_effector->Play());
    m_effector->Update(0.0f);

    CProbe* other = Make("other");
    m_effector->AttachTo(other); // re-parented behind its back
    m_effector->Update(0.4f);
    EXPECT_EQ(0, Frame());
    EXPECT_EQ(nullptr, m_effector->GetTarget());
    m_effector->SetMode(1);
    EXPECT_EQ(0, Frame());

    // The object deleted first: the orphan does nothing at all.
    m_effector->AttachToGameObject(m_object.get());
    m_object.reset();
    m_effector->Update(0.4f);
    m_effector->SetMode(0);
    EXPECT_EQ(nullptr, m_effector->GetParent());
    delete other;
}

TEST_F(FramesEffectorTest, TheFactoryRegistersItAndTheManagerDrivesIt)
{
    Build(5);
    CFramesEffector* effector = CreateFramesEffector();
    ASSERT_NE(nullptr, effector);
    EXPECT_TRUE(effector->IsRegistered());
    EXPECT_FALSE(effector->IsPaused());
    effector->SetKey(0.0f, 0);
    effector->SetKey(1.0f, 4);
    effector->AttachToGameObject(m_object.get());
    ASSERT_TRUE(effector->Play());
    for (int i = 0; i < 6; ++i)
        m_manager->Update(0.25f);
    EXPECT_EQ(4, Frame());
    EXPECT_TRUE(effector->IsPaused());
    effector->Detach(); // the stub is not the manager's: leave it first
}

TEST(FramesEffectorFactoryTest, GivesNothingWithoutAManager)
{
    EXPECT_EQ(nullptr, CreateFramesEffector());
}

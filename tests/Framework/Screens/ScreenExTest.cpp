// The screen base and the screen stack: which screen is current and on the
// modal stack, the once-only end report and its order against destruction,
// the screen's timer, and the animation entities a screen makes.
#include <fstream>

#include "Framework/Animation/Animation.h"
#include "Framework/Core/TextureLoader.h"
#include "Framework/Entities/AnimExEntity.h"
#include "Platform/Hge/ResourceManager.h"
#include "ScreenFixture.h"

namespace
{
using restest::Solid;
using restest::WritePng;

class ScreenStackTest : public ScreenFixture
{
  protected:
    // No controller is active at the start (an earlier test of the process
    // may have left one, such as the game manager); the old one comes back.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_savedActive = CScreenController::GetActive();
        CScreenController::SetActive(nullptr);
    }
    void TearDown() override
    {
        CScreenController::SetActive(m_savedActive);
        ScreenFixture::TearDown();
    }
    CScreenController* m_savedActive = nullptr;

    // Names appear in push order with the top of the stack last, so one string comparison checks
    // both membership and order; an empty stack gives "".
    std::string Stack() const { return Names(m_manager->GetModalStack()); }
};

// These aliases group the tests under separate suite names while sharing one fixture class.
typedef ScreenStackTest ScreenFinishTest;
typedef ScreenStackTest ScreenAnimationTest;
} // namespace

TEST_F(ScreenStackTest, ScreensMadeCurrentInTurnAreListedEachTimeAndTheLastRemainingTakesOver)
{
    CRecController controller(m_journal);
    CRecScreen* a = MakeScreen("A");
    CRecScreen* b = MakeScreen("B");

    controller.SetCurrentScreen(a);
    EXPECT_EQ("A", Names(controller.GetScreens()));
    EXPECT_EQ("A", Stack());
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(&controller, static_cast<CScreenExDelegate*>(a->GetController()));

    controller.SetCurrentScreen(b);
    EXPECT_EQ("A,B", Names(controller.GetScreens()));
    EXPECT_EQ("B", Stack()) << "the old current screen leaves the modal stack";
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());

    controller.SetCurrentScreen(a);
    // Each change of current screen appends to the list, even for a screen already in it, so A now
    // has two entries. The modal stack holds only the current one.
    EXPECT_EQ("A,B,A", Names(controller.GetScreens()));
    EXPECT_EQ("A", Stack());

    // The current one again changes nothing.
    controller.SetCurrentScreen(a);
    EXPECT_EQ("A,B,A", Names(controller.GetScreens()));
    EXPECT_EQ("A", Stack());
    EXPECT_TRUE(a->IsActive());

    // Destroying the current A drops both of its entries; B takes over.
    DestroyNow(a);
    // Both entries have to go, since either one left behind would point at a deleted screen.
    EXPECT_EQ("B", Names(controller.GetScreens()));
    EXPECT_EQ(b, controller.GetCurrentScreen());
    EXPECT_EQ("B", Stack());
    EXPECT_TRUE(b->IsActive());
    // There is no "onfinish:A", because A was never finished explicitly and its report came from
    // the destructor.
    EXPECT_EQ((Journal{"delete:A", "finish:A", "destroyed:A"}), m_journal);
}

TEST_F(ScreenStackTest, NullLeavesNoCurrentScreenAndKeepsTheList)
{
    CRecController controller(m_journal);
    CRecScreen* a = MakeScreen("A");
    controller.SetCurrentScreen(a);
    // Passing null takes A off the modal stack and deactivates it, but its list entry stays.
    controller.SetCurrentScreen(nullptr);
    EXPECT_EQ(nullptr, controller.GetCurrentScreen());
    EXPECT_EQ("", Stack());
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ("A", Names(controller.GetScreens()));

    // A listed screen that is not current goes from the list only.
    DestroyNow(a);
    EXPECT_TRUE(controller.GetScreens().empty());
    EXPECT_EQ(nullptr, controller.GetCurrentScreen());
}

TEST_F(ScreenStackTest, DestroyingTheOnlyCurrentScreenLeavesNoneAndPushesNothing)
{
    CRecController controller(m_journal);
    CRecScreen* other = MakeScreen("pause"); // on the modal stack by other code
    // Pushed straight onto the manager, so the controller's list never contains this screen. After
    // A goes, the controller has no candidate left and pushes nothing; "pause" becomes active only
    // because it is the next one on the stack.
    m_manager->PushModal(other);
    CRecScreen* a = MakeScreen("A");
    controller.SetCurrentScreen(a);
    EXPECT_EQ("pause,A", Stack());

    DestroyNow(a);
    EXPECT_EQ(nullptr, controller.GetCurrentScreen());
    EXPECT_TRUE(controller.GetScreens().empty());
    EXPECT_EQ("pause", Stack());
    EXPECT_TRUE(other->IsActive()) << "the manager hands activation down";
}

TEST_F(ScreenStackTest, TheActiveControllerGivesTheCurrentScreensTimer)
{
    {
        CRecController controller(m_journal);
        EXPECT_EQ(&controller, CScreenController::GetActive());
        EXPECT_EQ(nullptr, CScreenController::GetCurrentScreenTimer());
        CRecScreen* a = MakeScreen("A");
        controller.SetCurrentScreen(a);
        EXPECT_EQ(&a->GetTimer(), CScreenController::GetCurrentScreenTimer());

        // A second controller does not take over by being made.
        CRecController second(m_journal);
        EXPECT_EQ(&controller, CScreenController::GetActive());
        controller.DetachAllScreens();
    }
    // Leaving the block destroyed both controllers. The active pointer must be cleared by then,
    // and the timer lookup must answer null instead of going through a dead controller.
    EXPECT_EQ(nullptr, CScreenController::GetActive());
    EXPECT_EQ(nullptr, CScreenController::GetCurrentScreenTimer());
}

TEST_F(ScreenFinishTest, TheEndIsReportedOnceWhateverEndsTheScreen)
{
    CRecController controller(m_journal);
    CRecScreen* s = MakeScreen("S");
    controller.SetCurrentScreen(s);

    // Only the first call has an effect: the screen's own hook runs, then the controller hears of
    // it. The second finds the screen finished and adds no journal line.
    s->Finish();
    s->Finish();
    EXPECT_TRUE(s->IsFinished());
    EXPECT_EQ((Journal{"onfinish:S", "finish:S"}), m_journal);

    // Destroying a finished screen (fade-out, then deletion) adds nothing.
    s->ScreenDestroy();
    // Ten updates of 0.1 s make one second, which covers the fade-out and the deletion that
    // follows it.
    for (int i = 0; i < 10; ++i)
        m_manager->Update(0.1f);
    EXPECT_EQ((Journal{"onfinish:S", "finish:S", "delete:S", "destroyed:S"}), m_journal);
    EXPECT_EQ("", Stack());
}

TEST_F(ScreenFinishTest, ScreenDestroyFinishesAtOnceAndTheDeletionLater)
{
    CRecController controller(m_journal);
    CRecScreen* s = MakeScreen("S");
    controller.SetCurrentScreen(s);
    s->ScreenDestroy();
    EXPECT_EQ((Journal{"onfinish:S", "finish:S"}), m_journal);
    // The end is reported while the object still exists and is fading out, so the controller may
    // switch screens before the deletion happens.
    EXPECT_TRUE(s->IsHiding());
    for (int i = 0; i < 10; ++i)
        m_manager->Update(0.1f);
    EXPECT_EQ((Journal{"onfinish:S", "finish:S", "delete:S", "destroyed:S"}), m_journal);
}

TEST_F(ScreenFinishTest, AnUnfinishedScreenReportsFromItsDestructorBeforeItsDestructionWithoutTheSubclassHook)
{
    CRecController controller(m_journal);
    CRecScreen* s = MakeScreen("S");
    controller.SetCurrentScreen(s);
    DestroyNow(s);
    // "delete:S" is written by the derived destructor, so the CRecScreen part is already gone when
    // the base destructor reports. A virtual call from there cannot reach CRecScreen::OnFinish,
    // hence no "onfinish:S". The controller still gets its two calls, the finish before the
    // destruction.
    EXPECT_EQ((Journal{"delete:S", "finish:S", "destroyed:S"}), m_journal);
}

TEST_F(ScreenFinishTest, AReplacedScreenStillReportsToTheController)
{
    CRecController controller(m_journal);
    CRecScreen* a = MakeScreen("A");
    CRecScreen* b = MakeScreen("B");
    controller.SetCurrentScreen(a);
    controller.SetCurrentScreen(b);
    // A is no longer current but is still listed, and its link to the controller holds until it is
    // detached or destroyed.
    a->Finish();
    EXPECT_EQ((Journal{"onfinish:A", "finish:A"}), m_journal);
}

TEST_F(ScreenFinishTest, DetachedScreensReportNothing)
{
    CRecController controller(m_journal);
    CRecScreen* a = MakeScreen("A");
    CRecScreen* b = MakeScreen("B");
    controller.SetCurrentScreen(a);
    controller.SetCurrentScreen(b);
    controller.DetachAllScreens();
    EXPECT_EQ("A,B", Names(controller.GetScreens())) << "the list is kept";

    b->Finish();
    DestroyNow(a);
    // B's own hook still runs, as it does not depend on a controller, but no "finish:B" follows.
    // A, destroyed unfinished, leaves only the line from its own destructor.
    EXPECT_EQ((Journal{"onfinish:B", "delete:A"}), m_journal);
}

TEST_F(ScreenFinishTest, ScreensOutlivingTheirControllerReportToNobody)
{
    {
        CRecController controller(m_journal);
        CRecScreen* a = MakeScreen("A");
        CRecScreen* b = MakeScreen("B");
        controller.SetCurrentScreen(a);
        controller.SetCurrentScreen(b);
    }
    // The controller is already gone here, so a screen that still kept a pointer to it would call
    // into a dead object from its destructor. The journal must show the two deletions and no
    // report.
    DeleteManager(); // deletes A and B
    EXPECT_EQ((Journal{"delete:A", "delete:B"}), m_journal);
}

TEST_F(ScreenFinishTest, DetachedEntriesAreNeverUsedAgain)
{
    CRecController controller(m_journal);
    CRecScreen* a = MakeScreen("A");
    controller.SetCurrentScreen(a);
    controller.DetachAllScreens();
    EXPECT_EQ(nullptr, controller.GetCurrentScreen());
    DestroyNow(a); // unannounced: its entry now points at freed memory

    // A screen made current later and destroyed does not hand over to it.
    CRecScreen* c = MakeScreen("C");
    controller.SetCurrentScreen(c);
    DestroyNow(c);
    EXPECT_EQ(nullptr, controller.GetCurrentScreen());
    EXPECT_EQ("", Stack());
    // A has no "finish" or "destroyed" line because detaching cut its link. C was made current
    // afterwards and has both, so detaching does not stop the controller from taking on new
    // screens.
    EXPECT_EQ((Journal{"delete:A", "delete:C", "finish:C", "destroyed:C"}), m_journal);
}

TEST_F(ScreenStackTest, TimerRunsWithTheScreenUnlessHeld)
{
    CRecScreen* s = MakeScreen("S");
    int fired = 0;
    s->GetTimer().Add([&fired] { ++fired; }, 0.5f, "test", false, 0.0f, -1.0f);

    // Held time must not count. The three updates add up to 0.9 s, so without the hold the 0.5 s
    // delay would have run out here.
    s->GetTimer().SetHold(true);
    for (int i = 0; i < 3; ++i)
        m_manager->Update(0.3f);
    EXPECT_EQ(0, fired);

    // The delay runs out in the second update, the call comes in the third.
    s->GetTimer().SetHold(false);
    for (int i = 0; i < 3; ++i)
        m_manager->Update(0.3f);
    EXPECT_EQ(1, fired);
}

TEST_F(ScreenStackTest, ShowRunsTheHookThenFadesInAndButtonPressesReachOneHandler)
{
    CRecScreen* s = MakeScreen("S");
    s->SetOpacity(0);
    s->Show();
    EXPECT_EQ((Journal{"onshow:S"}), m_journal);
    // No update has run since Show, so the fade-in from zero opacity is still under way.
    EXPECT_TRUE(s->IsShowing());

    // A press reported through the listener interface and a key-mapped one.
    ZelvoFramework::CButtonListener* listener = s;
    listener->OnButtonPressed("ok");
    // The release adds no entry, so a full click gives a single "press:ok".
    listener->OnButtonReleased("ok");
    EXPECT_EQ((Journal{"onshow:S", "press:ok"}), m_journal);
}

TEST_F(ScreenAnimationTest, CreateAnimationRecordsEachAnimationAndTheTexturesGoWithTheScreen)
{
    WritePng(Path("logo.png"), 32, 16, Solid(0xFFFF0000));
    CRecScreen* s = MakeScreen("S");
    CAnimExEntity* first = s->CreateAnimation(Path("logo.png"));
    CAnimExEntity* second = s->CreateAnimation(Path("logo.png"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->GetAnimation());
    EXPECT_TRUE(first->IsRegistered());
    EXPECT_EQ(s, first->GetParent());
    EXPECT_EQ(2u, s->GetAnimations().size());
    EXPECT_EQ(first->GetAnimation(), s->GetAnimations()[0]);
    EXPECT_EQ(second->GetAnimation(), s->GetAnimations()[1]);
    // The width comes from the 32 by 16 image itself, as no size was passed in.
    EXPECT_EQ(32.0f, first->GetAnimation()->GetWidth());

    const HTEXTURE tex = first->GetAnimation()->GetTexture();
    // A live texture reports a positive width and a freed one 0, so the raw handle serves as a
    // probe once the animations are gone.
    ASSERT_GT(m_hge->Texture_GetWidth(tex), 0);
    const CAnimation* animation = s->GetAnimations()[0];
    // One reference for each of the two animations made from the same file.
    EXPECT_EQ(2, animation->m_texture.GetHolder()->GetRefCount());

    // A missing file: the cache's error, and nothing is made.
    const size_t pending = m_manager->GetPendingEntities().size();
    EXPECT_THROW(s->CreateAnimation(Path("missing.png")), CTextureNameError);
    EXPECT_EQ(pending, m_manager->GetPendingEntities().size());
    EXPECT_EQ(2u, s->GetAnimations().size());

    // Merges the new animation entities from the pending list into the entity list before their
    // parent is destroyed.
    m_manager->Update(0);
    DestroyNow(s); // its children are marked with it and go in the same pass
    EXPECT_EQ(0, m_hge->Texture_GetWidth(tex)) << "the last reference freed the texture";
}

TEST_F(ScreenAnimationTest, AnEntityMovedToAnotherParentKeepsItsTextureAfterTheScreenGoes)
{
    WritePng(Path("logo.png"), 8, 8, Solid(0xFF00FF00));
    CRecScreen* s = MakeScreen("S");
    CRecScreen* other = MakeScreen("other");
    CAnimExEntity* moved = s->CreateAnimation(Path("logo.png"));
    CAnimExEntity* stays = s->CreateAnimation(Path("logo.png"));
    // Moving the entity changes which parent takes it down, but not the first screen's record of
    // its animation, which is still listed there below.
    moved->AttachTo(other);
    const HTEXTURE tex = moved->GetAnimation()->GetTexture();
    m_manager->Update(0);

    // One entity deleted before the screen leaves the record list.
    DestroyNow(stays);
    ASSERT_EQ(1u, s->GetAnimations().size());
    EXPECT_EQ(moved->GetAnimation(), s->GetAnimations()[0]);

    DestroyNow(s);
    ASSERT_GT(m_hge->Texture_GetWidth(tex), 0);
    EXPECT_EQ(tex, moved->GetAnimation()->GetTexture());
    // The animation must go on working from its own texture reference, with nothing borrowed from
    // the deleted screen.
    moved->Update(0.1f);

    DestroyNow(other);
    // The moved entity went with its new parent and held the last reference, so the texture is
    // freed only now.
    EXPECT_EQ(0, m_hge->Texture_GetWidth(tex));
}

TEST_F(ScreenAnimationTest, CreateAnimationByRefCopiesTheDeclaredAnimationAndSurvivesAnUnknownName)
{
    WritePng(Path("strip.png"), 64, 16, Solid(0xFFFFFFFF));
    {
        // The block closes the stream, so the whole text is on disk before the resource manager
        // reads the file.
        std::ofstream res(Path("screen.res"));
        res << "Texture strip { filename = " << Path("strip.png") << " }\n"
            << "Animation Walk { texture = strip; rect = 0,0,16,16; frames = 4; fps = 8 }\n";
    }
    m_engine->m_hgeResources = new hgeResourceManager(Path("screen.res").c_str());
    hgeAnimation* declared = m_engine->m_hgeResources->GetAnimation("Walk");
    ASSERT_NE(nullptr, declared);

    CRecScreen* s = MakeScreen("S");
    CAnimExEntity* walk = s->CreateAnimationByRef("Walk");
    ASSERT_NE(nullptr, walk->GetAnimation());
    EXPECT_NE(declared, walk->GetAnimation()) << "an owned copy, not the shared one";
    EXPECT_EQ(4, walk->GetAnimation()->GetFrames());
    EXPECT_EQ(s, walk->GetParent());
    EXPECT_TRUE(walk->IsRegistered());

    CAnimExEntity* unknown = s->CreateAnimationByRef("NoSuchAnimation");
    ASSERT_NE(nullptr, unknown);
    // An unknown name still yields an attached entity, only without an animation, so a caller gets
    // an object to work with and the name goes to the log.
    EXPECT_EQ(nullptr, unknown->GetAnimation());
    EXPECT_EQ(s, unknown->GetParent());
    EXPECT_TRUE(LogHas("NoSuchAnimation"));
    // Creation by name records nothing, not even the copy of "Walk" that was found, unlike
    // CreateAnimation with a file path.
    EXPECT_TRUE(s->GetAnimations().empty());

    // The entity without an animation has to come through an update and its destruction just like
    // the other one.
    m_manager->Update(0.1f);
    DestroyNow(s);
}

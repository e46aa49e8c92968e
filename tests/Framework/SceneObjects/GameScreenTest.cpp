// The game screen's object table: names, namesakes, removal and deletion,
// and that neither side keeps a pointer to the other once one is gone; the
// script views of the screen, the scene object and the effectors that
// attach to scene objects.
#include "Framework/Animation/AutoRegisterAnimationEffector.h"
#include "Framework/Animation/FramesEffector.h"
#include "Framework/SceneObjects/SceneFixture.h"
#include "Framework/Script/ScriptManager.h"
#include "Screens/GameScreen.h"

using namespace scenetest;

namespace
{
// Every object in these tests is made by a screen and sits at the same point, so namesakes overlap
// and a hit test has to choose between them. Objects and screens are freed in two steps: Destroy
// or DeleteObject marks them dead, and the fixture's DeleteDestroyed or a manager update frees
// them. Between the two steps a raw pointer can still be asked whether its object is alive.
class GameScreenTest : public SceneFixture
{
  protected:
    // Only the name and the angle vary. The angle is in degrees, the position is (100, 100), z is
    // 0 and both scales are 1.
    CGameObject* Create(CGameScreen* screen, const std::string& name, float angle = 0.0f)
    {
        return screen->CreateObject(name, MakeAnimation(8, 8, Opaque()), 100, 100, 0, angle, 1, 1);
    }
};
} // namespace

TEST_F(GameScreenTest, NamesakesAreAllListedAndTheFirstKeepsTheName)
{
    CGameScreen* screen = new CGameScreen("s");
    CGameObject* first = Create(screen, "twin");
    CGameObject* second = Create(screen, "twin");
    EXPECT_EQ((std::list<CGameObject*>{first, second}), screen->GetObjectList());
    EXPECT_EQ(first, screen->GetObject("twin"));
    // Both objects have the same place and z, so the later one in the list counts as the top one.
    EXPECT_EQ(second, FindTopObjectAt(100, 100, screen->GetObjectList(), {})) << "both are hit-tested";

    // Deleting the second namesake keeps the first findable.
    second->Destroy();
    // Destroy alone frees nothing; the list is compared only after the deletion has run.
    DeleteDestroyed();
    EXPECT_EQ(first, screen->GetObject("twin"));
    EXPECT_EQ(std::list<CGameObject*>{first}, screen->GetObjectList());

    CGameObject* third = Create(screen, "twin");
    // The list is now first, third, while the name still leads to first. Removing by name takes
    // out first together with the name entry, so third stays listed but can no longer be found as
    // "twin".
    screen->RemoveObject("twin");
    EXPECT_EQ(std::list<CGameObject*>{third}, screen->GetObjectList()) << "RemoveObject takes the first";
    EXPECT_FALSE(screen->HasObject("twin"));
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(nullptr, first->GetParent());
    EXPECT_EQ(nullptr, first->GetScreen());
    // A removed object has no parent that would take it along, so the test has to destroy it.
    first->Destroy();
}

TEST_F(GameScreenTest, AMissingNameLeavesANullEntryThatALaterObjectCannotReplace)
{
    CGameScreen* screen = new CGameScreen("s");
    EXPECT_FALSE(screen->HasObject("ghost"));
    // Looking up an unknown name stores a null entry under it, which is why HasObject is false
    // before this call and true after it. HasObject itself adds nothing.
    EXPECT_EQ(nullptr, screen->GetObject("ghost"));
    EXPECT_TRUE(screen->HasObject("ghost"));
    // The null entry already holds the name, so the new object enters the list but not the lookup
    // by name.
    CGameObject* late = Create(screen, "ghost");
    EXPECT_EQ(nullptr, screen->GetObject("ghost"));
    EXPECT_EQ(std::list<CGameObject*>{late}, screen->GetObjectList());
    // Remove and delete of a null or missing entry: a Warning, nothing else.
    screen->RemoveObject("ghost");
    screen->DeleteObject("nobody");
    // The log may hold the quotes escaped for HTML, so either spelling counts.
    EXPECT_TRUE(LogHas("holds no object named &quot;ghost&quot; to remove") ||
                LogHas("holds no object named \"ghost\" to remove"));
    EXPECT_TRUE(late->IsAlive());
    EXPECT_EQ(std::list<CGameObject*>{late}, screen->GetObjectList());
}

TEST_F(GameScreenTest, TheAngleIsGivenInDegreesAndStoredInSinglePrecisionRadians)
{
    CGameScreen* screen = new CGameScreen("s");
    // The comparison is exact: 90 degrees must come out as the float nearest to pi / 2, not merely
    // close to it.
    EXPECT_EQ(1.5707964f, Create(screen, "a", 90)->GetAngle());
    EXPECT_EQ(0.0f, Create(screen, "b", 0)->GetAngle());
    CGameObject* c = Create(screen, "c");
    EXPECT_EQ(screen, c->GetParent());
    EXPECT_EQ(screen, c->GetScreen());
}

TEST_F(GameScreenTest, ARemovedObjectOutlivesItsScreen)
{
    CGameScreen* screen = new CGameScreen("s");
    CGameObject* object = Create(screen, "o");
    // Removal clears the object's parent at once, so the screen's end below must not reach the
    // object.
    screen->RemoveObject("o");
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(nullptr, object->GetParent());
    EXPECT_TRUE(screen->GetObjectList().empty());
    screen->Destroy();
    DeleteDestroyed();
    EXPECT_TRUE(object->IsAlive());
    EXPECT_EQ(nullptr, object->GetScreen());
    object->Destroy();
    DeleteDestroyed(); // AddressSanitizer: no visit to the freed screen
}

TEST_F(GameScreenTest, ADestroyedScreenLeavesNoObjectPointingAtItAndTheyDieWithIt)
{
    CGameScreen* screen = new CGameScreen("s");
    CGameObject* a = Create(screen, "a");
    CGameObject* b = Create(screen, "b");
    // Handles test false once their objects are gone, where raw pointers would dangle after the
    // update below.
    CGameObjectHandle ha(a), hb(b);
    DeleteDestroyed();
    screen->Destroy();
    m_manager->Update(0);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
}

TEST_F(GameScreenTest, DeleteObjectDestroysAndAnObjectDeletedBehindTheScreensBackLeavesIt)
{
    CGameScreen* screen = new CGameScreen("s");
    CGameObject* a = Create(screen, "a");
    CGameObject* b = Create(screen, "b");
    // The name disappears at once, while the object is only marked dead, so reading it on the next
    // line is still valid.
    screen->DeleteObject("a");
    EXPECT_FALSE(a->IsAlive());
    EXPECT_FALSE(screen->HasObject("a"));
    // The screen is not told of this call; its entry for "b" has to be gone by the time the object
    // has been deleted.
    b->Destroy(); // a script's obj:Destroy()
    DeleteDestroyed();
    EXPECT_FALSE(screen->HasObject("b"));
    EXPECT_TRUE(screen->GetObjectList().empty());
}

TEST_F(GameScreenTest, ScriptsCreateFindAndRemoveObjectsAndAttachEffectorsToThem)
{
    CGameScreen* screen = new CGameScreen("s");
    CScriptManager::GetInstance()->SetGlobal("scr", screen);
    const HTEXTURE texture = MakeTexture(8, 8, Opaque());
    (void)texture;
    CGameObject* object = Create(screen, "pic");
    m_manager->Update(0); // merged: found by name
    // The globals starting with "ok_" carry the script's results back to the checks below. An
    // opacity of 2 is cut to the maximum of 1.
    Run("local o = scr:GetObject('pic')\n"
        "ok_found = o ~= nil and scr:HasObject('pic') and not scr:HasObject('other')\n"
        "o:SetMaxOpacity(2)\n"
        "ok_max = o:GetMaxOpacity() == 1\n"
        "ok_ps = not o:HasParticleSystem()\n"
        "o:ResetParticleSystem()\n"
        "ok_anim = o:GetAnimation():GetWidth() == 8\n"
        "o:SetClipping(1, 2, 3, 4)\n"
        "fx = CreateFramesEffector()\n"
        "fx:AttachToGameObject(o)\n"
        "ae = CreateAnimationEffector()\n"
        "ae:AttachTo(o)\n"
        "ae2 = CreateAnimationEffector()\n"
        "ae2:AttachTo(scr)\n"
        "ae2:AttachTo('s.pic')\n");
    EXPECT_EQ("true", Global("ok_found"));
    EXPECT_EQ("true", Global("ok_max"));
    EXPECT_EQ("true", Global("ok_ps"));
    EXPECT_EQ("true", Global("ok_anim"));
    // Shows that SetClipping in the script reached this very object.
    ASSERT_NE(nullptr, object->GetClipRect());
    // The frames effector steps the object's own animation, under the object.
    bool framesFound = false;
    int effectorsUnderObject = 0;
    for (ZelvoFramework::CEntity* child : object->GetChildren())
    {
        if (CFramesEffector* fx = dynamic_cast<CFramesEffector*>(child))
        {
            framesFound = true;
            // Addresses are compared, so an effector working on a copy of the animation would
            // fail.
            EXPECT_EQ(&object->GetAnimation(), fx->GetTarget());
        }
        effectorsUnderObject += dynamic_cast<CAutoRegisterAnimationEffector*>(child) != nullptr;
    }
    EXPECT_TRUE(framesFound);
    // The scene object overload and the name overload both reach the object.
    EXPECT_EQ(2, effectorsUnderObject);
    EXPECT_EQ(0, ConsoleErrors("Lua error")) << (m_console.empty() ? "" : m_console.front());

    // A bad animation is a script error, nothing created.
    Run("ok_nil = pcall(function() scr:CreateObject('bad', nil, 0, 0, 0, 0, 1, 1) end)\n"
        "ok_shared = pcall(function() scr:CreateObject('bad', scr:GetObject('pic'):GetAnimation(), 0, 0, 0, "
        "0, 1, 1) end)\n"
        "scr:DeleteObject('pic')\n");
    // pcall returns false when the called function raises an error. Both a nil animation and one
    // that already belongs to "pic" are refused.
    EXPECT_EQ("false", Global("ok_nil"));
    EXPECT_EQ("false", Global("ok_shared"));
    EXPECT_FALSE(screen->HasObject("bad"));
    EXPECT_FALSE(object->IsAlive());
    // Drops the script's references to the screen and the effectors before the test ends.
    Run("scr = nil fx = nil ae = nil ae2 = nil");
}

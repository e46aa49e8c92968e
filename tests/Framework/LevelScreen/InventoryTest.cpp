// The demo level's tool bar: slots from the anchor (shifting on removal,
// rotated with the anchor, eight per anchor call), flights to a slot, tools
// out of the scene's hit test, the "SOSGreen" hint and tools deleted through
// either container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Platform/Test/TestApi.h"
#include "Framework/LevelScreen/LevelRun.h"

using leveltest::CLevelRun;
using leveltest::CurrentLevel;
using leveltest::DemoLog;
using leveltest::Lua;

namespace
{
// Has no null check, so it may be used only in turns where the demo level is already current.
CInventory* Inventory()
{
    return CurrentLevel()->GetInventory();
}

// A new scene object, picked up as a tool (placed at once).
void PickUp(const std::string& name, bool withIcon = false)
{
    // Both objects start as ordinary scene objects and become a tool through OnToolFound. The
    // optional icon is named after the tool with "_icon" added, so each call in a level needs a
    // new name. A script that runs without trouble gives back an empty string, which is what the
    // check at the end expects.
    std::string chunk =
        "local t = play_field:CreateObject('" + name +
        "', CreateAnimationByTextureName('data/Texture/Level/coin.png'), 300, 300, 5, 0, 0.5, 0.5)\n";
    if (withIcon)
        chunk +=
            "local i = play_field:CreateObject('" + name +
            "_icon', CreateAnimationByTextureName('data/Texture/Level/star.png'), 320, 300, 5, 0, 0.5, 0.5)\n"
            "play_field:OnToolFound('" +
            name + "', t, i)";
    else
        chunk += "play_field:OnToolFound('" + name + "', t, nil)";
    EXPECT_EQ("", Lua(chunk)) << name;
}

// Position relative to the anchor, not the screen: slot n, counted from 0, lies at -95 * (n + 1).
// The tool must exist, as its pointer is used unchecked.
float LocalX(const std::string& name)
{
    return Inventory()->GetToolInfo(name).m_tool->GetX();
}

// Matches plain text, so a name that begins with the searched one counts too: "lamp" is also found
// in "lamp2".
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
} // namespace

TEST(Inventory, SlotsShiftReturnOverflowAndTurnWithTheAnchor)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // Steps are queued here and carried out by run.Run(); the level is first used two turns after
    // it is requested.
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(3,
           []
           {
               ASSERT_NE(nullptr, CurrentLevel());
               EXPECT_TRUE(Inventory()->HasTools()); // true: there is no tool
               ASSERT_EQ(8u, Inventory()->GetSlots().size());
               PickUp("t1");
               EXPECT_FALSE(Inventory()->HasTools());
               PickUp("t2");
               PickUp("t3");
               EXPECT_FLOAT_EQ(-95.0f, LocalX("t1"));
               EXPECT_FLOAT_EQ(-190.0f, LocalX("t2"));
               EXPECT_FLOAT_EQ(-285.0f, LocalX("t3"));
               // Off the level's lists, never hit by the scene.
               CGameObject* t1 = Inventory()->GetToolInfo("t1").m_tool;
               const auto& levelList = CurrentLevel()->GetObjectList();
               EXPECT_EQ(levelList.end(), std::find(levelList.begin(), levelList.end(), t1));
               // Asks at the tool's own screen position, where a tool still in the scene's hit
               // test would be found.
               EXPECT_EQ(nullptr, CurrentLevel()->GetPlayField()->FindObjectByPos(
                                      hgeVector(t1->GetScrX(), t1->GetScrY())));
               EXPECT_EQ(t1->GetScrX(), Inventory()->GetAnchor()->GetScrX() - 95.0f);

               // Removing the first passes the later names forward; no picture moves.
               Inventory()->RemoveTool("t1");
               auto slot = Inventory()->GetSlots().begin();
               EXPECT_EQ("t2", slot->name);
               EXPECT_EQ("t3", (++slot)->name);
               EXPECT_EQ("", (++slot)->name);
               EXPECT_FLOAT_EQ(-190.0f, LocalX("t2"));
               PickUp("t4");
               EXPECT_FLOAT_EQ(-285.0f, LocalX("t4"));
               // A duration of 0 places the tool within the call, so the new position can be read
               // on the next line.
               Inventory()->MoveToolToFreeSlot("t2", 0);
               EXPECT_FLOAT_EQ(-95.0f, LocalX("t2")); // its own slot
               // t2, t3 and t4 hold three slots and t5 to t9 take the other five, so t9 gets the
               // eighth at -95 * 8 = -760 and t10 finds none.
               for (int i = 5; i <= 10; ++i)
                   PickUp("t" + std::to_string(i));
               EXPECT_FLOAT_EQ(-760.0f, LocalX("t9"));
               // Eight slots taken: the ninth tool hangs at the anchor itself.
               EXPECT_FLOAT_EQ(0.0f, LocalX("t10"));
               EXPECT_FLOAT_EQ(0.0f, Inventory()->GetToolInfo("t10").m_tool->GetY());

               // A second anchor, turned a quarter: eight more slots, 95 px above it.
               EXPECT_EQ("", Lua("turned = level_inventory:CreateObject('turned', "
                                 "CreateAnimationByTextureName('data/Texture/Level/tool_anchor.png'), 500, "
                                 "400, 301, 90, 1, 1)\n"
                                 "level_inventory:SetToolsAnchor(turned)"));
               // The first anchor's eight slots stay in the list, and the new eight are added to
               // them.
               EXPECT_EQ(16u, Inventory()->GetSlots().size());
               PickUp("t11");
               CGameObject* t10 = Inventory()->GetToolInfo("t11").m_tool;
               CGameObject* turned = Inventory()->GetAnchor();
               // The slot offset (-95, 0) turned by 90 degrees becomes (0, -95), which is up on
               // the screen. The tolerance covers the rounding of the rotation. The pointer t10
               // holds the tool t11 here.
               EXPECT_NEAR(turned->GetScrX(), t10->GetScrX(), 1e-3);
               EXPECT_NEAR(turned->GetScrY() - 95.0f, t10->GetScrY(), 1e-3);
               // Without an anchor-able slot index: a script error, nothing moved.
               EXPECT_EQ(0u, Lua("return level_inventory:GetToolPosition(99)").find("error: "));
           });
    run.Run();
}

// Starts a second flight while the first is under way and counts the reattach callbacks. Picking
// the tool up logs one and the finished second flight another, so a total of 3 would mean that the
// replaced flight had run its ending too.
TEST(Inventory, ASecondFlightEndsTheFirstUnrun)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(3,
           []
           {
               PickUp("lamp", true);
               EXPECT_EQ(1, Count(DemoLog(), "ReattachToolToInventory lamp"));
               CInventory::ToolInfo& info = Inventory()->GetToolInfo("lamp");
               // With an icon given, the icon is what shows in the bar and the tool itself stays
               // hidden; the same must hold after the flights.
               EXPECT_FALSE(info.m_tool->IsVisible());
               EXPECT_TRUE(info.m_icon->IsVisible());
               // Moves the tool off its slot so that the flight has a distance to cover.
               Inventory()->GetToolInfo("lamp").m_tool->SetXY(-400, 200);
               Inventory()->MoveToolToFreeSlot("lamp", 0.5f);
               EXPECT_TRUE(Inventory()->IsToolMoving("lamp"));
           });
    // At 0.05 s a turn the first flight is about 0.2 s into its 0.5 s. The second needs some ten
    // turns from here, so it is over well before the check in turn 25.
    run.At(7, [] { Inventory()->MoveToolToFreeSlot("lamp", 0.5f); });
    run.At(25,
           []
           {
               EXPECT_FALSE(Inventory()->IsToolMoving("lamp"));
               EXPECT_EQ(2, Count(DemoLog(), "ReattachToolToInventory lamp"));
               CInventory::ToolInfo& info = Inventory()->GetToolInfo("lamp");
               EXPECT_NEAR(-95.0f, info.m_tool->GetX(), 1e-3);
               EXPECT_NEAR(0.0f, info.m_tool->GetY(), 1e-3);
               EXPECT_FALSE(info.m_tool->IsVisible());
               EXPECT_TRUE(info.m_icon->IsVisible());
           });
    run.Run();
}

TEST(Inventory, SosGreenHintsAndToolsDeletedThroughEitherContainerLeaveNothingBehind)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    // The steps capture these by reference and run only inside run.Run(), so they must live
    // outside the lambdas.
    float x = 0, y = 0;
    run.At(1, [] { Lua("load_level('demo')"); });
    run.At(3,
           [&]
           {
               CurrentLevel()->GetPanel()->SetDelayTimer(30);
               Inventory()->ButtonPress("SOSGreen");
               // The hint from "SOSGreen" must leave the panel's delay timer as it was set.
               EXPECT_FLOAT_EQ(30.0f, CurrentLevel()->GetPanel()->GetDelayTimer());
               PickUp("a");
               PickUp("b");
               CGameObject* a = Inventory()->GetToolInfo("a").m_tool;
               x = a->GetScrX();
               y = a->GetScrY();
               // Puts the mouse over "a", so that the tool deleted later is the very one the
               // inventory holds as under the mouse. The check waits until turn 5, when the move
               // has been handled.
               platform::test::InjectMouseMove(x, y);
           });
    run.At(5,
           [&]
           {
               EXPECT_EQ(Inventory()->GetToolInfo("a").m_tool, Inventory()->GetObjectUnderMouse());
               // One tool is deleted through the scene and the other through the inventory; both
               // ways must clear the inventory's pointers.
               EXPECT_EQ("", Lua("play_field:DeleteObject('a') level_inventory:DeleteObject('b')"));
           });
    run.At(9,
           [&]
           {
               EXPECT_EQ(nullptr, Inventory()->GetToolInfo("a").m_tool);
               EXPECT_EQ(nullptr, Inventory()->GetToolInfo("b").m_tool);
               // Another object may lie under the mouse by now, so the name is compared; no object
               // at all counts as an empty name.
               EXPECT_NE(Inventory()->GetObjectUnderMouse() ? Inventory()->GetObjectUnderMouse()->GetName()
                                                            : "",
                         "a");
               // Removing a tool by name must also work once its object is gone.
               Inventory()->RemoveTool("a");
               Inventory()->RemoveTool("b");
           });
    run.Run();
    // The hint chose among the task objects (the log escapes its text for HTML).
    EXPECT_NE(std::string::npos, run.Harness().HtmlLog().find("obj-&gt;GetName() = "));
}

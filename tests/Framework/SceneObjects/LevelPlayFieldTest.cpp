// The play field inside a real level (the headless game, the game folder's
// panel and tool bar scripts, a scene script of the test's own): hint
// targets among the task objects, the inventory covering the scene, and no
// pointer to the level or the play field left once the level is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Framework/Animation/Animation.h"
#include "Framework/LevelScreen/LevelRun.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Platform/Test/TestApi.h"
#include "Screens/Level/PlayField/GameObject.h"

using leveltest::CLevelRun;
using leveltest::Lua;

namespace
{
// Four 16 x 16 objects on a row at y 400: "a", "b" and the hidden "h" are
// task objects, "x" is not.
void WriteScene(const std::string& dir)
{
    restest::WritePng(dir + "/box.png", 16, 16, restest::Solid(0xFFFFFFFFu));
    std::ofstream(dir + "/scene.lua")
        << "local T = [[" << dir << "/box.png]]\n"
        << "function OnSceneLoad(pf)\n"
           "  for i, n in ipairs({'a', 'b', 'x', 'h'}) do\n"
           "    pf:CreateObject(n, CreateAnimationByTextureName(T), 100 * i, 400, 10, 0, 1, 1)\n"
           "  end\n"
           "  pf:GetObject('h'):SetVisible(false)\n"
           "  local task = CTask('SCENE_TEST_ONE', 'SCENE_TEST_MANY')\n"
           "  task:AddObject('a') task:AddObject('b') task:AddObject('h')\n"
           "  pf:GetLevelScreen():AddTask(task)\n"
           "end\n"
           "function GetAdditionalHintObjects(list) for _, n in ipairs(extra or {}) do list:push_back(n) end "
           "end\n"
           "function GetHintZ(o) return 200 end\n"
           "function OnSceneFree(pf) free_level = tostring(pf:GetLevelScreen()) end\n"
           "function OnMouseMove() end function OnUpdate() end function DefaultOnObjectMouseEnter() end\n"
           "function OnObjectMouseEnter(o) end function OnObjectMouseLeave(o) end\n"
           "function OnObjectMouseDown(o) end function OnObjectMouseUp(o) end\n"
           "function OnToolFound(o) end function OnSetTool(n) end function OnToolApply(t, o) end\n"
           "function OnObjectRightMouseDown(o) end function OnObjectRightMouseUp(o) end\n"
           "function OnObjectFound(o) end function OnLastItemFound() end\n"
           "function OnObjectReachPanel(o) end function OnAllItemsFound() end function LevelLoaded(l) end\n";
}

// The names ShowHint picks in n runs, in order.
std::vector<std::string> Hints(CPlayField* field, int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
    {
        field->ShowHint();
        names.push_back(field->GetHintedObject() ? field->GetHintedObject()->GetName() : "none");
    }
    return names;
}
} // namespace

TEST(LevelPlayField, HintTargetsAreVisibleTaskObjectsLessTheListedOnesWithAFallback)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    const std::string dir = run.Harness().SaveRoot();
    WriteScene(dir);
    CLevelScreen* level = nullptr;
    run.At(2, [&] { level = LoadLevel(dir + "/scene.lua"); });
    run.At(4,
           [&]
           {
               ASSERT_NE(nullptr, level);
               CPlayField* field = level->GetPlayField();
               ASSERT_NE(nullptr, field);
               ASSERT_EQ(4u, field->GetObjectList().size());
               // Two candidates: never the same one twice in a row, never "x" or the hidden "h".
               const std::vector<std::string> both = Hints(field, 100);
               for (size_t i = 0; i < both.size(); ++i)
               {
                   EXPECT_TRUE(both[i] == "a" || both[i] == "b") << both[i];
                   if (i > 0)
                   {
                       EXPECT_NE(both[i - 1], both[i]) << "run " << i;
                   }
               }
               // A listed name is dropped from the candidates.
               Lua("extra = {'a'}");
               for (const std::string& name : Hints(field, 5))
                   EXPECT_EQ("b", name);
               // Every candidate listed: the listed objects themselves, in turn.
               Lua("extra = {'x', 'a', 'b', 'nobody'}");
               const std::vector<std::string> listed = Hints(field, 30);
               for (size_t i = 1; i < listed.size(); ++i)
                   EXPECT_NE(listed[i - 1], listed[i]);
               EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "x"));
               Lua("extra = nil");
           });
    run.Run();
    // The log holds text escaped for HTML.
    EXPECT_NE(std::string::npos, run.Harness().HtmlLog().find("obj-&gt;GetName() = a"));
    EXPECT_EQ(std::string::npos, run.Harness().HtmlLog().find("obj-&gt;GetName() = x"));
    run.Harness().Shutdown();
}

TEST(LevelPlayField, AnInventoryObjectCoversTheSceneUnlessAnotherToolIsInHand)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    const std::string dir = run.Harness().SaveRoot();
    WriteScene(dir);
    CLevelScreen* level = nullptr;
    CPlayField* field = nullptr;
    run.At(2,
           [&]
           {
               level = LoadLevel(dir + "/scene.lua");
               field = level->GetPlayField();
               // An inventory picture over "a" (the inventory sits at (-4, -4)).
               level->GetInventory()->CreateObject("icon", CreateAnimationByTextureName(dir + "/box.png"),
                                                   104, 404, 10, 0, 1, 1);
               platform::test::InjectMouseMove(100, 400);
           });
    run.At(5,
           [&]
           {
               EXPECT_EQ("icon", level->GetInventory()->GetObjectUnderMouse()
                                     ? level->GetInventory()->GetObjectUnderMouse()->GetName()
                                     : std::string("null"));
               EXPECT_EQ(nullptr, field->GetObjectUnderMouse()) << "no tool: the inventory covers the scene";
               // "x" becomes a tool in hand; the mouse is over another inventory object.
               field->OnToolFound("wand", field->GetObject("x"), nullptr);
               field->SetTool("wand");
               EXPECT_EQ("wand", field->GetTool());
           });
    run.At(7,
           [&]
           {
               ASSERT_NE(nullptr, field->GetObjectUnderMouse());
               EXPECT_EQ("a", field->GetObjectUnderMouse()->GetName());
               // An unknown tool name is refused and changes nothing.
               field->SetTool("nothing");
               EXPECT_EQ("wand", field->GetTool());
           });
    run.Run();
    run.Harness().Shutdown();
}

TEST(LevelPlayField, NothingPointsAtTheLevelOrThePlayFieldOnceTheLevelIsGone)
{
    CLevelRun run;
    ASSERT_TRUE(run.Boot());
    const std::string dir = run.Harness().SaveRoot();
    WriteScene(dir);
    CLevelScreen* level = nullptr;
    run.At(2, [&] { level = LoadLevel(dir + "/scene.lua"); });
    run.At(4,
           [&]
           {
               EXPECT_EQ("true", Lua("return play_field ~= nil and play_field:GetLevelScreen() ~= nil"));
               // A found object is in flight when the level goes.
               level->GetPlayField()->OnObjectFound(level->GetPlayField()->GetObject("a"));
               Lua("probe = 'unset' GTimerDoString('probe = tostring(play_field)', 0.2)");
               level->Destroy();
           });
    run.At(12, [&] {});
    run.Run();
    EXPECT_EQ("nil", Lua("return free_level"));
    EXPECT_EQ("nil", Lua("return probe"));
    const std::string log = run.Harness().HtmlLog();
    const size_t error = log.find("Lua error: ");
    EXPECT_EQ(std::string::npos, error)
        << log.substr(error == std::string::npos ? 0 : (error > 1500 ? error - 1500 : 0), 1800);
    run.Harness().Shutdown();
}

// Every row of the ordered start-up list declares the script names it stands
// for, under the registration's own name: a dropped or misspelt name fails.
#include <map>
#include <string>
#include <vector>

#include "ScriptFixture.h"

namespace
{
// Checks that the script names promised by the start-up registrations exist in the fixture's Lua
// state. Rows() is the hand-kept table of expected names, keyed by row number. The test walks the
// program's list, looks up each registration by number, and runs small Lua chunks that put the
// kind of a name into the global _kind, which it reads back and compares. The lookup goes from
// list to table, so a table row whose number the list lacks is passed over, while a listed number
// the table lacks stops the test.
struct SRow
{
    // Compared as text with the registration's function field, so renaming a binding function
    // means changing it here too.
    const char* function;
    // Names as scripts spell them, which need not follow the function's name: row 20 is
    // RegisterButtonExEntityBinding, yet its factory is CreateButton. An empty list adds no
    // checks, as with the classes of row 46.
    std::vector<const char*> classes;
    std::vector<const char*> functions;
    std::vector<const char*> objects; // globals that hold an object
};

// By row number; rows not built yet are simply absent from the list.
const std::map<int, SRow>& Rows()
{
    // Built once, on the first call. A new registration needs an entry here under its number. The
    // class, function and object names must match the registered ones letter for letter, because
    // the test pastes them into Lua code as global names.
    static const std::map<int, SRow> rows = {
        {1, {"BindTimer", {"Timer"}, {}, {}}},
        {2,
         {"RegisterAnimationBinding",
          {"spr", "Animation", "CAnimation"},
          {"CreateAnimationByTextureName"},
          {}}},
        {3, {"RegisterRenderClipperBinding", {"CRenderClipper"}, {}, {}}},
        {4, {"RegisterEntityBinding", {"CEntity", "CAutoRegisterEntity"}, {"CreateAutoRegisterEntity"}, {}}},
        {5, {"RegisterRegionEntityBinding", {"CRegionEntity"}, {"CreateRegionEntity"}, {}}},
        {6, {"RegisterSpriteBinding", {"Sprite"}, {"CreateSprite"}, {}}},
        {7, {"RegisterCompositionElementBinding", {"CompositionElement"}, {"CreateCompositionElement"}, {}}},
        {8,
         {"RegisterCompositionSequenceBinding", {"CompositionSequence"}, {"CreateCompositionSequence"}, {}}},
        {9, {"RegisterMouseHolderBinding", {"CMouseHolder"}, {}, {}}},
        {10, {"RegisterAnimationEffectorBinding", {"ZelvoAnimationEffector", "AnimationEffector"}, {}, {}}},
        {11,
         {"RegisterAutoRegAnimationEffectorBinding",
          {"AutoRegAnimationEffector"},
          {"CreateAnimationEffector"},
          {}}},
        {12, {"RegisterTextureEffectorBinding", {"TextureEffector"}, {"CreateTextureEffector"}, {}}},
        {13, {"RegisterAnimEntityBinding", {"AnimEntity"}, {"CreateAnimationEntity"}, {}}},
        {14, {"RegisterGUIControlBinding", {"RefCounter", "GUIControl"}, {}, {}}},
        {15, {"RegisterSliderBinding", {"Slider"}, {"CreateSlider"}, {}}},
        {16, {"RegisterCheckBoxBinding", {"CheckBox"}, {"CreateCheckBox"}, {}}},
        {17, {"RegisterProgressBarBinding", {"ProgressBar"}, {"CreateProgressBar"}, {}}},
        {18, {"RegisterTextFieldBinding", {"Text"}, {"CreateTextField"}, {}}},
        {19,
         {"RegisterTextEntityBinding",
          {"CTextEntity"},
          {"CreateTextEntity", "CreateTextEntityWOLocalization"},
          {}}},
        {20, {"RegisterButtonExEntityBinding", {"CButtonExEntity"}, {"CreateButton"}, {}}},
        {21, {"RegisterNumberedSliderBinding", {"NumberedSlider"}, {"CreateNumberedSlider"}, {}}},
        {22, {"RegisterScreenEntityBinding", {"ScreenEntity"}, {}, {}}},
        {23, {"RegisterScreenExScriptClass", {"ButtonListener", "CScreenEx"}, {"CreateScreen"}, {}}},
        {24, {"BindConsole", {"Console"}, {}, {}}},
        {25, {"RegisterMovieScreenScriptClass", {"MovieScreen"}, {"CreateMovieScreen"}, {}}},
        {26, {"RegisterLogoScreenScriptClass", {"LogoScreen"}, {"CreateLogoScreen"}, {}}},
        {27, {"RegisterScreenControllerScriptClass", {"ScreentController"}, {}, {}}},
        {28, {"RegisterMenuScreenScriptClass", {"CMenuScreen"}, {"CreateMenuScreen"}, {}}},
        {29, {"RegisterCreditsScreenScriptClass", {"CreditsScreen"}, {"CreateCreditsScreen"}, {}}},
        {30, {"RegisterLoadScreenScriptClass", {"LoadScreen"}, {"CreateLoadScreen"}, {}}},
        {31, {"RegisterPlayersScreenScriptClass", {"PlayersScreen"}, {"CreatePlayersScreen"}, {}}},
        {32, {"RegisterMovieEntityBinding", {"MovieEntity"}, {"CreateMovieEntity"}, {}}},
        {33, {"RegisterPlayerScriptClass", {"SPlayer"}, {}, {}}},
        {34, {"RegisterGameScreenScriptClass", {"CGameScreen"}, {}, {}}},
        {35, {"RegisterLevelScreenScriptClass", {"QuestionListener", "CLevelScreen"}, {"load_level"}, {}}},
        {36, {"RegisterPanelScriptClass", {"CPanel"}, {}, {}}},
        {37, {"RegisterTaskScriptClass", {"CTask"}, {}, {}}},
        {38, {"RegisterInventoryScriptClasses", {"ToolInfo", "CInventory"}, {}, {}}},
        {39, {"RegisterGameStateScriptClasses", {"CGameStateRecord", "CGameState"}, {}, {}}},
        {40, {"RegisterPlayFieldScriptClass", {"CPlayField"}, {}, {}}},
        {41, {"RegisterGameObjectScriptClass", {"CGameObject"}, {}, {}}},
        {42, {"RegisterSoundEntityBinding", {"SoundEntity"}, {"CreateSoundEntity"}, {}}},
        {43, {"RegisterMusicEntityBinding", {"MusicEntity"}, {"CreateMusicEntity"}, {}}},
        {44, {"RegisterFramesEffectorBinding", {"FramesEffector"}, {"CreateFramesEffector"}, {}}},
        {45,
         {"BindNotificationCenter",
          {"CNotificationCenter", "CNotification", "NotificationCenterImpl"},
          {},
          {"NotificationCenter"}}},
        {46,
         {"BindSystemFunctions",
          {},
          {"SaveResourceIntoMyDocumetsFolder", "SetSystemScreenSaver", "SetSystemWallpaper"},
          {}}},
    };
    return rows;
}
} // namespace

TEST_F(ScriptFixture, EveryStartupRowDeclaresItsScriptNames)
{
    const std::vector<SStartupRegistration>& list = GetStartupRegistrations();
    // With an empty list the loop below would run zero times and no name would be looked at.
    ASSERT_FALSE(list.empty());
    int checked = 0;
    for (const SStartupRegistration& registration : list)
    {
        // The assertion after the lookup has to be a fatal one: it leaves the test before row,
        // which would be end(), is dereferenced.
        const auto row = Rows().find(registration.number);
        ASSERT_NE(row, Rows().end()) << "row " << registration.number << " is not in the start-up table";
        EXPECT_STREQ(row->second.function, registration.function) << "row " << registration.number;
        for (const char* name : row->second.classes)
        {
            // luabind shows a class as "class <name> (...)".
            Run(std::string("_kind = type(") + name + ") .. ' ' .. (tostring(" + name +
                "):match('^class (%S+)') or '')");
            // For Timer the chunk gives "userdata Timer". An undeclared name gives "nil ", since
            // type(nil) is "nil" and the pattern finds nothing in the text "nil". A global that
            // holds a class registered under another name gives "userdata" and that other name, so
            // both the global and the class's own name are checked.
            EXPECT_EQ("userdata " + std::string(name), Global("_kind"))
                << "row " << registration.number << ": class " << name;
            ++checked;
        }
        for (const char* name : row->second.functions)
        {
            // type() of an undeclared global is valid Lua and yields "nil", so a dropped function
            // shows up as a mismatch that names its row, not as a failing chunk.
            Run(std::string("_kind = type(") + name + ")");
            EXPECT_EQ("function", Global("_kind")) << "row " << registration.number << ": function " << name;
            ++checked;
        }
        for (const char* name : row->second.objects)
        {
            Run(std::string("_kind = type(") + name + ")");
            // An object handed to Lua through luabind is a userdata, so a global that was not set
            // reads "nil" here and fails.
            EXPECT_EQ("userdata", Global("_kind")) << "row " << registration.number << ": global " << name;
            ++checked;
        }
    }
    // Counts the names looked at, so a list whose rows expect no names at all cannot pass.
    EXPECT_GT(checked, 0);
}

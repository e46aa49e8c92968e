/*
 * Holds the ordered table of script registration functions and runs it once per process.
 * GetStartupRegistrations builds the table on first use and hands out a shared read-only view;
 * RunStartupRegistrations makes sure the script manager exists, then walks that table from front
 * to back. Each row's function declares its classes into the manager's one Lua state, so a later
 * row can rely on what earlier rows declared.
 */
#include "Framework/Script/Registrations.h"

#include <mutex>

#include "Framework/Script/ScriptManager.h"

// The table is a function-local static, built on the first call, and initialised once even if
// threads race to it. Position decides the run order, since the number is only stored data: row 4
// (CEntity) sits at index 3 and so runs before row 5 at index 4. A new row must therefore be
// inserted at its place, not just given the right number.
const std::vector<SStartupRegistration>& GetStartupRegistrations()
{
    // The one ordered list. Rows whose classes are not built yet are absent
    // and take their place by number when they come; a base's row always
    // comes before its derived classes' rows.
    static const std::vector<SStartupRegistration> registrations = {
        {1, "BindTimer", &BindTimer},
        {2, "RegisterAnimationBinding", &RegisterAnimationBinding},
        {3, "RegisterRenderClipperBinding", &RegisterRenderClipperBinding},
        {4, "RegisterEntityBinding", &RegisterEntityBinding},
        {5, "RegisterRegionEntityBinding", &RegisterRegionEntityBinding},
        {6, "RegisterSpriteBinding", &RegisterSpriteBinding},
        {7, "RegisterCompositionElementBinding", &RegisterCompositionElementBinding},
        {8, "RegisterCompositionSequenceBinding", &RegisterCompositionSequenceBinding},
        {9, "RegisterMouseHolderBinding", &RegisterMouseHolderBinding},
        {10, "RegisterAnimationEffectorBinding", &RegisterAnimationEffectorBinding},
        {11, "RegisterAutoRegAnimationEffectorBinding", &RegisterAutoRegAnimationEffectorBinding},
        {12, "RegisterTextureEffectorBinding", &RegisterTextureEffectorBinding},
        {13, "RegisterAnimEntityBinding", &RegisterAnimEntityBinding},
        {14, "RegisterGUIControlBinding", &RegisterGUIControlBinding},
        {15, "RegisterSliderBinding", &RegisterSliderBinding},
        {16, "RegisterCheckBoxBinding", &RegisterCheckBoxBinding},
        {17, "RegisterProgressBarBinding", &RegisterProgressBarBinding},
        {18, "RegisterTextFieldBinding", &RegisterTextFieldBinding},
        {19, "RegisterTextEntityBinding", &RegisterTextEntityBinding},
        {20, "RegisterButtonExEntityBinding", &RegisterButtonExEntityBinding},
        {21, "RegisterNumberedSliderBinding", &RegisterNumberedSliderBinding},
        {22, "RegisterScreenEntityBinding", &RegisterScreenEntityBinding},
        {23, "RegisterScreenExScriptClass", &RegisterScreenExScriptClass},
        {24, "BindConsole", &BindConsole},
        {25, "RegisterMovieScreenScriptClass", &RegisterMovieScreenScriptClass},
        {26, "RegisterLogoScreenScriptClass", &RegisterLogoScreenScriptClass},
        {27, "RegisterScreenControllerScriptClass", &RegisterScreenControllerScriptClass},
        {28, "RegisterMenuScreenScriptClass", &RegisterMenuScreenScriptClass},
        {29, "RegisterCreditsScreenScriptClass", &RegisterCreditsScreenScriptClass},
        {30, "RegisterLoadScreenScriptClass", &RegisterLoadScreenScriptClass},
        {31, "RegisterPlayersScreenScriptClass", &RegisterPlayersScreenScriptClass},
        {32, "RegisterMovieEntityBinding", &RegisterMovieEntityBinding},
        {33, "RegisterPlayerScriptClass", &RegisterPlayerScriptClass},
        {34, "RegisterGameScreenScriptClass", &RegisterGameScreenScriptClass},
        {35, "RegisterLevelScreenScriptClass", &RegisterLevelScreenScriptClass},
        {36, "RegisterPanelScriptClass", &RegisterPanelScriptClass},
        {37, "RegisterTaskScriptClass", &RegisterTaskScriptClass},
        {38, "RegisterInventoryScriptClasses", &RegisterInventoryScriptClasses},
        {39, "RegisterGameStateScriptClasses", &RegisterGameStateScriptClasses},
        {40, "RegisterPlayFieldScriptClass", &RegisterPlayFieldScriptClass},
        {41, "RegisterGameObjectScriptClass", &RegisterGameObjectScriptClass},
        {42, "RegisterSoundEntityBinding", &RegisterSoundEntityBinding},
        {43, "RegisterMusicEntityBinding", &RegisterMusicEntityBinding},
        {44, "RegisterFramesEffectorBinding", &RegisterFramesEffectorBinding},
        {45, "BindNotificationCenter", &BindNotificationCenter},
        {46, "BindSystemFunctions", &BindSystemFunctions},
    };
    // The reference stays valid until static destruction, so callers may keep it without copying.
    return registrations;
}

bool RunStartupRegistrations()
{
    // Later callers skip the body, and concurrent ones wait until the first has finished. If a row
    // throws, the flag stays unset and the next call starts again from row 1. A registration
    // function must not call back into this function, as it would wait on itself.
    static std::once_flag once;
    std::call_once(once, [] {
        // The state exists before the first declaration, whatever that is.
        CScriptManager::GetInstance();
        // The bool from run() is not looked at: a row returning false does not stop the rows after
        // it, only an exception does.
        for (const SStartupRegistration& registration : GetStartupRegistrations())
            registration.run();
    });
    // Reached on repeat calls too, so true means the table has been run, not that this call ran
    // it.
    return true;
}

/*
 * Returns one fixed table that pairs each script class registration function of this layer with
 * its number and its name as text. The functions are only pointed to here and none runs while the
 * table is built. A new registration needs both a declaration in the header and a row in this
 * table.
 */
#include "Screens/Registrations.h"

const std::vector<SStartupRegistration>& GetScreensRegistrations()
{
    // Built on the first call and shared by later ones. Numbers ascend with gaps (31 is followed
    // by 34), so they are not indexes: 23 sits at index 0.
    static const std::vector<SStartupRegistration> registrations = {
        {23, "RegisterScreenExScriptClass", &RegisterScreenExScriptClass},
        {25, "RegisterMovieScreenScriptClass", &RegisterMovieScreenScriptClass},
        {26, "RegisterLogoScreenScriptClass", &RegisterLogoScreenScriptClass},
        {27, "RegisterScreenControllerScriptClass", &RegisterScreenControllerScriptClass},
        {28, "RegisterMenuScreenScriptClass", &RegisterMenuScreenScriptClass},
        {29, "RegisterCreditsScreenScriptClass", &RegisterCreditsScreenScriptClass},
        {30, "RegisterLoadScreenScriptClass", &RegisterLoadScreenScriptClass},
        {31, "RegisterPlayersScreenScriptClass", &RegisterPlayersScreenScriptClass},
        {34, "RegisterGameScreenScriptClass", &RegisterGameScreenScriptClass},
        {35, "RegisterLevelScreenScriptClass", &RegisterLevelScreenScriptClass},
        {36, "RegisterPanelScriptClass", &RegisterPanelScriptClass},
        {37, "RegisterTaskScriptClass", &RegisterTaskScriptClass},
        {38, "RegisterInventoryScriptClasses", &RegisterInventoryScriptClasses},
        {39, "RegisterGameStateScriptClasses", &RegisterGameStateScriptClasses},
        {40, "RegisterPlayFieldScriptClass", &RegisterPlayFieldScriptClass},
        {41, "RegisterGameObjectScriptClass", &RegisterGameObjectScriptClass},
    };
    return registrations;
}

#include "Screens/Registrations.h"

const std::vector<SStartupRegistration>& GetScreensRegistrations()
{
    static const std::vector<SStartupRegistration> registrations = {
        {23, "RegisterScreenExScriptClass", &RegisterScreenExScriptClass},
        {27, "RegisterScreenControllerScriptClass", &RegisterScreenControllerScriptClass},
        {39, "RegisterGameStateScriptClasses", &RegisterGameStateScriptClasses},
    };
    return registrations;
}

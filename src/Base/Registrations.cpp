/*
 * Merges the registrations of the framework, screens and program layers into one list ordered by
 * number and runs it once at start-up. Numbers, not layers, decide the order, so a row of this
 * layer can run before framework rows.
 */
#include "Base/Registrations.h"

#include <algorithm>
#include <mutex>

#include "Framework/Script/ScriptManager.h"
#include "Screens/Registrations.h"

const std::vector<SStartupRegistration>& GetBaseRegistrations()
{
    static const std::vector<SStartupRegistration> registrations = {
        {1, "BindTimer", &BindTimer},
        {33, "RegisterPlayerScriptClass", &RegisterPlayerScriptClass},
    };
    return registrations;
}

const std::vector<SStartupRegistration>& GetStartupRegistrations()
{
    static const std::vector<SStartupRegistration> registrations = []
    {
        std::vector<SStartupRegistration> all;
        for (const auto* layer :
             {&GetFrameworkRegistrations(), &GetScreensRegistrations(), &GetBaseRegistrations()})
            all.insert(all.end(), layer->begin(), layer->end());
        // Stable, so rows with the same number keep the layer order framework, screens, program.
        std::stable_sort(all.begin(), all.end(),
                         [](const SStartupRegistration& a, const SStartupRegistration& b)
                         { return a.number < b.number; });
        return all;
    }();
    return registrations;
}

bool RunStartupRegistrations()
{
    static std::once_flag once;
    // If a registration throws, the flag stays unset and the next call runs the list again from
    // its first row.
    std::call_once(once,
                   []
                   {
                       // The state exists before the first declaration, whatever that is.
                       CScriptManager::GetInstance();
                       for (const SStartupRegistration& registration : GetStartupRegistrations())
                           registration.run();
                   });
    return true;
}

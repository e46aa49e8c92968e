// The program's entry: one application object, initialised, run and destroyed.
// The program takes no command-line options.
#include "Base/GameApp.h"
#include "Base/Registrations.h"
#include "Framework/Core/ProcessRoot.h"
#include "Platform/Files/FileSystem.h"

int main(int, char**)
{
    // Its destruction, after everything below, ends the process-wide objects
    // in the written order (Framework/Core/ProcessRoot.h): the game manager
    // and the other objects, then the Lua state.
    CProcessRoot root;
    // Every scripted class exists before anything else of the program runs.
    RunStartupRegistrations();
    // Relative data paths mean the game folder however the game was launched.
    platform::files::ChangeToProgramFolder();
    GameApp* app = new GameApp();
    if (app->Init())
        app->Run();
    delete app;
    // Objects Lua still owns are deleted when the Lua state closes; they must
    // find no engine.
    g_engine = nullptr;
    return 0;
}

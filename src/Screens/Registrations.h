#pragma once
// The screens layer's start-up registrations (see Framework/Script/Registrations.h).
#include "Framework/Script/Registrations.h"

// Registration functions, defined in the *Binding.cpp file beside their class.
bool RegisterScreenExScriptClass();         // #23 "ButtonListener", "CScreenEx"
bool RegisterMovieScreenScriptClass();      // #25 "MovieScreen"
bool RegisterLogoScreenScriptClass();       // #26 "LogoScreen"
bool RegisterScreenControllerScriptClass(); // #27 "ScreentController"
bool RegisterMenuScreenScriptClass();       // #28 "CMenuScreen"
bool RegisterCreditsScreenScriptClass();    // #29 "CreditsScreen"
bool RegisterLoadScreenScriptClass();       // #30 "LoadScreen"
bool RegisterPlayersScreenScriptClass();    // #31 "PlayersScreen"
bool RegisterGameScreenScriptClass();       // #34 "CGameScreen"
bool RegisterLevelScreenScriptClass();      // #35 "QuestionListener", "CLevelScreen", "load_level"
bool RegisterPanelScriptClass();            // #36 "CPanel"
bool RegisterTaskScriptClass();             // #37 "CTask"
bool RegisterInventoryScriptClasses();      // #38 "ToolInfo", "CInventory"
bool RegisterGameStateScriptClasses();      // #39 "CGameStateRecord", "CGameState"
bool RegisterPlayFieldScriptClass();        // #40 "CPlayField"
bool RegisterGameObjectScriptClass();       // #41 "CGameObject"

// The screens layer's rows, by number.
const std::vector<SStartupRegistration>& GetScreensRegistrations();

#pragma once
// The screens layer's start-up registrations (see Framework/Script/Registrations.h).
#include "Framework/Script/Registrations.h"

// Registration functions, defined in the *Binding.cpp file beside their class.
bool RegisterScreenExScriptClass(); // #23 "ButtonListener", "CScreenEx"
bool RegisterScreenControllerScriptClass(); // #27 "ScreentController"
bool RegisterGameStateScriptClasses(); // #39 "CGameStateRecord", "CGameState"

// The screens layer's rows, by number.
const std::vector<SStartupRegistration>& GetScreensRegistrations();

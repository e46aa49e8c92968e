#pragma once
// The program layer's start-up registrations, and the one ordered list that
// merges every layer's rows (see Framework/Script/Registrations.h).
#include "Framework/Script/Registrations.h"

// Registration functions, defined in the *Binding.cpp file beside their class.
bool BindTimer();                 // #1 "Timer"
bool RegisterPlayerScriptClass(); // #33 "SPlayer"

// The program layer's rows, by number.
const std::vector<SStartupRegistration>& GetBaseRegistrations();

// The list in the order it runs: every layer's rows, by number.
const std::vector<SStartupRegistration>& GetStartupRegistrations();

// Runs every registration once, in order; later calls do nothing. Creates the
// script manager (through the first registration). Returns true.
bool RunStartupRegistrations();

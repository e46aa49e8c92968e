#pragma once
// Small engine services the game screens share.
#include <string>

// The key (or mouse button) that went down in this frame, 0 for none.
int GetPressedKey();
// The engine's don't-suspend state: when on, the game keeps running without
// the window's focus.
void SetEngineDontSuspend(bool dontSuspend);
bool GetEngineDontSuspend();
// The global script function name(argument); a script error is reported by
// the script manager and the caller goes on.
void CallScriptWithString(const std::string& name, const std::string& argument);
// The sound of the resource script by that name, once, at the sound volume.
void PlayScreenSound(const char* name);

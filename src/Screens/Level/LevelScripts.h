#pragma once
// Level play talks to its scripts by calling global functions by name with
// one argument. A missing function or a script error is reported by the
// script manager and the caller goes on.
#include <string>

class CGameObject;
class CInventory;
class CLevelScreen;
class CPanel;

void CallLevelScript(const std::string& name, const std::string& argument);
void CallLevelScript(const std::string& name, int argument);
void CallLevelScript(const std::string& name, float argument);
void CallLevelScript(const std::string& name, CGameObject* argument);
void CallLevelScript(const std::string& name, CPanel* argument);
void CallLevelScript(const std::string& name, CInventory* argument);
void CallLevelScript(const std::string& name, CLevelScreen* argument);

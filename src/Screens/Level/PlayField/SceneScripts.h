#pragma once
// Calls of the scene script's global functions with the arguments the play
// field and the hint pass. A missing function or a script error is reported
// by the script manager (console line, console shown, "Lua error: " row) and
// the caller goes on.
#include <string>
#include <vector>

class CGameObject;
class CPlayField;
class hgeVector;

void CallSceneFunction(const std::string& name, CGameObject* object); // nil for null
void CallSceneFunction(const std::string& name, CPlayField* playField);
void CallSceneFunction(const std::string& name, float value);
void CallSceneFunction(const std::string& name, const std::string& text);
void CallSceneFunction(const std::string& name, const std::string& text, CGameObject* object);
void CallSceneFunction(const std::string& name, const hgeVector& from, const hgeVector& to);
// The script may add names to the list (a "vector_string").
void CallSceneFunction(const std::string& name, std::vector<std::string>* list);
// name(object) with a number result: false (the failure reported) when the
// call fails or returns no number.
bool CallSceneNumberFunction(const std::string& name, CGameObject* object, float& result);

// The script global "play_field" set to the play field; cleared only while it
// still names that play field.
void SetPlayFieldGlobal(CPlayField* playField);
void ClearPlayFieldGlobal(CPlayField* playField);

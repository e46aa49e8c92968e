#pragma once
// The operations behind the game's global script functions that do more than
// forward a call. The audio ones take the manager explicitly (null: nothing
// happens) so they work on any manager; the script globals pass the engine's.
#include <string>

#include "Framework/Core/ResourceManager.h"

class AudioManager;
class CAnimation;

// Into [0, 2*pi) by whole turns of 6.2831855, stepped in single precision.
// A non-finite angle gives 0; a huge one is first reduced to a few turns so
// the stepping ends (a float step that large would change nothing).
float FixAngle(float angle);

// The current music's stream length in sample frames / 44100; 0 without a
// current piece.
float GetCurrentMusicDuration(const AudioManager* audio);
// The track's stream (when the device-tested lookup finds it) rewinds and plays
// at the master music volume; then the name is played with a fade in any case.
void RestartMusic(AudioManager* audio, const std::string& name);
// The first sound of the name plays from its start at the master sound volume;
// its loop flag and its own volume are left alone. Unknown names: nothing.
void PlaySoundOnce(AudioManager* audio, const std::string& name);

// The texture of the lowered name; an unreadable ".png" is retried once as
// ".dds" (an empty handle when that fails too). Throws the cache's
// CTextureNameError when the name itself resolves to no file.
TextureHandle FindTexture(const std::string& name);
// frames frames of w x h from (x, y) of FindTexture(textureName) at fps; the
// caller owns it.
CAnimation* CreateAnimation(const std::string& textureName, float x, float y, float w, float h, int frames,
                            float fps);

// Info rows "Lua: " + the value (a float as a stream writes it by default).
void LogScriptText(const std::string& text);
void LogScriptFloat(float value);
void LogScriptInt(int value);

// Declares the global functions into the script state; runs once.
bool RegisterGlobalScriptFunctions();

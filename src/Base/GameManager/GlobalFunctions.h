#pragma once
// The operations behind the game's global script functions that do more than
// forward a call. The audio ones take the manager explicitly (null: nothing
// happens) so they work on any manager; the script globals pass the engine's.
#include <string>

#include "Framework/Core/ResourceManager.h"

#include "Platform/Hge/Vector.h"

class AudioManager;
class CAnimation;
namespace ZelvoFramework
{
class CAnimationEffector;
}

// Into [0, 2*pi) by whole turns of 6.2831855, stepped in single precision
// below 2^20; beyond that reduced in double first (a float step that large
// rounds badly or changes nothing). A non-finite angle gives 0.
float FixAngle(float angle);

// The script form of MakePositionKeysBySpline: a count that is not a whole
// number from 0 to 1000, or a time that is not finite, throws (a script error)
// and adds no keys.
void ScriptMakePositionKeysBySpline(ZelvoFramework::CAnimationEffector* effector, const hgeVector& start,
                                    const hgeVector& control1, const hgeVector& end,
                                    const hgeVector& control2, double count, float duration, float startTime);

// The current music's stream length in sample frames / the stream's sample
// rate; 0 without a current piece.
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

/*
 * Does the work behind the script functions that need more than a forward: wrapping angles,
 * checking spline arguments, timing and restarting audio, finding textures and writing log rows.
 * Data from scripts is checked or normalised here before it reaches the framework. The audio
 * functions go from manager to track to stream and stop quietly where a link is missing, except
 * that a music restart still ends in a normal play request. Animations get their texture through
 * the same lookup that scripts' texture names go through, and numbers are logged by way of the
 * text logger.
 */
#include "Base/GameManager/GlobalFunctions.h"

#include <cmath>
#include <locale>
#include <sstream>

#include <stdexcept>

#include "Framework/Animation/Animation.h"
#include "Framework/Animation/SplineKeys.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/TextureLoader.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Files/AsciiCase.h"

namespace
{
const float kFullTurn = 6.2831855f;
// Below this the stepping (at most about 167,000 turns) is kept exactly; above
// it a float step of one turn rounds badly or changes nothing, so the angle is
// first reduced in double.
const float kSteppedLimit = 1048576.0f; // 2^20
} // namespace

// Small angles just step by whole turns: -1 becomes 5.2831855 and 7 becomes about 0.7168.
float FixAngle(float angle)
{
    // Without this test NaN and the infinities would all come out as NaN, since fmod of an
    // infinity is NaN and NaN fails both loop conditions.
    if (!std::isfinite(angle))
        return 0.0f;
    if (std::fabs(angle) >= kSteppedLimit)
    {
        double reduced = std::fmod(static_cast<double>(angle), static_cast<double>(kFullTurn));
        // fmod keeps the sign of its first argument, so a negative angle leaves a remainder
        // between minus one turn and 0 that has to be lifted.
        if (reduced < 0.0)
            reduced += static_cast<double>(kFullTurn);
        // Narrowing to float can round a value just under a full turn up to exactly kFullTurn; the
        // second loop below then brings it to 0.
        angle = static_cast<float>(reduced);
    }
    // This loop must run before the next one. For -1e-9 the sum rounds to exactly kFullTurn, which
    // lies outside the range until the subtraction makes it 0.
    while (angle < 0.0f)
        angle = angle + kFullTurn;
    while (angle >= kFullTurn)
        angle = angle - kFullTurn;
    return angle;
}

void ScriptMakePositionKeysBySpline(ZelvoFramework::CAnimationEffector* effector, const hgeVector& start,
                                    const hgeVector& control1, const hgeVector& end,
                                    const hgeVector& control2, double count, float duration, float startTime)
{
    const std::string fault = CheckSplineKeyArguments(count, duration, startTime);
    if (!fault.empty())
        throw std::invalid_argument(fault);
    // The cast relies on the check above: converting a negative or oversized double to unsigned is
    // undefined, and a fraction would be cut off silently.
    MakePositionKeysBySpline(effector, start, control1, end, control2, static_cast<unsigned int>(count),
                             duration, startTime);
}

float GetCurrentMusicDuration(const AudioManager* audio)
{
    if (!audio || !audio->GetCurrentMusic())
        return 0.0f;
    ZelvoFramework::CMusicTrack* track = audio->FindMusicTrack(audio->GetCurrentMusic()->GetName());
    if (!track)
        return 0.0f;
    platform::audio::OutputStreamPtr stream = track->GetStream();
    if (!stream)
        return 0.0f;
    // The stream's own rate: 44.1 kHz files give what they always gave.
    const int rate = stream->getSampleRate();
    // For example, 441000 frames at 44100 per second give 10 seconds. A rate of 0 or less gives 0
    // instead of a division by zero.
    return rate > 0 ? static_cast<float>(stream->getLength() / static_cast<double>(rate)) : 0.0f;
}

void RestartMusic(AudioManager* audio, const std::string& name)
{
    if (!audio)
        return;
    if (ZelvoFramework::CMusicTrack* track = audio->GetMusic(name.c_str()))
    {
        if (platform::audio::OutputStreamPtr stream = track->GetStream())
        {
            stream->reset();
            stream->setVolume(audio->GetMusicVolume());
            stream->play();
        }
    }
    audio->PlayMusic(name.c_str(), true);
}

void PlaySoundOnce(AudioManager* audio, const std::string& name)
{
    if (!audio)
        return;
    ZelvoFramework::CSoundTrack* track = audio->GetSound(name.c_str());
    if (!track)
        return;
    platform::audio::OutputStreamPtr stream = track->GetStream();
    if (!stream)
        return;
    stream->reset();
    stream->setVolume(audio->GetSoundVolume());
    stream->play();
}

TextureHandle FindTexture(const std::string& name)
{
    const std::string lowered = platform::LowerAscii(name);

    TextureHandle handle = CResourceManager::GetInstance()->GetTexture(lowered, false);
    // The length is tested first because size() - 4 is unsigned and would wrap for shorter names,
    // making compare throw.
    const bool png = lowered.size() >= 4 && lowered.compare(lowered.size() - 4, 4, ".png") == 0;
    // "Hero.PNG" is looked up as "hero.png" and then as "hero.dds". The first lookup stands
    // outside the try, so its CTextureNameError reaches the caller.
    if ((handle.IsEmpty() || handle.Get() == 0) && png)
    {
        const std::string dds = lowered.substr(0, lowered.size() - 4) + ".dds";
        try
        {
            return CResourceManager::GetInstance()->GetTexture(dds, false);
        }
        catch (const CTextureNameError&)
        {
            // The name itself resolved; only the fallback is missing.
            CGameLog::GetInstance().Warning("FindTexture: no readable texture for " + lowered);
            return TextureHandle();
        }
    }
    return handle;
}

CAnimation* CreateAnimation(const std::string& textureName, float x, float y, float w, float h, int frames,
                            float fps)
{
    // First: it may throw, and then nothing is made.
    TextureHandle texture = FindTexture(textureName);
    return new CAnimation(texture, frames, fps, x, y, w, h);
}

void LogScriptText(const std::string& text)
{
    CGameLog::GetInstance().Info("Lua: " + text);
}

void LogScriptFloat(float value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot whatever the global locale is. Default
    // precision is six significant digits, so 1234567 is logged as 1.23457e+06.
    out.imbue(std::locale::classic());
    out << value;
    LogScriptText(out.str());
}

void LogScriptInt(int value)
{
    LogScriptText(std::to_string(value));
}

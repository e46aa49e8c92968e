#include "Base/GameManager/GlobalFunctions.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "Framework/Animation/Animation.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/TextureLoader.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Files/AsciiCase.h"

namespace
{
const float kFullTurn = 6.2831855f;
// Below this the stepping takes at most a few thousand turns and every step
// still changes the value.
const float kSteppedLimit = 16384.0f;
} // namespace

float FixAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    if (std::fabs(angle) >= kSteppedLimit)
        angle = static_cast<float>(std::fmod(static_cast<double>(angle), static_cast<double>(kFullTurn)));
    while (angle < 0.0f)
        angle = angle + kFullTurn;
    while (angle >= kFullTurn)
        angle = angle - kFullTurn;
    return angle;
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
    return static_cast<float>(stream->getLength() / 44100.0);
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
    const bool png = lowered.size() >= 4 && lowered.compare(lowered.size() - 4, 4, ".png") == 0;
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
    out.imbue(std::locale::classic());
    out << value;
    LogScriptText(out.str());
}

void LogScriptInt(int value)
{
    LogScriptText(std::to_string(value));
}

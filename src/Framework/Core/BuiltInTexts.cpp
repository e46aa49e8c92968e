/*
 * Keeps the built-in message texts in a constant table and returns the keys and the missing-text
 * prefix as string references that stay valid until static destruction.
 */
#include "Framework/Core/BuiltInTexts.h"

namespace
{
// Each key is spelled once here and shared by the table and its accessor, so the two cannot drift
// apart.
const char kNoSoundCard[] = "NO_SOUND_CARD";
const char kWarning[] = "WARNING";
const char kForcingFullscreen[] = "FORCING_FULLSCREEN";
const char kCannotSwitchWindowed[] = "CANNOT_SWITCH_WINDOWED";

// Constant-initialised: usable before any dynamic initialiser runs.
constexpr SBuiltInText kTexts[] = {
    {kNoSoundCard, "Sound card not detected. The game will continue without audio."},
    {kWarning, "Warning!"},
    {kForcingFullscreen, "Your screen resolution is not supported for windowed game mode.\nGame will be "
                         "automatically switched to "
                         "full screen."},
    {kCannotSwitchWindowed,
     "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported."},
};
} // namespace

const SBuiltInText* GetBuiltInTexts(int* count)
{
    // The count is optional: null skips it, otherwise it receives 4, the size of the table.
    if (count)
        *count = int(sizeof(kTexts) / sizeof(kTexts[0]));
    return kTexts;
}

const std::string& GetMissingStringPrefix()
{
    // Built on the first call, so callers need not care about initialisation order. A missing key
    // TITLE reads "$ NO STRING $TITLE".
    static const std::string prefix = "$ NO STRING $";
    return prefix;
}

const std::string& GetNoSoundCardKey()
{
    static const std::string key = kNoSoundCard;
    return key;
}

const std::string& GetWarningKey()
{
    static const std::string key = kWarning;
    return key;
}

const std::string& GetForcingFullscreenKey()
{
    static const std::string key = kForcingFullscreen;
    return key;
}

const std::string& GetCannotSwitchWindowedKey()
{
    static const std::string key = kCannotSwitchWindowed;
    return key;
}

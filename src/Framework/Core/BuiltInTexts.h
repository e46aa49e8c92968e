#pragma once
// The message texts the program carries itself, so that start-up and window
// messages have a text before (or without) the string table file. Functions
// returning function-local constants: safe to call from any static
// initialiser.
#include <string>

struct SBuiltInText
{
    const char* key;
    const char* text;
};

// In the order they are added to the front of the table.
const SBuiltInText* GetBuiltInTexts(int* count);

// The text of a missing key: this prefix followed by the key.
const std::string& GetMissingStringPrefix();

const std::string& GetNoSoundCardKey();          // "NO_SOUND_CARD"
const std::string& GetWarningKey();              // "WARNING"
const std::string& GetForcingFullscreenKey();    // "FORCING_FULLSCREEN"
const std::string& GetCannotSwitchWindowedKey(); // "CANNOT_SWITCH_WINDOWED"

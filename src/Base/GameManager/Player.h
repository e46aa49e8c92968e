#pragma once
// A player profile: a name, the player's game-state store and four
// preferences; and the checksum that the profile list and the state files carry.
#include <string>

#include "Framework/Script/XMLDocument.h"
#include "Screens/Level/GameState.h"

struct SPlayerPreferences
{
    float m_musicVolume = 0.5f;
    float m_soundVolume = 0.5f;
    bool m_fullScreen = true;
    bool m_customCursor = true;

    // Adds or updates the "Preferences" of the state file at path (and its
    // checksum); nothing is written when the file does not load.
    void SavePreferences(const std::string& path) const;
    // The same on a state document in memory.
    void ApplyTo(XMLDocument& document) const;
    // Reads them back; a file that does not load, or a missing entry, changes nothing.
    void LoadPreferences(const std::string& path);
};

struct SPlayer
{
    // The store loads stateFile, or writes an empty one when it cannot be read.
    SPlayer(const std::string& playerName, const std::string& stateFile);

    std::string name;
    CGameState m_gameState;
    SPlayerPreferences m_preferences;
};

// ComputeChecksum and IsSectionCorrupted, shared with the state files, are
// declared in Screens/Level/GameState.h.

// A name that may become part of a file name: not empty, at most
// kMaxPlayerNameLength bytes, no path separators, no "..", no control characters.
// On refusal, why says what is wrong.
bool IsSafePlayerName(const std::string& name, std::string* why = nullptr);
const size_t kMaxPlayerNameLength = 64;

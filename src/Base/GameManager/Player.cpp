/*
 * Creates player profiles, moves their four preferences between memory and the XML state file, and
 * decides which names may become part of a file name. The preferences sit in a block inside the
 * document's data sections, and entries are matched by the element names that CGameState defines.
 * Saving loads the existing file, changes only that block, reseals the document and writes it
 * back, so the rest of the game state is carried along. Loading walks the same structure and
 * overwrites just the values it finds.
 */
#include "Base/GameManager/Player.h"

#include "Framework/Core/Utils.h"

typedef XMLDocument::XMLElement XMLElement;

namespace
{
// The element still belongs to the parent's list, so the pointer is good only while the document
// keeps it. With duplicates the first one wins; null means there is none.
XMLElement* FirstChildNamed(const XMLElement* parent, const std::string& name)
{
    for (const RefCountedHolder& child : parent->GetElementList())
        if (child.GetAs<XMLElement>()->GetName() == name)
            return child.GetAs<XMLElement>();
    return nullptr;
}

// The element's own name picks the value. An element with another name is left as it is, so
// unknown entries in the block survive a save.
void SetPreferenceText(XMLElement& element, const SPlayerPreferences& preferences)
{
    const std::string& name = element.GetName();
    if (name == CGameState::s_musicVolume)
        element.SetFloatText(preferences.m_musicVolume);
    else if (name == CGameState::s_soundVolume)
        element.SetFloatText(preferences.m_soundVolume);
    else if (name == CGameState::s_fullscreen)
        element.SetBoolText(preferences.m_fullScreen);
    else if (name == CGameState::s_customCursor)
        element.SetBoolText(preferences.m_customCursor);
}
} // namespace

// Only the game state is tied to the file here; m_preferences keeps its defaults until
// LoadPreferences is called.
SPlayer::SPlayer(const std::string& playerName, const std::string& stateFile)
    : name(playerName), m_gameState(stateFile)
{
}

void SPlayerPreferences::SavePreferences(const std::string& path) const
{
    XMLDocument document("GameState");
    if (!document.Load(path))
        return;
    ApplyTo(document);
    // Sealing has to follow ApplyTo and precede Save, because the checksum must cover the new
    // preference values.
    CGameState::Seal(document);
    document.Save(path);
}

// Works in two passes: existing blocks are rewritten first, and only if no data section has one is
// a new block added to each data section. With two sections of which one has a block, that one is
// updated and the other stays without.
void SPlayerPreferences::ApplyTo(XMLDocument& document) const
{
    const XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    bool updated = false;
    for (const RefCountedHolder& child : root->GetElementList())
    {
        const XMLElement* data = child.GetAs<XMLElement>();
        if (data->GetName() != CGameState::s_data)
            continue;
        if (XMLElement* preferences = FirstChildNamed(data, CGameState::s_preferences))
        {
            for (const RefCountedHolder& entry : preferences->GetElementList())
                SetPreferenceText(*entry.GetAs<XMLElement>(), *this);
            updated = true;
        }
    }
    if (!updated)
    {
        for (const RefCountedHolder& child : root->GetElementList())
        {
            XMLElement* data = child.GetAs<XMLElement>();
            if (data->GetName() != CGameState::s_data)
                continue;
            RefCountedHolder preferences(new XMLElement(CGameState::s_preferences));
            // Each entry starts with only a name, and SetPreferenceText fills it by that name. A
            // preference added to this list therefore also needs a branch there, or it is written
            // without a value.
            for (const std::string* name : {&CGameState::s_musicVolume, &CGameState::s_soundVolume,
                                            &CGameState::s_fullscreen, &CGameState::s_customCursor})
            {
                RefCountedHolder entry(new XMLElement(*name));
                SetPreferenceText(*entry.GetAs<XMLElement>(), *this);
                preferences.GetAs<XMLElement>()->AddChild(entry);
            }
            // This grows the section's own child list and not the root's list, which the loop is
            // walking.
            data->AddChild(preferences);
        }
    }
}

// If several data sections hold the same entry, the last one read wins.
void SPlayerPreferences::LoadPreferences(const std::string& path)
{
    XMLDocument document("GameState");
    if (!document.Load(path))
        return;
    const XMLElement* root = document.GetRoot().GetAs<XMLElement>();
    for (const RefCountedHolder& child : root->GetElementList())
    {
        const XMLElement* data = child.GetAs<XMLElement>();
        if (data->GetName() != CGameState::s_data)
            continue;
        const XMLElement* preferences = FirstChildNamed(data, CGameState::s_preferences);
        if (!preferences)
            continue;
        for (const RefCountedHolder& entry : preferences->GetElementList())
        {
            const XMLElement* element = entry.GetAs<XMLElement>();
            const std::string& name = element->GetName();
            if (name == CGameState::s_musicVolume)
                m_musicVolume = ParseFloatWithDegrees(element->m_text);
            else if (name == CGameState::s_soundVolume)
                m_soundVolume = ParseFloatWithDegrees(element->m_text);
            else if (name == CGameState::s_fullscreen)
                m_fullScreen = StringToBool(element->m_text);
            else if (name == CGameState::s_customCursor)
                m_customCursor = StringToBool(element->m_text);
        }
    }
}

bool IsSafePlayerName(const std::string& name, std::string* why)
{
    const char* problem = nullptr;
    // The first problem found is reported. Length counts bytes, so 64 pass and 65 do not, and a
    // UTF-8 name of two-byte letters ends at 32. "a..b" is refused even without a separator. The
    // cast to unsigned char matters where char is signed: bytes from 0x80 up would be negative and
    // count as control characters, refusing every non-ASCII name.
    if (name.empty())
        problem = "the name is empty";
    else if (name.size() > kMaxPlayerNameLength)
        problem = "the name is too long";
    else if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        problem = "the name holds a path separator";
    else if (name.find("..") != std::string::npos)
        problem = "the name holds \"..\"";
    else
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                problem = "the name holds a control character";
    // On success why is left untouched, so callers should go by the return value and not by the
    // text.
    if (problem && why)
        *why = problem;
    return problem == nullptr;
}

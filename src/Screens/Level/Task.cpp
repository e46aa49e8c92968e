/*
 * Keeps a search task's object names in two sets and reports caption keys that the localization
 * table cannot serve.
 */
#include "Screens/Level/Task.h"

#include "Framework/Core/StringManager.h"
#include "Framework/Script/Console.h"

CTask::CTask(const std::string& name) : m_textSingular(name)
{
    CheckLocalizationKey(name);
}

CTask::CTask(const std::string& singular, const std::string& plural)
    : m_textSingular(singular), m_textPlural(plural)
{
    CheckLocalizationKey(singular);
    CheckLocalizationKey(plural);
}

void CTask::OnObjectFound(const std::string& name)
{
    // Insertion does not depend on the erase: a name that was not waiting still enters the found
    // set, and a repeated call changes nothing.
    m_objectsToFind.erase(name);
    m_objectsFound.insert(name);
}

void CheckLocalizationKey(const std::string& key)
{
    if (key.empty())
        return;
    StringManager* strings = StringManager::GetInstance();
    // Without a string manager the key is reported as not found.
    if (!strings || !strings->HasString(key))
    {
        ConsolePrint("ERROR: String \"" + key + "\" was not found in localization");
        ShowConsole();
        return;
    }
    if (strings->GetString(key).empty())
    {
        ConsolePrint("WARNING: String \"" + key + "\" has empty localization");
        ShowConsole();
    }
}

#pragma once
// One search task of a level: the objects still to find and those found but
// still flying to the panel, under a caption with a singular and a plural
// localization key. Copied by value into the level.
#include <set>
#include <string>

class CTask
{
  public:
    explicit CTask(const std::string& name);
    CTask(const std::string& singular, const std::string& plural);

    void AddObject(const std::string& name) { m_objectsToFind.insert(name); }
    bool HasObject(const std::string& name) const { return m_objectsToFind.count(name) != 0; }
    // Takes the name out of the objects to find, when it is there.
    void RemoveObject(const std::string& name) { m_objectsToFind.erase(name); }

    const std::string& GetTextSingular() const { return m_textSingular; }
    const std::string& GetTextPlural() const { return m_textPlural; }
    unsigned GetNumberOfObjects() const { return static_cast<unsigned>(m_objectsToFind.size()); }
    unsigned GetNumberOfFoundObjects() const { return static_cast<unsigned>(m_objectsFound.size()); }
    const std::set<std::string>& GetObjectsToFind() const { return m_objectsToFind; }

    // The name moves from the objects to find to the found ones (in flight).
    void OnObjectFound(const std::string& name);
    // The flight of a found object ended.
    void RemoveFoundObject(const std::string& name) { m_objectsFound.erase(name); }

  private:
    std::string m_textSingular;
    std::string m_textPlural;
    std::set<std::string> m_objectsToFind;
    std::set<std::string> m_objectsFound;
};

// A console line (and the console shown) for a key the localization table
// lacks or holds empty; nothing for an empty key or a key with a text.
void CheckLocalizationKey(const std::string& key);

#pragma once
// A small file-backed stand-in for the per-user registry branch: the file
// "registry.ini" in DataHome(). Sections are key paths, lines are name=value.
// Key paths and value names compare without regard to ASCII case. Every change
// is written through a temporary file that is renamed over the old one.
#include <string>

namespace platform
{
namespace os
{
class CRegistryKey
{
  public:
    CRegistryKey() = default;
    // Opens the key, creating it when missing.
    explicit CRegistryKey(const std::string& path);

    // False when the key is missing and create is false, or when the store
    // cannot be written.
    bool Open(const std::string& path, bool create);
    void Close();
    bool IsOpen() const { return m_open; }
    // The last Open made the key.
    bool WasCreated() const { return m_created; }

    // True once written; false when the key is not open or the write failed.
    bool SetString(const std::string& name, const std::string& value);
    // False when the key is not open or holds no such value.
    bool GetString(const std::string& name, std::string& out) const;
    bool DeleteValue(const std::string& name);

    // The store's file ("" when DataHome() is "").
    static std::string StoreFile();

  private:
    std::string m_path;
    bool m_open = false;
    bool m_created = false;
};
} // namespace os
} // namespace platform

#pragma once
// Zip resource packs. Entry names are matched without regard to case and with
// either separator; encrypted entries are read with the pack's password.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform
{
namespace files
{
class CPackManager
{
  public:
    CPackManager();
    ~CPackManager();
    CPackManager(const CPackManager&) = delete;
    CPackManager& operator=(const CPackManager&) = delete;

    // False (and a line in the platform log) when the file is not a readable zip.
    // Attaching the same file again replaces its password and keeps its place.
    bool Attach(const std::string& file, const std::string& password);
    void Remove(const std::string& file);
    void RemoveAll();
    // Searches the packs in attach order.
    bool Read(const std::string& name, std::vector<unsigned char>& out) const;
    bool Contains(const std::string& name) const;

  private:
    struct SPack;
    // Guards the list and each pack's read position (readers may be on the preload thread).
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<SPack>> m_packs;
};
} // namespace files
} // namespace platform

#pragma once
// The one seam between the game and the operating system's services that tests
// stand in for: the desktop size, message boxes, opening web links, the program
// folder and the audio backend. Nothing installed (the default): every module asks
// the real OS. Tests install a recording twin (Platform/Test/RecordingOs.h), the
// way they install a manual clock.
#include <atomic>
#include <string>
#include <vector>

#include "Platform/Types/WinTypes.h"

namespace platform
{
class COsServices
{
  public:
    virtual ~COsServices() = default;
    // False, with width and height untouched, when there is no size.
    virtual bool DesktopSize(int& width, int& height) = 0;
    // Returns 1 when the box was shown (or recorded), 0 when it went to stderr.
    virtual int ShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                               int icon) = 0;
    // An accepted web link's helper command ({"xdg-open", url}); true when started.
    virtual bool ShellOpen(const std::vector<std::string>& argv) = 0;
    // Folder of the running executable.
    virtual std::string ProgramFolder() = 0;
    // The backend AdrOpenDevice("") opens (audio::EAudioBackend).
    virtual int AudioBackend() = 0;
};

namespace detail
{
inline std::atomic<COsServices*> g_osServices{nullptr};
}

// Null: the real OS again. The caller keeps the object alive while installed.
inline void SetOsServices(COsServices* services)
{
    detail::g_osServices.store(services);
}
// The installed services, or null for the real OS.
inline COsServices* InstalledOsServices()
{
    return detail::g_osServices.load();
}
} // namespace platform

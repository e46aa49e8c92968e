#pragma once
// The tests' twin of the OS services: a desktop size, program folder and audio
// backend set by hand, and message boxes and web-link starts recorded instead of
// shown or spawned. What is not set (and a box or link with no sink or recorder)
// goes to the real OS, as without the twin.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/Audio.h"
#include "Platform/Os/MessageBox.h"
#include "Platform/Types/OsServices.h"

namespace platform
{
namespace test
{
class CRecordingOs final : public COsServices
{
  public:
    using MessageBoxSink = std::function<void(const os::SMessageBoxRecord&)>;
    using ShellOpenRecorder = std::function<void(const std::vector<std::string>& argv)>;

    bool DesktopSize(int& width, int& height) override;
    int ShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                       int icon) override;
    bool ShellOpen(const std::vector<std::string>& argv) override;
    std::string ProgramFolder() override;
    int AudioBackend() override;

    void SetDesktopSize(int width, int height);       // (0, 0): the real one
    void SetMessageBoxSink(MessageBoxSink sink);      // null: real boxes
    void SetShellOpenRecorder(ShellOpenRecorder r);   // null: really spawned
    void SetProgramFolder(const std::string& folder); // "": the executable's
    void SetAudioBackend(audio::EAudioBackend backend);
    void Reset(); // everything back to the real OS

  private:
    std::mutex m_mutex; // boxes and links may come from the script worker
    int m_width = 0;
    int m_height = 0;
    MessageBoxSink m_sink;
    ShellOpenRecorder m_recorder;
    std::string m_programFolder;
    audio::EAudioBackend m_backend = audio::BACKEND_SDL;
};
} // namespace test
} // namespace platform

/*
 * Answers OS service calls from values set by hand and falls back to the native function when a
 * value is unset. Setters and getters share one mutex, held only long enough to copy a value in or
 * out, so neither a callback nor a native call runs under it. AudioBackend has no fallback: it
 * returns the stored value, BACKEND_SDL unless changed.
 */
#include "Platform/Test/RecordingOs.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Os/Desktop.h"
#include "Platform/Os/ShellOpen.h"

namespace platform
{
namespace test
{
bool CRecordingOs::DesktopSize(int& width, int& height)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_width > 0 && m_height > 0)
        {
            width = m_width;
            height = m_height;
            return true;
        }
    }
    return os::NativeDesktopSize(width, height);
}

int CRecordingOs::ShowMessageBox(HWND owner, const std::string& captionCp1252, const std::string& textCp1252,
                                 int icon)
{
    // Copied out under the lock and called after it is released; a sink that itself called
    // SetMessageBoxSink would otherwise block on the non-recursive mutex.
    MessageBoxSink sink;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sink = m_sink;
    }
    if (!sink)
        return os::NativeShowMessageBox(owner, captionCp1252, textCp1252,
                                        static_cast<os::EMessageBoxIcon>(icon));
    sink(os::SMessageBoxRecord{captionCp1252, textCp1252, owner, icon});
    return 1;
}

bool CRecordingOs::ShellOpen(const std::vector<std::string>& argv)
{
    ShellOpenRecorder recorder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        recorder = m_recorder;
    }
    if (!recorder)
        return os::SpawnDetached(argv);
    recorder(argv);
    return true;
}

std::string CRecordingOs::ProgramFolder()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_programFolder.empty())
            return m_programFolder;
    }
    return files::ExecutableFolder();
}

int CRecordingOs::AudioBackend()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_backend;
}

void CRecordingOs::SetDesktopSize(int width, int height)
{
    // The size is kept as a pair, both positive or both 0: (800, 0) is stored as (0, 0), which
    // sends DesktopSize to the native call.
    if (width <= 0 || height <= 0)
        width = height = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_width = width;
    m_height = height;
}

void CRecordingOs::SetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = std::move(sink);
}

void CRecordingOs::SetShellOpenRecorder(ShellOpenRecorder recorder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_recorder = std::move(recorder);
}

void CRecordingOs::SetProgramFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_programFolder = folder;
}

void CRecordingOs::SetAudioBackend(audio::EAudioBackend backend)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_backend = backend;
}

void CRecordingOs::Reset()
{
    // No lock is taken here, because each setter takes the same mutex itself.
    SetDesktopSize(0, 0);
    SetMessageBoxSink(nullptr);
    SetShellOpenRecorder(nullptr);
    SetProgramFolder("");
    SetAudioBackend(audio::BACKEND_SDL);
}
} // namespace test
} // namespace platform

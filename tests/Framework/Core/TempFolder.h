/*
 * Gives a test its own folder and environment for the lifetime of one CTempFolder, plus helpers to
 * read and write whole files. The constructor saves the old variables before replacing them; the
 * destructor restores them and deletes the folder.
 */
#pragma once
// A private temporary folder per test, with HOME and the XDG folders pointed
// into it, so parallel test processes never share per-user files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fwcore-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so it needs a writable string.
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        {
            const char* old = std::getenv(name);
            // The value is copied because a later setenv may invalidate getenv's pointer. The flag
            // tells an unset variable from an empty one.
            m_saved.push_back({name, old ? old : "", old != nullptr});
        }
        setenv("HOME", m_path.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_path + "/data-home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_path + "/config-home").c_str(), 1);
    }
    ~CTempFolder()
    {
        for (const Saved& s : m_saved)
        {
            if (s.present)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
        // Passing an error code keeps remove_all from throwing file system errors out of the
        // destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    struct Saved
    {
        const char* name;
        std::string value;
        bool present;
    };
    std::string m_path;
    std::vector<Saved> m_saved;
};

// A file that cannot be opened yields an empty string.
inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

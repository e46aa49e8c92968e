#pragma once
// A temporary folder per test that the test may also work inside (chdir), with
// helpers to lay out raw files without going through the layer under test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Common/Sandbox.h"

class CTempFolder
{
  public:
    explicit CTempFolder(bool enter = true) : m_folder("files_test")
    {
        m_path = m_folder.Path();
        if (m_path.empty())
            ADD_FAILURE() << "mkdtemp failed";
        if (enter)
        {
            char buffer[4096];
            if (getcwd(buffer, sizeof buffer))
                m_oldDirectory = buffer;
            if (chdir(m_path.c_str()) != 0)
                ADD_FAILURE() << "chdir failed";
        }
    }
    ~CTempFolder()
    {
        if (!m_oldDirectory.empty() && chdir(m_oldDirectory.c_str()) != 0)
            ADD_FAILURE() << "chdir back failed";
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }

    // Relative names are inside the folder.
    std::string Native(const std::string& name) const { return name[0] == '/' ? name : m_path + "/" + name; }
    void Dir(const std::string& name) const { mkdir(Native(name).c_str(), 0777); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        FILE* f = fopen(Native(name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string Read(const std::string& name) const
    {
        if (!testkit::Exists(Native(name)))
            return "<missing>";
        return testkit::ReadFile(Native(name));
    }
    bool Exists(const std::string& name) const
    {
        struct stat st;
        return stat(Native(name).c_str(), &st) == 0;
    }

  private:
    testkit::CTempDir m_folder; // removed last, after the way back out
    std::string m_path;
    std::string m_oldDirectory;
};

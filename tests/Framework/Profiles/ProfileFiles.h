#pragma once
// A private temporary folder and small file helpers for the profile tests.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// Own namespace: other test folders have helpers of the same names.
namespace profiles_test
{

class CProfileFolder
{
  public:
    CProfileFolder()
    {
        std::string pattern = "/tmp/profiles_" + std::to_string(getpid()) + "_XXXXXX";
        m_path = mkdtemp(&pattern[0]) ? pattern + "/" : std::string();
    }
    ~CProfileFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}
} // namespace profiles_test

using namespace profiles_test;

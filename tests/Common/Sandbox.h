#pragma once
// The shared test toolkit: temporary folders that remove themselves, a sandbox
// that points HOME and the XDG folders into one, and small file helpers that
// lay out or read raw files without the layer under test.
#include <string>
#include <vector>

namespace testkit
{
// $TMPDIR, or /tmp.
std::string TempRoot();

// A fresh folder "<TempRoot>/<prefix>-XXXXXX", removed with everything in it on
// destruction (also when the test failed).
class CTempDir
{
  public:
    explicit CTempDir(const std::string& prefix = "test");
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_path; } // no trailing "/"
    // A path inside the folder ("" gives the folder with a trailing "/").
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

// A temporary folder that is also HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_CACHE_HOME while it lives; the previous values come back on destruction.
class CSandbox : public CTempDir
{
  public:
    enum ELayout
    {
        SAME_FOLDER, // every variable names the folder itself
        SUBFOLDERS   // XDG_DATA_HOME = <folder>/share, XDG_CONFIG_HOME = <folder>/config, ...
    };
    explicit CSandbox(const std::string& prefix = "sandbox", ELayout layout = SAME_FOLDER);
    ~CSandbox();

    std::string DataHome() const;
    std::string ConfigHome() const;

  private:
    struct SSaved
    {
        std::string name, value;
        bool set;
    };
    std::vector<SSaved> m_saved;
    ELayout m_layout;
};

// File helpers. Parent folders are made as needed by WriteFile and MakeDirs.
bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path); // "" when missing
bool Exists(const std::string& path);
bool MakeDirs(const std::string& path);
void RemoveTree(const std::string& path);
std::vector<std::string> ListFolder(const std::string& path); // names, sorted
} // namespace testkit

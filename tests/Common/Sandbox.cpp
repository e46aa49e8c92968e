/*
 * Gives tests a folder of their own on disk and points the home variables into it for the life of
 * an object. The base class makes the folder first, then the sandbox saves and overwrites the
 * environment; destruction runs the other way round. The environment belongs to the whole process,
 * so nested sandboxes have to end in reverse order.
 */
#include "Common/Sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace testkit
{
std::string TempRoot()
{
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string root = dir && *dir ? dir : "/tmp";
    // "/var/tmp//" becomes "/var/tmp", while the size check keeps a bare "/" from turning into an
    // empty string.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

CTempDir::CTempDir(const std::string& prefix)
{
    std::string pattern = TempRoot() + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. On failure
    // m_path stays empty, which callers can test through Path().
    if (mkdtemp(&pattern[0]))
        m_path = pattern;
}

CTempDir::~CTempDir()
{
    if (!m_path.empty())
        RemoveTree(m_path);
}

namespace
{
// The two arrays are matched by index, so an entry added to one needs its partner in the other.
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
const char* const kSubfolders[] = {"", "/share", "/config", "/cache"};
} // namespace

CSandbox::CSandbox(const std::string& prefix, ELayout layout) : CTempDir(prefix), m_layout(layout)
{
    for (size_t i = 0; i < sizeof(kVariables) / sizeof(kVariables[0]); ++i)
    {
        const char* old = std::getenv(kVariables[i]);
        // The flag tells a variable that was unset from one set to an empty value, as both are
        // saved as "".
        m_saved.push_back({kVariables[i], old ? old : "", old != nullptr});
        // The subfolders are only named here, not created; WriteFile makes them when a file goes
        // there.
        const std::string value = Path() + (layout == SUBFOLDERS ? kSubfolders[i] : "");
        setenv(kVariables[i], value.c_str(), 1);
    }
}

CSandbox::~CSandbox()
{
    for (const SSaved& saved : m_saved)
    {
        if (saved.set)
            setenv(saved.name.c_str(), saved.value.c_str(), 1);
        else
            unsetenv(saved.name.c_str());
    }
}

std::string CSandbox::DataHome() const
{
    return Path() + (m_layout == SUBFOLDERS ? "/share" : "");
}

std::string CSandbox::ConfigHome() const
{
    return Path() + (m_layout == SUBFOLDERS ? "/config" : "");
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        MakeDirs(parent.string());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

bool MakeDirs(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories also returns false for a folder that already exists, so the answer comes
    // from looking at the path afterwards.
    return fs::is_directory(path, error);
}

void RemoveTree(const std::string& path)
{
    std::error_code error;
    // Folders a test made read-only are opened again first, so they go too.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    // The loop visits only what lies below path, so path itself gets its permissions here.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path, error);
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace testkit

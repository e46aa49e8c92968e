/*
 * Checks how the XDG base folders and the user's documents and pictures folders are worked out
 * from environment variables and a user-dirs.dirs file. CEnvironment saves the variables on
 * construction and restores them on destruction, so the tests can change them freely in between.
 * Each table row sets its inputs and then compares the returned paths, with an empty string
 * meaning that no folder could be determined.
 */
#include "Platform/Files/XdgFolders.h"

#include "TempFolder.h"

#include <cstdlib>

#include <gtest/gtest.h>

using namespace platform::files;

namespace
{
// Sets or clears the variables a case needs; restores them afterwards.
class CEnvironment
{
  public:
    CEnvironment()
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value ? value : "", value != nullptr});
        }
    }
    ~CEnvironment()
    {
        for (const auto& item : m_saved)
            Set(item.name.c_str(), item.present ? item.value.c_str() : nullptr);
    }
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

  private:
    struct SSaved
    {
        std::string name, value;
        // Tells an unset variable from one set to an empty string, so that each is restored as it
        // was.
        bool present;
    };
    std::vector<SSaved> m_saved;
};
} // namespace

TEST(XdgFolders, BaseFolders)
{
    CEnvironment env;
    struct SCase
    {
        const char* home;
        const char* data;
        const char* config;
        const char* expectData;
        const char* expectConfig;
    };
    // Trailing slashes are dropped and an empty variable counts as unset. An absolute XDG value
    // works without HOME: in the last row the data folder is /only/data, while the config folder
    // has nothing to fall back on and is empty.
    const SCase cases[] = {
        {"/home/p", nullptr, nullptr, "/home/p/.local/share", "/home/p/.config"},
        {"/home/p/", "/x/data/", "/x/cfg", "/x/data", "/x/cfg"},
        {"/home/p", "", "", "/home/p/.local/share", "/home/p/.config"},
        {"/home/p", "relative/data", "rel", "/home/p/.local/share", "/home/p/.config"}, // must be absolute
        {nullptr, nullptr, nullptr, "", ""},
        {"", nullptr, nullptr, "", ""},
        {nullptr, "/only/data", nullptr, "/only/data", ""},
    };
    for (const SCase& c : cases)
    {
        // All three are set for every row, null included, so nothing carries over from the row
        // before.
        CEnvironment::Set("HOME", c.home);
        CEnvironment::Set("XDG_DATA_HOME", c.data);
        CEnvironment::Set("XDG_CONFIG_HOME", c.config);
        SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "<unset>") +
                     " DATA=" + (c.data ? c.data : "<unset>"));
        EXPECT_EQ(DataHome(), c.expectData);
        EXPECT_EQ(ConfigHome(), c.expectConfig);
    }
}

TEST(XdgFolders, UserDirectories)
{
    CEnvironment env;
    // The working directory stays as it is; the folder serves only as XDG_CONFIG_HOME.
    CTempFolder temp(false);
    CEnvironment::Set("HOME", "/home/p");
    CEnvironment::Set("XDG_CONFIG_HOME", temp.Path().c_str());

    // No settings file: the usual names under home, not created.
    EXPECT_EQ(DocumentsFolder(), "/home/p/Documents");
    EXPECT_EQ(PicturesFolder(), "/home/p/Pictures");

    struct SCase
    {
        const char* file;
        const char* documents;
        const char* pictures;
    };
    // Each key falls back to its default on its own. Spaces, a carriage return and a missing final
    // newline are tolerated, and the last assignment wins, so A then B gives /home/p/B. Key and
    // variable names must match whole: neither XDG_DOCUMENTS_DIRX nor $HOMEX counts.
    const SCase cases[] = {
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"/srv/pics/\"\n",
         "/home/p/Dokumente", "/srv/pics"},
        {"XDG_DOCUMENTS_DIR=\"${HOME}/My \\\"Docs\\\"\"", "/home/p/My \"Docs\"", "/home/p/Pictures"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/A\"\r\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/p/B",
         "/home/p/Pictures"},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/Commented\"\nXDG_DOCUMENTS_DIRX=\"$HOME/Other\"\n", "/home/p/Documents",
         "/home/p/Pictures"},
        // Values that are neither under home nor absolute are ignored.
        {"XDG_DOCUMENTS_DIR=\"relative\"\nXDG_PICTURES_DIR=\"$HOMEX/y\"\n", "/home/p/Documents",
         "/home/p/Pictures"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\nXDG_PICTURES_DIR=$HOME/unquoted\n", "/home/p/Documents",
         "/home/p/Pictures"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"", "/home/p", "/home/p/Pictures"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        // The file is replaced between calls, so the lookups must read it afresh each time.
        temp.Write("user-dirs.dirs", c.file);
        EXPECT_EQ(DocumentsFolder(), c.documents);
        EXPECT_EQ(PicturesFolder(), c.pictures);
    }
    // The leading slash makes this an absolute path, not one in the temporary folder. Looking a
    // folder up must not create it.
    EXPECT_FALSE(temp.Exists("/home/p/B"));

    // Without HOME neither the $HOME in the file nor the default Documents name can be completed,
    // so the result is empty.
    CEnvironment::Set("HOME", nullptr);
    temp.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(DocumentsFolder(), "");
}

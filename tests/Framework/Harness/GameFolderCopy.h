/*
 * Mirrors a source game folder into a fresh temporary directory while the object lives. The
 * directories on the way to the entry script are made for real and filled with links one level at
 * a time, so that one script can differ. Path() is empty when the directory could not be created,
 * and nothing is built or removed then.
 */
#pragma once
// A game folder of one test: the built game's files linked in (app.ini
// copied), with "data/Lua/GameInit.lua" the real one followed by the test's
// own lines. Removed with the object; the linked files are left alone.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

class CGameFolderCopy
{
  public:
    explicit CGameFolderCopy(const std::string& gameInitTail, const std::string& from = GAME_DIR)
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "gamedir-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the string's own writable buffer.
        if (!mkdtemp(&pattern[0]))
            return;
        m_path = pattern;
        const fs::path source(from);
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
        {
            const std::string name = entry.path().filename().string();
            // Linked as a whole, "data" would lead the script written below into the source
            // folder.
            if (name == "data")
                continue;
            if (name == "app.ini")
                fs::copy_file(entry.path(), fs::path(m_path) / name);
            else
                fs::create_symlink(entry.path(), fs::path(m_path) / name);
        }
        fs::create_directories(fs::path(m_path) / "data" / "Lua");
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "data"))
            if (entry.path().filename() != "Lua")
                fs::create_symlink(entry.path(), fs::path(m_path) / "data" / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "data" / "Lua"))
        {
            const fs::path target = fs::path(m_path) / "data" / "Lua" / entry.path().filename();
            if (entry.path().filename() != "GameInit.lua")
            {
                fs::create_symlink(entry.path(), target);
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream out(target, std::ios::binary);
            // The line break keeps the tail apart from a script whose last line has no newline.
            out << text << "\n" << gameInitTail << "\n";
        }
    }
    ~CGameFolderCopy()
    {
        std::error_code ignored;
        // remove_all deletes symlinks without following them, and the error_code form keeps a
        // failed removal from throwing out of the destructor.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CGameFolderCopy(const CGameFolderCopy&) = delete;
    CGameFolderCopy& operator=(const CGameFolderCopy&) = delete;

    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

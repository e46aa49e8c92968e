#pragma once
// The teardown list of the process-wide objects of the game code (the Lua
// state, the game manager, the string table, the console, ...). Each object is
// made on first use through CProcessObject (ProcessObject.h), which records it
// here with its row; the list ends them in one fixed order:
//
//   1. every EProcessEnd::Reverse row, the one made last first;
//   2. then every EProcessEnd::ScriptState row: the Lua state closes after
//      everything else of the list, whatever was made first, since closing it
//      deletes what Lua still owns and those destructors reach the rest;
//   3. EProcessEnd::KeptUntilExit rows are never destroyed: late destructors
//      (Lua's objects, static destructors) may still reach them. Their row
//      says why.
//
// The program's entry makes one CProcessRoot at the top of main; its
// destruction at the end of main runs the list. Without a root (the test
// programs) the list runs once at process exit. An object first made after the
// list has run is ended at process exit.
#include <string>
#include <vector>

enum class EProcessEnd
{
    Reverse,
    ScriptState,
    KeptUntilExit,
};

// One object of the list: its name, when it ends, and why when it is not
// simply the reverse of its creation.
struct SProcessRow
{
    const char* name;
    EProcessEnd end;
    const char* why;
};

class CProcessRoot
{
  public:
    CProcessRoot();
    // Runs the teardown list.
    ~CProcessRoot();
    CProcessRoot(const CProcessRoot&) = delete;
    CProcessRoot& operator=(const CProcessRoot&) = delete;

    // Records an object just made; end (null for a kept row) destroys it once.
    static void Record(const SProcessRow& row, void (*end)());
    // Ends every recorded object now, in the order above; a row recorded while
    // this runs ends in the same run.
    static void RunTeardown();
    // The names of the objects still to end, in the order they will end; the
    // kept ones are not in it.
    static std::vector<std::string> TeardownOrder();
};

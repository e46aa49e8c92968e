#include "Framework/Core/ProcessRoot.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace
{
struct SRecorded
{
    SProcessRow row;
    void (*end)();
    unsigned long serial; // order of creation
};

struct STeardownList
{
    std::mutex mutex;
    std::vector<SRecorded> rows;
    unsigned long nextSerial = 0;
    bool exitHandler = false;
};

// The list itself is never destroyed: a static destructor that runs after
// the exit handler may still make (and record) an object.
STeardownList& List()
{
    static STeardownList* list = new STeardownList();
    return *list;
}

void RunAtExit()
{
    CProcessRoot::RunTeardown();
}

// Reverse rows before the script state, and within one kind the newest first.
bool EndsBefore(const SRecorded& a, const SRecorded& b)
{
    if (a.row.end != b.row.end)
        return a.row.end == EProcessEnd::Reverse;
    return a.serial > b.serial;
}

// The row to end next, taken out of the list; false when none is left.
bool TakeNext(SRecorded* next)
{
    STeardownList& list = List();
    std::lock_guard<std::mutex> lock(list.mutex);
    auto first = std::min_element(list.rows.begin(), list.rows.end(), EndsBefore);
    if (first == list.rows.end())
        return false;
    *next = *first;
    list.rows.erase(first);
    return true;
}
} // namespace

CProcessRoot::CProcessRoot() {}

CProcessRoot::~CProcessRoot()
{
    RunTeardown();
}

void CProcessRoot::Record(const SProcessRow& row, void (*end)())
{
    // A kept row needs no step at all.
    if (row.end == EProcessEnd::KeptUntilExit || !end)
        return;
    STeardownList& list = List();
    bool registerHandler = false;
    {
        std::lock_guard<std::mutex> lock(list.mutex);
        list.rows.push_back(SRecorded{row, end, list.nextSerial++});
        registerHandler = !list.exitHandler;
        list.exitHandler = true;
    }
    // The one exit step of the list, for a process without a root and for
    // objects made after the root has gone.
    if (registerHandler)
        std::atexit(&RunAtExit);
}

void CProcessRoot::RunTeardown()
{
    // One row at a time with the list unlocked: a destructor may make and
    // record another object.
    SRecorded next;
    while (TakeNext(&next))
        next.end();
}

std::vector<std::string> CProcessRoot::TeardownOrder()
{
    STeardownList& list = List();
    std::vector<SRecorded> rows;
    {
        std::lock_guard<std::mutex> lock(list.mutex);
        rows = list.rows;
    }
    std::sort(rows.begin(), rows.end(), EndsBefore);
    std::vector<std::string> names;
    for (const SRecorded& recorded : rows)
        names.push_back(recorded.row.name);
    return names;
}

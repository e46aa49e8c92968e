#pragma once
// The developer console drawn over the game: the last output lines, a command
// line with history and Tab completion, and the script block that freezes the
// game until the developer answers "y". One root element of the application,
// created on first use and never destroyed.
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Framework/Core/Element.h"
#include "Framework/Core/RefCounter.h"

struct hgeInputEvent;
struct lua_State;

class CConsole : public CElement, public virtual CRefCounter
{
  public:
    enum EConsoleFlags : uint32_t
    {
        ConsoleBlocked = 1u << 0, // a BlockExecution waits for the answer
    };
    static const size_t MaxOutputLines = 25;

    // Public for tests; the program uses the one from GetInstance.
    CConsole();
    ~CConsole() override;

    // The one console: created, placed in the application's element tree
    // (hidden, inactive, z 1000) and published to scripts on the first call,
    // from whichever thread. Made on a worker thread (or before the
    // application exists) it joins the tree on the main thread's next frame.
    static CConsole* GetInstance();
    // The main thread's part, once a frame: joins the tree and applies a show
    // asked for from a worker thread. Nothing to do is cheap.
    static void ApplyPendingRequests();

    // Takes every queued engine input event.
    void Update(float dt) override;
    void Render(int frameId) override;
    // Clears the inactive flag and empties the input line.
    virtual void Activate();
    // Visible and active. From a worker thread only the request is kept: the
    // main thread reads these flags every frame and applies it on its next one.
    void Show();
    bool IsShowPending() const { return m_showPending.load(); }

    // Newest first; the oldest falls off past MaxOutputLines. Any thread.
    void AddLine(const std::string& text);
    // Offered by Tab completion; a name already there is not added again.
    void RegisterCommand(const std::string& name);
    // Freezes the game in a nested frame loop until the line "y" is entered.
    // L is the calling script's state (for its file and line).
    void BlockExecution(lua_State* L);

    // Key handling of one key-down event; true when the key was taken.
    bool OnKeyDown(const hgeInputEvent& event);
    void OnChar(const hgeInputEvent& event);
    void CompleteCommand();
    // Runs a line through "ProcessConsoleCommand"; true when it was taken.
    bool Execute(const std::string& line);

    bool IsBlocked() const { return (m_flags & ConsoleBlocked) != 0; }
    std::string GetInputLine() const;
    void SetInputLine(const std::string& line);
    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }
    std::list<std::string> GetOutputLines() const;
    const std::list<std::string>& GetCommands() const { return m_commands; }

  private:
    // The one console's set-up before other threads see it.
    static void Prepare(CConsole* console);
    uint32_t m_flags;
    std::string m_inputLine;
    std::vector<std::string> m_history;
    std::list<std::string> m_lines;
    std::list<std::string> m_commands;
    int m_historyIndex;
    // The error path of a script worker thread prints and shows from there:
    // output and input line are guarded. Never held while calling scripts.
    mutable std::recursive_mutex m_mutex;
    std::thread::id m_ownerThread; // the only thread that may block the game
    std::atomic<bool> m_showPending{false};
    std::atomic<bool> m_attachPending{false};
};

// AddLine on the one console.
void ConsolePrint(const std::string& text);
// Shows and activates the one console.
void ShowConsole();
// The frame function while a script is blocked: only the console runs; true
// (the nested loop ends) once the block is answered.
bool ConsoleBlockedFrameFunc();

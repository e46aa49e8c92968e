/*
 * Turns queued key events into edits of one input line, hands finished lines to the script
 * function "ProcessConsoleCommand" and prints what comes back. Update offers a key press to
 * OnKeyDown first and then to OnChar, where Enter leads to Execute. BlockExecution runs a nested
 * engine loop whose frame function calls the same Update, so the answer "y" takes the same path
 * and clears the flag that keeps the loop going. Joining the element tree and showing the console
 * from a worker thread wait in two atomic flags for ApplyPendingRequests.
 */
#include "Framework/Script/Console.h"

#include <string>

extern "C"
{
#include <lua.h>
}

#include "Framework/Core/Application.h"
#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Core/ProcessObject.h"
#include "Framework/Core/RenderContext.h"
#include "Framework/Core/ResourceManager.h"
#include "Framework/Script/ScriptManager.h"
#include "Platform/Engine/HGE.h"
#include "Platform/Hge/Font.h"
#include "Platform/Os/Clipboard.h"
#include "Platform/Os/Thread.h"

namespace
{
// One running block: the console that waits and the frame function it replaced.
struct SBlock
{
    CConsole* console;
    hgeCallback savedFrameFunc;
    // Set once the frame function has put savedFrameFunc back, so that BlockExecution does so
    // itself only when the loop ended another way.
    bool restored;
};
// The engine's frame callback takes no arguments, so this is how it finds its block. It points to
// a local of the innermost running BlockExecution.
SBlock* s_block = nullptr;

const int VkTab = 9;
const int VkUp = 38;
const int VkDown = 40;
const int VkV = 86;
const int VkGrave = 192;

// Strips spaces only, not tabs: "  y " has its first and last other character at 2, giving "y". A
// line of nothing but spaces becomes empty, which Execute refuses.
std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
} // namespace

CConsole::CConsole() : m_flags(0), m_historyIndex(0), m_ownerThread(std::this_thread::get_id())
{
    SetName("app_console");
}

CConsole::~CConsole() {}

CConsole* CConsole::GetInstance()
{
    static const SProcessRow row = {"CConsole", EProcessEnd::KeptUntilExit,
                                    "script errors reported while the Lua state closes still print into it, "
                                    "and the state's \"Console\" points to it"};
    bool made = false;
    // Only the making is guarded: the script calls below may wait for the
    // script state, which a worker thread reporting an error here holds.
    CConsole* console = CProcessObject<CConsole>::Get(row, &Prepare, &made);
    // The set-up below runs only in the call that made the console; later calls return it at once.
    if (!made)
        return console;
    // The element tree belongs to the main thread.
    if (!platform::os::CThread::IsWorkerThread())
        ApplyPendingRequests();
    CScriptManager* scripts = CScriptManager::GetInstance();
    // Set before the script call, so that RegisterConsoleCommands can already use the global.
    scripts->SetGlobal("Console", console);
    // Its errors print into the console just made.
    scripts->CallFunction("RegisterConsoleCommands");
    return console;
}

void CConsole::Prepare(CConsole* console)
{
    // The console's own reference: the element tree letting go leaves it alive.
    console->AddRef();
    console->SetZOrder(1000);
    console->SetInactive(true);
    console->SetVisible(false);
    console->m_attachPending = true;
}

void CConsole::ApplyPendingRequests()
{
    // Peek does not make the console, so a frame before its first use ends here.
    CConsole* console = CProcessObject<CConsole>::Peek();
    if (!console)
        return;
    if (console->m_attachPending.load())
    {
        // Until the engine object is an application the flag stays set, and a later call tries
        // again.
        if (CApplication* app = dynamic_cast<CApplication*>(g_engine))
        {
            console->m_attachPending = false;
            if (!console->GetParent())
                app->AddChild(console);
            // Has the siblings sorted again, so that the z order given in Prepare takes effect.
            if (CTreeRoot<CElement>* parent = console->GetParent())
                parent->SetNeedsSort();
        }
    }
    // Read and cleared in one step: a request arriving from a worker right after it stays set for
    // the next call.
    if (console->m_showPending.exchange(false))
    {
        console->SetVisible(true);
        console->Activate();
    }
}

void CConsole::Show()
{
    if (platform::os::CThread::IsWorkerThread())
    {
        m_showPending = true;
        return;
    }
    // This call fulfils a waiting request too. Left set, it would activate the console again on
    // the next frame and empty what had been typed by then.
    m_showPending = false;
    SetVisible(true);
    Activate();
}

void CConsole::Activate()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SetInactive(false);
    m_inputLine.clear();
}

void CConsole::AddLine(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_lines.push_front(text);
    while (m_lines.size() > MaxOutputLines)
        m_lines.pop_back();
}

void CConsole::RegisterCommand(const std::string& name)
{
    for (const std::string& command : m_commands)
        if (command == name)
            return;
    m_commands.push_back(name);
}

std::string CConsole::GetInputLine() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_inputLine;
}

void CConsole::SetInputLine(const std::string& line)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_inputLine = line;
}

std::list<std::string> CConsole::GetOutputLines() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_lines;
}

void CConsole::Update(float)
{
    // A line run below may reach scripts that drop the tree's reference.
    CPointer<CConsole> keep(this);
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge)
        return;
    hgeInputEvent event;
    // Drains the queue; events other than key presses are taken out and dropped.
    while (hge->Input_GetEvent(&event))
    {
        if (event.type == INPUT_KEYDOWN && !OnKeyDown(event))
            OnChar(event);
    }
    hge->Release();
}

bool CConsole::OnKeyDown(const hgeInputEvent& event)
{
    switch (event.key)
    {
    case VkTab:
        CompleteCommand();
        return true;
    case VkUp:
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The index runs from 0 to the history size, where the size means the fresh line below the
        // newest entry. With three entries it starts at 3; Up gives 2, the newest, and at 0
        // further presses change nothing.
        if (m_historyIndex > 0)
        {
            --m_historyIndex;
            if (static_cast<size_t>(m_historyIndex) < m_history.size())
                m_inputLine = m_history[m_historyIndex];
        }
        return true;
    }
    case VkDown:
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        ++m_historyIndex;
        if (static_cast<size_t>(m_historyIndex) < m_history.size())
            m_inputLine = m_history[m_historyIndex];
        else
        {
            // Past the newest entry the index is pulled back to the size, so repeated Down presses
            // do not pile up and one Up brings the newest entry back.
            m_historyIndex = static_cast<int>(m_history.size());
            m_inputLine.clear();
        }
        return true;
    }
    case VkV:
    {
        // Without Ctrl the key is left to OnChar, which types the letter.
        if (!(event.flags & HGEINP_CTRL))
            return false;
        std::string text;
        // An unreadable clipboard or one without text leaves the line as it is.
        if (platform::os::GetClipboardTextCp1252(text))
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            m_inputLine += text;
        }
        return true;
    }
    case VkGrave:
        // The key that toggles the console types nothing.
        return true;
    default:
        return false;
    }
}

void CConsole::OnChar(const hgeInputEvent& event)
{
    const int chr = event.chr;
    if (chr == 8)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_inputLine.empty())
            m_inputLine.pop_back();
    }
    else if (chr == 13)
    {
        // Copied out so that the mutex is released before Execute calls scripts. Another thread
        // may hold the script state while it waits for this mutex to print, and the two would
        // block each other.
        std::string line;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            line = TrimBlanks(m_inputLine);
            // Emptied first: the command may show the console or block the game,
            // which must not find the line still typed.
            m_inputLine.clear();
        }
        Execute(line);
    }
    else if (chr >= 32 && chr <= 125)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_inputLine += static_cast<char>(chr);
    }
}

void CConsole::CompleteCommand()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // An empty prefix matches every command and would always pick the first one.
    if (m_inputLine.empty())
        return;
    for (const std::string& command : m_commands)
    {
        // The earliest registered match wins: with "help" registered before "hello", "hel" becomes
        // "help " with a space ready for an argument. A command shorter than the typed text does
        // not match.
        if (command.compare(0, m_inputLine.size(), m_inputLine) == 0)
        {
            m_inputLine = command + " ";
            return;
        }
    }
}

bool CConsole::Execute(const std::string& line)
{
    // While blocked, nothing reaches the scripts or the history. Only "y" is taken, and clearing
    // the flag is what lets ConsoleBlockedFrameFunc end the nested loop.
    if (IsBlocked())
    {
        if (line != "y")
            return false;
        m_flags &= ~static_cast<uint32_t>(ConsoleBlocked);
        return true;
    }
    if (line.empty())
        return false;
    // Only a direct repeat is skipped: entering a, a, b, a stores a, b, a.
    if (m_history.empty() || m_history.back() != line)
        m_history.push_back(line);
    // Back to the fresh line, so the next Up shows the line just entered.
    m_historyIndex = static_cast<int>(m_history.size());
    const std::string result =
        CScriptManager::GetInstance()->CallStringFunction(this, "ProcessConsoleCommand", line);
    if (!result.empty())
        AddLine(result);
    return true;
}

void CConsole::Render(int)
{
    FontHandle fontHandle = CResourceManager::GetInstance()->GetFont("SystemFont");
    hgeFont* font = fontHandle.Get();
    const float height = font ? font->GetHeight() : 0.0f;
    DrawDebugRect(0.0f, 0.0f, 1024.0f, height + 100.0f);
    if (!font)
        return;
    // The font comes from the resource manager, so its scale and colour are put back at the end
    // for its other users.
    const float oldScale = font->GetScale();
    const DWORD oldColor = font->GetColor();
    const float x = m_x + 10.0f;
    const float y = m_y + 100.0f;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        font->SetScale(0.7f);
        font->SetColor(0xFF00CC00);
        // Counts upward from the prompt, newest line first. With a font height of 20 and m_y at 0,
        // the prompt is at 100, the newest line at 86 and the next at 72.
        int i = 1;
        // Drawn as they are: a line is text, never a format.
        for (const std::string& line : m_lines)
            font->Render(x, y - height * 0.7f * static_cast<float>(i++), HGETEXT_LEFT, line.c_str());
        font->SetColor(0xFFFFFFFF);
        font->SetScale(0.9f);
        const std::string prompt = "> " + m_inputLine + "_";
        font->Render(x, y, HGETEXT_LEFT, prompt.c_str());
    }
    font->SetScale(oldScale);
    font->SetColor(oldColor);
}

void CConsole::BlockExecution(lua_State* L)
{
    // A nested engine loop belongs to the thread that runs the engine.
    if (std::this_thread::get_id() != m_ownerThread)
    {
        CGameLog::GetInstance().Error("BlockExecution ignored: called from a script worker thread.");
        return;
    }
    std::string source = "?";
    int line = -1;
    lua_Debug record;
    // Level 0 is the bound C++ function itself and level 1 the script code that called it. Without
    // a record the message keeps "?" and -1.
    if (L && lua_getstack(L, 1, &record) && lua_getinfo(L, "Sln", &record))
    {
        if (record.source)
            source = record.source;
        line = record.currentline;
    }
    AddLine("Script execution blocked at " + source + " line: " + std::to_string(line) + ". Continue?");
    m_flags |= ConsoleBlocked;
    SetVisible(true);
    Activate();

    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge)
        return;
    CPointer<CConsole> keep(this);
    SBlock block = {this, hge->System_GetStateFunc(HGE_FRAMEFUNC), false};
    // Kept on the side so that a block started from within another hands the pointer back when it
    // ends.
    SBlock* outer = s_block;
    s_block = &block;
    hge->System_SetState(HGE_FRAMEFUNC, &ConsoleBlockedFrameFunc);
    // Returns only when the loop ends, normally because the frame function returned true; the
    // calling script waits here meanwhile.
    hge->System_Start();
    s_block = outer;
    // The loop may also end without the answer (the window closed, the engine
    // refused to start): the game gets its frame function back and the console
    // is not left refusing every line.
    if (!block.restored)
        hge->System_SetState(HGE_FRAMEFUNC, block.savedFrameFunc);
    m_flags &= ~static_cast<uint32_t>(ConsoleBlocked);
    hge->Release();
}

bool ConsoleBlockedFrameFunc()
{
    SBlock* block = s_block;
    if (!block)
        return true;
    HGE* hge = hgeCreate(HGE_VERSION);
    const float dt = hge ? hge->Timer_GetDelta() : 0.0f;
    block->console->Update(dt);
    // Update may just have run the "y" line, so the answer counts in the same frame.
    const bool answered = !block->console->IsBlocked();
    if (answered && hge)
    {
        // Put back before the loop ends, and marked so that BlockExecution does not set it a
        // second time.
        hge->System_SetState(HGE_FRAMEFUNC, block->savedFrameFunc);
        block->restored = true;
    }
    if (hge)
        hge->Release();
    return answered;
}

void ConsolePrint(const std::string& text)
{
    CConsole::GetInstance()->AddLine(text);
}

void ShowConsole()
{
    CConsole::GetInstance()->Show();
}

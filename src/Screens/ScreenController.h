#pragma once
// The screen stack: makes one screen current on the entity manager's modal
// stack, remembers the screens made current, and passes a finished screen to
// the script function "ScreenDidFinish". It holds the screens without owning
// them. The game manager derives it and is the one instance in use.
#include <cstddef>
#include <vector>

class CScreenEx;
class Timer;

// What a screen tells its delegate. Nobody deletes through this interface,
// so it has no destructor slot.
class CScreenExDelegate
{
  public:
    virtual void ScreenDidStart(CScreenEx* screen) {}        // 0: called by nothing
    virtual void ScreenDidFinish(CScreenEx* screen) {}       // 1
    virtual void ScreenWillBeDestroyed(CScreenEx* screen) {} // 2

  protected:
    ~CScreenExDelegate() = default;
};

class CScreenController : public CScreenExDelegate
{
  public:
    // The first controller made becomes the active one (see GetActive).
    CScreenController();
    // Screens that still report here stop doing so (they may outlive it); an
    // active controller stops being active.
    ~CScreenController();
    CScreenController(const CScreenController&) = delete;
    CScreenController& operator=(const CScreenController&) = delete;

    void ScreenDidFinish(CScreenEx* screen) override;       // 1
    void ScreenWillBeDestroyed(CScreenEx* screen) override; // 2
    // 3: no listed screen reports to this controller any more; the list is
    // kept, but its entries are never used again (they may be deleted
    // unannounced from now on), and there is no current screen.
    virtual void DetachAllScreens();

    void SetCurrentScreen(CScreenEx* screen);
    CScreenEx* GetCurrentScreen() const { return m_currentScreen; }
    const std::vector<CScreenEx*>& GetScreens() const { return m_screens; }

    // The controller whose current screen the program means by "the current
    // screen" (the delayed script calls use its timer). Setting one installs
    // that timer lookup; null leaves no current screen.
    static CScreenController* GetActive();
    static void SetActive(CScreenController* controller);
    // The timer of the active controller's current screen, or null.
    static Timer* GetCurrentScreenTimer();

  protected:
    std::vector<CScreenEx*> m_screens;
    CScreenEx* m_currentScreen;

  private:
    // Entries of m_screens before this index were detached: not to be read.
    size_t m_firstAttached;
};

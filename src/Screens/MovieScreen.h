#pragma once
// A timed screen: it lasts a set number of seconds, or until a key when it
// ends on any key, then finishes and vanishes in that frame. Scripts attach a
// movie entity, pictures or text to it. While it is the top of the modal
// stack the engine may suspend when the window loses focus.
#include <cstdint>
#include <string>

#include "Screens/ScreenEx.h"

class CMovieScreen : public CScreenEx
{
  public:
    enum EMovieFlags
    {
        MovieEndsOnAnyKey = 1 << 0,
    };

    explicit CMovieScreen(const std::string& name);
    ~CMovieScreen() override;

    void Update(float dt) override; // 1
    void OnActivate() override;     // 8: don't-suspend off
    void OnDeactivate() override;   // 9: don't-suspend on
    void OnShow() override;         // 21: no engine cursor sprite
    void OnFinish() override;       // 22: destroyed and invisible at once

    void SetDuration(float seconds) { m_duration = seconds; }
    float GetDuration() const { return m_duration; }
    bool TerminatesOnAnyKey() const { return (m_movieFlags & MovieEndsOnAnyKey) != 0; }
    void SetTerminatesOnAnyKey(bool on);
    // A resource-script group loaded or freed.
    void Precache(int group);
    void Purge(int group);

    // Someone else wrote the don't-suspend state since the last activation
    // (the application's focus handling): no screen restores it on deletion.
    static void ForgetSuspendOwner() { s_suspendOwner = nullptr; }

  protected:
    uint32_t m_movieFlags;
    float m_duration;

  private:
    // The movie screen whose activation last turned don't-suspend off.
    static CMovieScreen* s_suspendOwner;
};

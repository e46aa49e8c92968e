#pragma once
// An entity that hands itself to the entity manager at the end of its own
// constructor, so a script or C++ caller never has to register it; the base
// of the scene objects. It remembers the screen that created it.
#include <cstddef>

#include "Framework/Entities/Entity.h"

class CScreenEx;

class CAutoRegisterEntity : public ZelvoFramework::CEntity
{
  public:
    // Registers with the engine's manager when there is one. A subclass's
    // OnRegistered override does not run: registration happens while this
    // level's constructor is the one running.
    CAutoRegisterEntity();
    ~CAutoRegisterEntity() override;

    // Stores s and, when it is set, attaches this entity to it as a child;
    // null clears the pointer alone (the entity stays where it is attached).
    // A template so that the screen converts to its entity base where the
    // caller sees the whole screen class: the framework does not include
    // the screens. Only screen pointers are accepted (m_screen's type).
    template <class Screen> void SetScreen(Screen* s)
    {
        m_screen = s;
        if (s)
            AttachTo(s);
    }
    void SetScreen(std::nullptr_t) { m_screen = nullptr; }
    CScreenEx* GetScreen() const { return m_screen; }

  protected:
    CScreenEx* m_screen;
};

// A new entity, registered by its constructor; null while there is no
// entity manager to own it.
CAutoRegisterEntity* CreateAutoRegisterEntity();

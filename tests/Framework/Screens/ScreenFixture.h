#pragma once
// Screens need an engine with a live entity manager (never initialised: no
// window) and, for their animations, the texture cache with a private folder
// for image files. A recording delegate and screen journal the calls of the
// finish / destruction protocol in order.
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Resources/ResourceTestSupport.h"
#include "Screens/ScreenController.h"
#include "Screens/ScreenEx.h"

typedef std::vector<std::string> Journal;

class CRecScreen : public CScreenEx
{
  public:
    CRecScreen(Journal& journal, const std::string& name) : CScreenEx(name), m_journal(journal) {}
    ~CRecScreen() override { m_journal.push_back("delete:" + GetName()); }
    void OnFinish() override { m_journal.push_back("onfinish:" + GetName()); }
    void OnShow() override { m_journal.push_back("onshow:" + GetName()); }
    void ButtonPress(const std::string& button) override { m_journal.push_back("press:" + button); }

  private:
    Journal& m_journal;
};

// Records what the screens report, and keeps the stack's own handling of a
// destroyed screen.
class CRecController : public CScreenController
{
  public:
    explicit CRecController(Journal& journal) : m_journal(journal) {}
    void ScreenDidFinish(CScreenEx* screen) override { m_journal.push_back("finish:" + screen->GetName()); }
    void ScreenWillBeDestroyed(CScreenEx* screen) override
    {
        m_journal.push_back("destroyed:" + screen->GetName());
        CScreenController::ScreenWillBeDestroyed(screen);
    }

  private:
    Journal& m_journal;
};

class ScreenFixture : public restest::CResourceTest
{
  protected:
    void SetUp() override
    {
        restest::CResourceTest::SetUp();
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_manager = m_engine->m_entityManager;
    }

    void TearDown() override
    {
        DeleteManager();
        m_engine.reset();
        g_engine = nullptr;
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount) << "entities leaked";
        restest::CResourceTest::TearDown();
    }

    void DeleteManager()
    {
        delete m_engine->m_entityManager;
        m_manager = nullptr;
    }

    // A registered screen, merged into the entity list.
    CRecScreen* MakeScreen(const std::string& name)
    {
        CRecScreen* screen = new CRecScreen(m_journal, name);
        m_manager->Update(0);
        return screen;
    }

    // Destroyed now, deleted by the manager's next update.
    void DestroyNow(ZelvoFramework::CEntity* entity)
    {
        entity->Destroy();
        m_manager->Update(0);
    }

    template <class T> static std::string Names(const std::vector<T*>& list)
    {
        std::string text;
        for (T* e : list)
            text += (text.empty() ? "" : ",") + (e ? e->GetName() : std::string("null"));
        return text;
    }

    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
    EntityManager* m_manager = nullptr;
    Journal m_journal;
};

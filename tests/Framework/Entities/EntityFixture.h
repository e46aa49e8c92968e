/*
 * Builds an engine and an entity manager before each test and checks afterwards that no counted
 * object has leaked. Registered probes belong to the manager, which deletes them in teardown,
 * while probes from Make stay with the test until something registers them. Probes write
 * "tag:call" entries into one shared journal, which tests compare whole or filter by kind of call.
 * The manager has to go before the engine, because deleting it clears the engine's pointer to it.
 */
#pragma once
// An engine object with a live entity manager (no window: the engine is never
// initialised), and a probe entity that journals every call it receives, so
// order, counts and calls after deletion all show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/CountBase.h"
#include "Framework/Entities/Entity.h"
#include "Framework/Entities/EntityManager.h"

using ZelvoFramework::CEntity;

typedef std::vector<std::string> Journal;

class CProbe : public CEntity
{
  public:
    CProbe(Journal& journal, const std::string& tag) : m_journal(journal), m_tag(tag) { SetName(tag); }
    ~CProbe() override
    {
        // Noted before m_onDelete runs, so deletions caused by that callback come later in the
        // journal.
        Note("delete");
        if (m_onDelete)
            m_onDelete();
    }

    void Update(float dt) override
    {
        Note("update");
        if (m_onUpdate)
            m_onUpdate();
    }
    void Render() override { Note("render"); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnRegistered() override { Note("registered"); }
    void OnAttached() override { Note("attached"); }
    void OnPositionChanged() override
    {
        Note("position");
        CEntity::OnPositionChanged();
    }
    void OnScaleChanged() override
    {
        Note("scale");
        CEntity::OnScaleChanged();
    }

    std::function<void()> m_onUpdate;
    std::function<void()> m_onDelete;

  private:
    void Note(const char* what) { m_journal.push_back(m_tag + ":" + what); }

    // Held by reference, so the journal has to outlive the probe. The fixture's journal does so
    // for registered probes, since TearDown deletes the manager first.
    Journal& m_journal;
    std::string m_tag;
};

class EntityFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Taken before the engine exists, so TearDown can demand the same count and a test that
        // leaves an entity alive fails.
        m_baseCount = ZelvoFramework::CCountBase::s_instanceCount;
        m_engine.reset(new ZelvoFramework::CEngine());
        m_engine->m_entityManager = new EntityManager();
        m_manager = m_engine->m_entityManager;
    }

    void TearDown() override
    {
        TearDownManager();
        m_engine.reset();
        g_engine = nullptr;
        EXPECT_EQ(m_baseCount, ZelvoFramework::CCountBase::s_instanceCount);
    }

    void TearDownManager()
    {
        // A test may tear the manager down early; the second call from TearDown then finds null
        // and skips the delete.
        if (EntityManager* manager = m_engine->m_entityManager)
        {
            delete manager;
            EXPECT_EQ(nullptr, m_engine->m_entityManager);
        }
        m_manager = nullptr;
    }

    CProbe* Make(const std::string& tag) { return new CProbe(m_journal, tag); }
    CProbe* Register(const std::string& tag)
    {
        CProbe* probe = Make(tag);
        m_manager->AddEntity(probe);
        return probe;
    }

    // The tags that received one kind of call, in order.
    std::vector<std::string> Calls(const std::string& kind) const
    {
        std::vector<std::string> tags;
        const std::string suffix = ":" + kind;
        // Matches the end of the entry and cuts it off: with kind "update", "a:update" gives "a".
        // An entry with no tag before the colon is left out.
        for (const std::string& entry : m_journal)
            if (entry.size() > suffix.size() &&
                entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
                tags.push_back(entry.substr(0, entry.size() - suffix.size()));
        return tags;
    }

    // One frame as the engine runs it: update, then render.
    void Frame()
    {
        m_manager->Update(0.016f);
        m_manager->Render();
    }

    int m_baseCount = 0;
    std::unique_ptr<ZelvoFramework::CEngine> m_engine;
    EntityManager* m_manager = nullptr;
    Journal m_journal;
};

typedef std::vector<std::string> Tags;

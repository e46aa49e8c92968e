// The notification center in C++: which observers a notification reaches and
// in what order, changes to the observer list from inside a dispatch, removal
// by callback target, and who keeps notifications and senders alive.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Framework/Core/Notification.h"
#include "Framework/Core/NotificationCenterImpl.h"
#include "Framework/Core/Pointer.h"

namespace
{
typedef std::vector<std::string> Log;

// Records "tag:name" for each delivery, then runs an optional action.
class CRecorder : public CInvocationArg<CNotification*>
{
  public:
    // Recorders sharing one log show the order across observers. The log is held by reference and
    // must outlive every delivery. With the default null target, RemoveObserver cannot pick the
    // recorder out.
    CRecorder(Log& log, const std::string& tag, void* target = nullptr,
              std::function<void(CNotification*)> action = nullptr)
        : m_log(log), m_tag(tag), m_target(target), m_action(action)
    {
    }
    void* GetTarget() override { return m_target; }
    void Invoke(CNotification* notification) override
    {
        // Logged before the action runs, so whatever a nested post records comes after this entry.
        m_log.push_back(m_tag + ":" + notification->GetName());
        if (m_action)
            m_action(notification);
    }

  private:
    Log& m_log;
    std::string m_tag;
    void* m_target;
    std::function<void(CNotification*)> m_action;
};

// Reports its own destruction through an optional flag. Its count starts at zero, so until someone
// calls AddRef it counts as unheld, which several tests rely on.
class CSender : public CRefCounter
{
  public:
    explicit CSender(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~CSender() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

  private:
    bool* m_deleted;
};

// A private center per test: the process's one keeps its observers for good.
class CTestCenter : public CNotificationCenterImpl
{
};

// Records the slot calls the base class makes.
class CSlotRecorder : public CNotificationCenter
{
  public:
    void DispatchNotification(CNotification* notification) override
    {
        // Copies the name and keeps only a bare object pointer, because the notification may be
        // gone once the post returns.
        m_dispatched.push_back(notification->GetName());
        m_lastObject = notification->GetObject();
    }
    void AddCallbackObserver(CInvocationArg<CNotification*>* callback, const std::string& name,
                             CRefCounter* filter) override
    {
        m_callback = callback;
        m_name = name;
        m_filter = filter;
    }
    Log m_dispatched;
    CRefCounter* m_lastObject = nullptr;
    // Counted, unlike the object and filter pointers beside it: the callback is made inside
    // AddObserver and would have no other holder afterwards.
    CPointer<CInvocationArg<CNotification*>> m_callback;
    std::string m_name;
    CRefCounter* m_filter = nullptr;
};
} // namespace

TEST(NotificationCenter, ObserversMatchByExactNameAndSender)
{
    CSender field, other;
    field.AddRef(); // counted senders, as the text fields are
    other.AddRef();
    const std::string textChanged = GetTextChangedNotificationName();
    EXPECT_EQ("TextChanged", textChanged);

    Log log;
    CTestCenter center;
    // The four recorders cover each pairing of name and sender filter. An empty name accepts every
    // non-empty name and a null filter every sender. The expected logs follow this order of
    // registration.
    center.AddCallbackObserver(new CRecorder(log, "all"), "", nullptr);
    center.AddCallbackObserver(new CRecorder(log, "text"), textChanged, nullptr);
    center.AddCallbackObserver(new CRecorder(log, "field"), textChanged, &field);
    center.AddCallbackObserver(new CRecorder(log, "anyFromField"), "", &field);

    struct SCase
    {
        std::string name;
        CRefCounter* object;
        Log expected;
    };
    // A notification without a sender passes only null filters: 'Other' with no object reaches
    // "all" but not "anyFromField", whose name filter would have let it through.
    const SCase cases[] = {
        {textChanged,
         &field,
         {"all:TextChanged", "text:TextChanged", "field:TextChanged", "anyFromField:TextChanged"}},
        {textChanged, &other, {"all:TextChanged", "text:TextChanged"}},
        {textChanged, nullptr, {"all:TextChanged", "text:TextChanged"}},
        {"textchanged", &field, {"all:textchanged", "anyFromField:textchanged"}}, // case-sensitive
        {"Other", nullptr, {"all:Other"}},
        {"", &field, {}}, // an empty name reaches nobody, not even "every name"
    };
    for (const SCase& c : cases)
    {
        log.clear();
        center.PostNotification(c.name, c.object);
        EXPECT_EQ(c.expected, log) << "'" << c.name << "'";
    }
    // A null notification has to be tolerated. Getting past this call is the check.
    center.DispatchNotification(nullptr);
    EXPECT_EQ(1, field.GetRefCount()); // every notification gave its reference back
}

TEST(NotificationCenter, ObserversRunInRegistrationOrderAndTwiceWhenAddedTwice)
{
    Log log;
    CTestCenter center;
    // Held here because the same callback is handed over twice. Each registration counts as an
    // observer of its own.
    CPointer<CInvocationArg<CNotification*>> twice(new CRecorder(log, "twice"));
    center.AddCallbackObserver(new CRecorder(log, "first"), "N", nullptr);
    center.AddCallbackObserver(twice.Get(), "N", nullptr);
    center.AddCallbackObserver(new CRecorder(log, "second"), "N", nullptr);
    center.AddCallbackObserver(twice.Get(), "N", nullptr);
    center.AddCallbackObserver(nullptr, "N", nullptr); // ignored
    // Three recorders make four entries, "twice" being in the list two times. The null callback
    // adds none.
    EXPECT_EQ(4u, center.GetObserverCount());

    center.PostNotification("N", nullptr);
    EXPECT_EQ((Log{"first:N", "twice:N", "second:N", "twice:N"}), log);
}

TEST(NotificationCenter, ObserversChangedDuringADispatch)
{
    Log log;
    CTestCenter center;
    // Counts how often the changer got as far as adding an observer.
    int late = 0;
    CSender target;
    // The first delivery appends an observer (reached by the same walk),
    // removes itself and a later observer, and posts a nested notification.
    center.AddCallbackObserver(new CRecorder(log, "changer", &target,
                                             [&](CNotification* n)
                                             {
                                                 // The changer's empty name would match "Nested" too.
                                                 // If its removal did not take effect at once, this
                                                 // return keeps it from posting to itself without
                                                 // end.
                                                 if (n->GetName() != "N")
                                                     return;
                                                 center.AddCallbackObserver(new CRecorder(log, "late"), "N",
                                                                            nullptr);
                                                 ++late;
                                                 // Drops the changer while its own Invoke is running.
                                                 // The center had the only lasting reference to it,
                                                 // yet the next line still uses the captures, so the
                                                 // dispatch must keep the callback alive until Invoke
                                                 // returns.
                                                 center.RemoveObserver(&target);
                                                 center.PostNotification("Nested", nullptr);
                                             }),
                               "", nullptr);
    center.AddCallbackObserver(new CRecorder(log, "removed", &target), "N", nullptr);
    center.AddCallbackObserver(new CRecorder(log, "kept"), "", nullptr);

    center.PostNotification("N", nullptr);
    // The nested post is delivered inside the changer's call, so kept:Nested precedes kept:N.
    // "late" ignores "Nested" because of its name but still gets the outer "N", and "removed" is
    // gone before the walk reaches it.
    EXPECT_EQ((Log{"changer:N", "kept:Nested", "kept:N", "late:N"}), log);
    EXPECT_EQ(2u, center.GetObserverCount()); // kept, late

    log.clear();
    center.PostNotification("N", nullptr);
    EXPECT_EQ((Log{"kept:N", "late:N"}), log);
    // The second post no longer meets the changer, so no further "late" observer was added.
    EXPECT_EQ(1, late);
}

TEST(NotificationCenter, RemoveObserverTakesOnlyObserversOfThatTarget)
{
    Log log;
    CTestCenter center;
    // Only the addresses of these variables matter; they serve as targets.
    int receiver = 0, other = 0;
    center.AddCallbackObserver(new CRecorder(log, "receiver", &receiver), "N", nullptr);
    center.AddCallbackObserver(new CRecorder(log, "untargeted"), "N", nullptr); // as script observers are
    center.AddCallbackObserver(new CRecorder(log, "other", &other), "N", nullptr);
    center.AddCallbackObserver(new CRecorder(log, "receiver2", &receiver), "", nullptr);

    // Null is neither a wildcard nor a match for recorders whose target is null, so all four stay.
    center.RemoveObserver(nullptr);
    EXPECT_EQ(4u, center.GetObserverCount());
    // Both recorders with this target go, although one listens to "N" and the other to every name.
    // The rest keep their order.
    center.RemoveObserver(&receiver);
    center.PostNotification("N", nullptr);
    EXPECT_EQ((Log{"untargeted:N", "other:N"}), log);
}

TEST(NotificationCenter, KeptNotificationHoldsItsSenderUntilReleased)
{
    bool senderDeleted = false;
    CSender* sender = new CSender(&senderDeleted);
    CPointer<CSender> senderHolder(sender);

    CTestCenter center;
    Log log;
    CPointer<CNotification> kept;
    // Assigning to the counted pointer is all an observer has to do to keep a notification beyond
    // the dispatch.
    center.AddCallbackObserver(new CRecorder(log, "keeper", nullptr, [&](CNotification* n) { kept = n; }), "",
                               nullptr);
    center.PostNotification("Kept", sender);
    ASSERT_TRUE(kept);
    // Only kept holds the notification, as the post gave up its own reference. The sender has two
    // holders, senderHolder and the notification.
    EXPECT_EQ(1, kept->GetRefCount());
    EXPECT_EQ(2, sender->GetRefCount());

    senderHolder.Reset(); // the sender's owner lets go: the notification still has it
    EXPECT_FALSE(senderDeleted);
    EXPECT_EQ("Kept", kept->GetName());
    EXPECT_EQ(sender, kept->GetObject());
    // Releasing the last reference deletes the notification, which gives back the last reference
    // to the sender and so deletes it too.
    kept.Reset();
    EXPECT_TRUE(senderDeleted);
}

TEST(NotificationCenter, NotificationNeverDeletesAnUnheldSender)
{
    // A sender nobody holds yet belongs to its creator (here, the stack).
    bool deleted = false;
    {
        CSender sender(&deleted);
        CTestCenter center;
        // Taking and returning a reference would move the count from 0 to 1 and back to 0,
        // deleting an object that lives on the stack. The notification must therefore leave an
        // unheld sender's count alone, whether it is posted or created directly.
        center.PostNotification("N", &sender);
        CPointer<CNotification> direct(CNotification::Create("N", &sender));
        EXPECT_EQ(&sender, direct->GetObject());
        direct.Reset();
        EXPECT_FALSE(deleted);
        EXPECT_EQ(0, sender.GetRefCount());
    }
    EXPECT_TRUE(deleted);
}

// A deleted sender is never matched or handed out again, also when a new
// object is made at its address (forced here by building both in one place).
TEST(NotificationCenter, ADeletedSenderIsNeitherMatchedNorHandedOutAgain)
{
    // Raw storage, aligned for CSender, in which both senders are built one after the other.
    alignas(CSender) unsigned char place[sizeof(CSender)];
    CTestCenter center;
    Log log;
    CSender* old = new (place) CSender();
    center.AddCallbackObserver(new CRecorder(log, "filtered"), "N", old);
    center.AddCallbackObserver(new CRecorder(log, "any"), "N", nullptr);
    CPointer<CNotification> kept(CNotification::Create("N", old)); // uncounted sender: not held
    center.PostNotification("N", old);
    EXPECT_EQ((Log{"filtered:N", "any:N"}), log);
    EXPECT_EQ(old, kept->GetObject());

    // Ends the object but leaves its storage, so the next one gets the same address and comparing
    // addresses alone could not tell them apart.
    old->~CSender();
    CSender* fresh = new (place) CSender();
    ASSERT_EQ(static_cast<void*>(old), static_cast<void*>(fresh));
    log.clear();
    center.PostNotification("N", fresh);
    // A filter whose object has died must not turn into the null filter, which would accept both
    // posts, nor match a notification without a sender.
    center.PostNotification("N", nullptr);
    EXPECT_EQ((Log{"any:N", "any:N"}), log) << "the filter died with its object";
    EXPECT_EQ(nullptr, kept->GetObject());
    // Built with placement new, so the destructor has to be called by hand.
    fresh->~CSender();
}

TEST(NotificationCenter, BaseCallsGoThroughTheVirtualSlots)
{
    CSender sender;
    sender.AddRef();
    CSlotRecorder center;
    // The base builds the notification and passes it to the overridden DispatchNotification, so a
    // derived center sees every post there.
    center.PostNotification("Posted", &sender);
    EXPECT_EQ((Log{"Posted"}), center.m_dispatched);
    EXPECT_EQ(&sender, center.m_lastObject);

    // The base wraps the function name in a callback and hands it to the AddCallbackObserver slot.
    // Nothing is posted afterwards, so no script function of that name is needed.
    center.AddObserver("OnSomething", "Name", &sender);
    ASSERT_TRUE(center.m_callback);
    EXPECT_EQ(nullptr, center.m_callback->GetTarget()); // script observers cannot be removed
    EXPECT_EQ("Name", center.m_name);
    EXPECT_EQ(&sender, center.m_filter);
    // The recorder's pointer is the only holder: AddObserver keeps no reference to the callback it
    // made.
    EXPECT_EQ(1, center.m_callback->GetRefCount());
}

TEST(NotificationCenter, ProcessCenterIsOneObject)
{
    CNotificationCenterImpl* center = CNotificationCenterImpl::GetInstance();
    ASSERT_NE(nullptr, center);
    EXPECT_EQ(center, CNotificationCenterImpl::GetInstance());
    // Something holds the instance permanently, so a passing CPointer cannot delete it on release.
    // The exact count is left open because others may hold it as well.
    EXPECT_GE(center->GetRefCount(), 1);
}

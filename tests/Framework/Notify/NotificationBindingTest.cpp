// The script side of the notification center and the desktop globals: script
// observers, notifications kept by scripts, failures reported per delivery,
// and the three desktop functions reached from a script.
#include <filesystem>
#include "Platform/Test/TestApi.h"
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Notification.h"
#include "Framework/Core/NotificationCenterImpl.h"
#include "Framework/Core/Pointer.h"
#include "Framework/GUI/GUIControl.h"
#include "Framework/Script/ScriptFixture.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Os/Registry.h"

namespace
{
// Adds nothing of its own: the tests only need an instance apart from the one GetInstance()
// returns.
class CPrivateCenter : public CNotificationCenterImpl
{
};

// Counts deliveries. GetTarget() hands back the pointer it was built with, the key by which
// RemoveObserver finds the observers to drop. The counter is held by reference, so it has to
// outlive the observer.
class CTargetRecorder : public CInvocationArg<CNotification*>
{
  public:
    CTargetRecorder(void* target, int& calls) : m_target(target), m_calls(calls) {}
    void* GetTarget() override { return m_target; }
    void Invoke(CNotification*) override { ++m_calls; }

  private:
    void* m_target;
    int& m_calls;
};

// Scripts observe a private center, so no observer outlives its test.
class NotificationBindingTest : public ScriptFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first because m_manager is used right after it.
        ScriptFixture::SetUp();
        m_manager->SetGlobal("center", static_cast<CNotificationCenterImpl*>(&m_center));
    }
    void TearDown() override
    {
        // Dropping the globals and collecting at once makes scripts release kept notifications,
        // and through them their senders, while the script state still exists and before m_center
        // is destroyed.
        Run("center = nil\nkept = nil\nseen = nil\nsender = nil\nother = nil\ncollectgarbage()");
        ScriptFixture::TearDown();
    }

    CPrivateCenter m_center;
};
} // namespace

TEST_F(NotificationBindingTest, GlobalCenterIsTheProcessCenter)
{
    // This observer stays in the process center after the test, so it filters on a name that no
    // other test here posts. The 'NtfGlobalOther' post must not reach it.
    Run("assert(NotificationCenter ~= nil)\n"
        "seen = {}\n"
        "function NtfGlobalObserver(n) seen[#seen + 1] = n:GetName() .. ':' .. tostring(n:GetObject()) end\n"
        "NotificationCenter:AddObserver('NtfGlobalObserver', 'NtfGlobalOnly', nil)\n"
        "NotificationCenter:PostNotification('NtfGlobalOnly', nil)\n"
        "NotificationCenter:PostNotification('NtfGlobalOther')\n");
    // Posting from C++ as well shows that the script global and GetInstance() are one object: with
    // two centers, seen would stop at one entry.
    CNotificationCenterImpl::GetInstance()->PostNotification("NtfGlobalOnly", nullptr);
    Run("assert(#seen == 2, #seen)\nassert(seen[1] == 'NtfGlobalOnly:nil', seen[1])");
}

TEST_F(NotificationBindingTest, ScriptKeepsTheNotificationAndItsSenderAfterTheDispatch)
{
    CPointer<CGUIControl> sender(new CGUIControl());
    sender->SetTag(7);
    CGUIControl other;
    m_manager->SetGlobal("sender", sender.Get());
    m_manager->SetGlobal("other", &other);
    Run("seen = {}\n"
        "function NtfKeep(n) kept = n; seen[#seen + 1] = n:GetName() end\n"
        "center:AddObserver('NtfKeep', 'TextChanged', sender)\n"
        "center:AddObserver('NtfKeep', '')\n");
    m_center.PostNotification(GetTextChangedNotificationName(), sender.Get());
    m_center.PostNotification(GetTextChangedNotificationName(), &other); // the filtered observer stays quiet
    Run("center:PostNotification('FromScript', sender)\n");
    // The first post reaches both observers, the second only the one with the empty name, and so
    // does 'FromScript', since the other wants 'TextChanged': 2 + 1 + 1 = 4. Each delivery
    // overwrites kept, so it ends up with the 'FromScript' notification.
    Run("assert(#seen == 4, #seen)\n"
        "assert(seen[1] == 'TextChanged' and seen[2] == 'TextChanged' and seen[3] == 'TextChanged')\n"
        "assert(seen[4] == 'FromScript')\n"
        "sender = nil\n"
        "collectgarbage()\n");
    // Only the notification the script stored still holds the sender.
    EXPECT_EQ(2, sender->GetRefCount());
    Run("assert(kept:GetName() == 'FromScript')\n"
        "assert(kept:GetObject():GetTag() == 7)\n"
        "kept = nil\n"
        "collectgarbage()\n");
    // The observer filtering on this sender is still registered, so a count of 1 (the test's own
    // pointer) also shows that a filter holds no reference.
    EXPECT_EQ(1, sender->GetRefCount());
}

// A sender that nobody counts is not kept alive by the notification: once it
// is deleted, a kept notification hands out nil and its filter matches nothing.
TEST_F(NotificationBindingTest, AKeptNotificationOfADeletedUncountedSenderGivesNil)
{
    std::unique_ptr<CGUIControl> sender(new CGUIControl());
    m_manager->SetGlobal("sender", sender.get());
    Run("seen = 0\n"
        "function NtfKeepUncounted(n) kept = n; seen = seen + 1 end\n"
        "center:AddObserver('NtfKeepUncounted', 'Uncounted', sender)\n"
        "center:PostNotification('Uncounted', sender)\n"
        "assert(seen == 1 and kept:GetObject() ~= nil)\n"
        "sender = nil\n");
    sender.reset();
    // The allocator may place this control at the address of the deleted one. The old filter must
    // not match even then, so seen stays at 1.
    std::unique_ptr<CGUIControl> fresh(new CGUIControl());
    m_center.PostNotification("Uncounted", fresh.get());
    Run("assert(kept:GetObject() == nil)\nassert(seen == 1, seen)");
}

TEST_F(NotificationBindingTest, MissingObserverFunctionIsReportedAtEachDeliveryAndTheRestRun)
{
    Run("hits = 0\n"
        "center:AddObserver('NtfNoSuchFunction', 'N', nil)\n"
        "center:AddObserver('NtfCounted', 'N', nil)\n"
        "function NtfCounted(n) hits = hits + 1 end\n"); // looked up at delivery
    m_center.PostNotification("N", nullptr);
    m_center.PostNotification("N", nullptr);
    // Two posts meet the missing function twice, giving two lines and two error rows. The failure
    // neither unregisters that observer nor stops the one behind it, so hits reaches 2 as well.
    EXPECT_EQ(2u, m_lines.size());
    EXPECT_EQ(2, LogErrorRows());
    EXPECT_EQ("2", Global("hits"));
}

TEST_F(NotificationBindingTest, RemoveObserverFromScriptsSparesScriptObservers)
{
    CPointer<CGUIControl> object(new CGUIControl());
    int cppCalls = 0;
    // dynamic_cast to void* yields the address of the complete object, whatever base the pointer
    // has. The target that RemoveObserver(sender) looks for from the script has to be that same
    // address to match.
    m_center.AddCallbackObserver(new CTargetRecorder(dynamic_cast<void*>(object.Get()), cppCalls), "N",
                                 nullptr);
    m_manager->SetGlobal("sender", object.Get());
    // NtfStays has sender as its filter, not as its target, and removal goes by target only.
    // Passing nil must not sweep up observers without a target either, so the post still gives one
    // hit.
    Run("hits = 0\n"
        "function NtfStays(n) hits = hits + 1 end\n"
        "center:AddObserver('NtfStays', 'N', sender)\n"
        "center:RemoveObserver(sender)\n"
        "center:RemoveObserver(nil)\n"
        "center:PostNotification('N', sender)\n");
    EXPECT_EQ("1", Global("hits"));
    EXPECT_EQ(0, cppCalls); // the C++ observer of that object went
    EXPECT_EQ(1u, m_center.GetObserverCount());
}

TEST_F(NotificationBindingTest, DesktopGlobalsReachTheDesktopFunctions)
{
    // The trailing slash lets relative names be appended directly below.
    const std::string game = m_temp / "game/";
    std::filesystem::create_directories(m_temp / "Documents");
    WriteFileBytes(game + "data/Readme.txt", "readme");
    WriteFileBytes(game + "data/Saver.scr", "saver");
    platform::test::SetProgramFolder(game);
    // The files and the program folder have just changed, so lookups remembered from before must
    // be dropped.
    platform::files::InvalidateCache();

    // After C++ and script escaping each path holds a single backslash, while the files were
    // written with forward slashes. The wallpaper call names a file that was never created.
    Run("assert(type(SetSystemWallpaper) == 'function')\n"
        "SaveResourceIntoMyDocumetsFolder('data\\\\Readme.txt', 'Copy.txt')\n"
        "SetSystemScreenSaver('data\\\\Saver.scr')\n"
        "SetSystemWallpaper('data\\\\none')\n");
    EXPECT_EQ("readme", ReadFileBytes(m_temp / "Documents/Copy.txt"));
    platform::os::CRegistryKey key("Control Panel\\Desktop");
    std::string saver;
    key.GetString("SCRNSAVE.EXE", saver);
    EXPECT_FALSE(saver.empty());

    // The program folder is global state. Without the reset, later tests would look for files in
    // this test's temporary folder.
    platform::test::SetProgramFolder("");
    platform::files::InvalidateCache();
}

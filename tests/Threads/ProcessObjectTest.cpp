// A process-wide object asked for by a second thread while the first makes it:
// one object, and the second thread sees it finished.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Framework/Core/ProcessObject.h"

namespace
{
std::atomic<int> s_made{0};
std::atomic<bool> s_started{false};

// Takes a while to make, so that the second thread asks meanwhile.
struct SSlow
{
    SSlow() : ready(false)
    {
        ++s_made;
        s_started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready = true;
    }
    bool ready;
};

const SProcessRow kRow = {"slow test object", EProcessEnd::Reverse, nullptr};
} // namespace

TEST(ProcessObject, ASecondThreadWaitsForTheObjectBeingMade)
{
    SSlow* second = nullptr;
    bool secondSawItReady = false;
    std::thread other(
        [&]
        {
            while (!s_started)
                std::this_thread::yield();
            second = CProcessObject<SSlow>::Get(kRow);
            secondSawItReady = second->ready;
            EXPECT_EQ(CProcessObject<SSlow>::Peek(), second);
        });
    SSlow* first = CProcessObject<SSlow>::Get(kRow);
    other.join();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(secondSawItReady);
    EXPECT_EQ(s_made, 1);
}

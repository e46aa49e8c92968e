#pragma once
// For a test that relies on process-wide state being as the program starts
// it (the one script state with only its start-up declarations, the one
// console, the font cache of one engine), whichever tests ran before it in
// this process: body runs in a fresh process of the test binary that runs
// this test alone. A failure inside fails the test and shows in the child's
// output. tearDown runs in the child after body (a fixture's TearDown and
// its temporary folder), since the child ends without unwinding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

inline void RunInFreshProcess(const std::function<void()>& body,
                              const std::function<void()>& tearDown = nullptr)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            if (tearDown)
                tearDown();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

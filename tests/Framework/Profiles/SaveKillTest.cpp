// A process saving profiles in a loop, killed (SIGKILL) at random moments; after
// every kill a fresh process loads the profiles as the next start would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../bench/soak/SaveSoak.h"
#include "Framework/Profiles/ProfileFiles.h"

TEST(SaveKill, EverySavedProfileSurvivesKillsDuringSaves)
{
    CProfileFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const unsigned seed = static_cast<unsigned>(std::time(nullptr));
    const save_soak::SResult result = save_soak::Run(folder.Path(), 30, seed);
    EXPECT_EQ(result.kills, 30) << save_soak::Summary(result) << "seed " << seed;
    EXPECT_GT(result.saves, 0) << save_soak::Summary(result);
    EXPECT_TRUE(result.Clean()) << save_soak::Summary(result) << "seed " << seed;
}

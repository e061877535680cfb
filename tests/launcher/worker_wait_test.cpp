// The worker team's wait policy: the program's entry unless the user set
// the OpenMP environment.
#include "worker_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestrova::Launcher;

TEST(WorkerWait, ThePolicyOnlyWhereTheUserSetNone)
{
    struct Case {
        std::vector<std::string> environment;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "OMP_WAIT_POLICY=passive"},
        {{"HOME=/home/a", "OMP_NUM_THREADS=4"}, "OMP_WAIT_POLICY=passive"},
        {{"OMP_WAIT_POLICY=active"}, nullptr},
        {{"HOME=/home/a", "OMP_WAIT_POLICY=PASSIVE"}, nullptr},
        {{"GOMP_SPINCOUNT=0", "HOME=/home/a"}, nullptr},
        {{"OMP_WAIT_POLICY=active", "GOMP_SPINCOUNT=300000"}, nullptr},
        // Only whole names count.
        {{"XOMP_WAIT_POLICY=active", "GOMP_SPINCOUNTS=1", "OMP_WAIT_POLICY"}, "OMP_WAIT_POLICY=passive"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries = c.environment;
        std::vector<char*> envp;
        for (std::string& e : entries)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* entry = WorkerWaitEntry(envp.data());
        EXPECT_EQ(entry ? std::string(entry) : std::string("-"), c.expected ? std::string(c.expected) : "-")
            << (c.environment.empty() ? std::string("(empty)") : c.environment.front());
    }
    EXPECT_STREQ(WorkerWaitEntry(nullptr), "OMP_WAIT_POLICY=passive");
}

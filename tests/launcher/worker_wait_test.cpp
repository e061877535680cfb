// The worker team's wait policy: set before the module loads, unless the
// user set the OpenMP environment.
#include "worker_wait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace Kestrova::Launcher;

namespace {

std::optional<std::string> readVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void writeVariable(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// Keeps the test runner's own settings for the tests after this one.
class WorkerWaitTest : public testing::Test {
protected:
    void TearDown() override
    {
        writeVariable("OMP_WAIT_POLICY", policy_);
        writeVariable("GOMP_SPINCOUNT", spin_);
    }

private:
    std::optional<std::string> policy_ = readVariable("OMP_WAIT_POLICY");
    std::optional<std::string> spin_ = readVariable("GOMP_SPINCOUNT");
};

TEST_F(WorkerWaitTest, SetsThePolicyOnlyWhereTheUserSetNone)
{
    using Value = std::optional<std::string>;
    struct Case {
        Value policy, spin;
        Value expectPolicy, expectSpin;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "10000"},
        {"active", std::nullopt, "active", std::nullopt},
        {"PASSIVE", std::nullopt, "PASSIVE", std::nullopt},
        {std::nullopt, "0", std::nullopt, "0"},
        {"active", "300000", "active", "300000"},
    };
    for (const Case& c : cases) {
        writeVariable("OMP_WAIT_POLICY", c.policy);
        writeVariable("GOMP_SPINCOUNT", c.spin);
        SetWorkerWaitPolicy();
        EXPECT_EQ(readVariable("OMP_WAIT_POLICY"), c.expectPolicy) << c.policy.value_or("-");
        EXPECT_EQ(readVariable("GOMP_SPINCOUNT"), c.expectSpin) << c.spin.value_or("-");
    }
}

} // namespace
